/*
 * Moves a factor between 0 and 1 in unscaled time and hands it to Sample each frame, once the
 * delay is over. At an end it finishes, wraps or turns back, as Style says.
 */
#include "kits/widgets/Tweener.h"

#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

void Tweener::Restart(float duration)
{
    Duration = duration;
    Delay = 0;
    Style = Repeat::Once;
    EventReceiver = {};
    CallWhenFinished.clear();
    Finished.Clear();
    _factor = 0;
    Play(true);
}

void Tweener::Play(bool forward)
{
    _forward = forward;
    SetEnabled(true);
}

void Tweener::ResetToBeginning()
{
    _waited = 0;
    _factor = _forward ? 0 : 1;
    Sample(_factor, false);
}

void Tweener::OnFrame()
{
    _waited += Time::UnscaledDelta();
    if (_waited < Delay)
        return;
    // Only the time past the delay counts: with delay 0.5, a frame of 0.05 that reaches 0.53 moves
    // by 0.03. A duration of 0 completes in one step.
    const float step = Duration > 0 ? std::min(Time::UnscaledDelta(), _waited - Delay) / Duration : 1;
    _factor += _forward ? step : -step;
    if (_forward ? _factor >= 1 : _factor <= 0) {
        if (Style == Repeat::Once)
            return Finish();
        // Going forward, 1.2 becomes 0.2 in a loop; in a ping-pong it becomes 0.8 and the
        // direction turns.
        _factor = Style == Repeat::Loop ? Math::Repeat(_factor, 1) : Math::PingPong(_factor, 1);
        _forward = _forward != (Style == Repeat::PingPong);
    }
    Sample(_factor, false);
}

void Tweener::Finish()
{
    // Clamped so that the last sample is exactly at the end.
    _factor = Math::Clamp01(_factor);
    Sample(_factor, true);
    if (IsDestroyed())
        return;
    // Disabled before the handlers run, so that a restart from one of them stays enabled.
    SetEnabled(false);
    // A handler may restart the tween, which forgets these.
    const Handle<SceneObject> receiver = EventReceiver;
    const std::string message = CallWhenFinished;
    Finished.Raise();
    if (receiver && !message.empty())
        receiver->SendMessage(message, Handle(this));
}

} // namespace Ui

DESCRIBE(Ui::Tweener)
{
    Base<Component>();
    FIELDS(Duration, Delay, Easing, Style, Group, EventReceiver, CallWhenFinished);
    METHODS(PlayForward, PlayReverse, ResetToBeginning);
    Mark(TemplateEvents().Add("Finished", &Type::Finished));
    Mark(OptionalReferences{{"EventReceiver"}});
}
