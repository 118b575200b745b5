#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/tween/Ease.h"
#include "runtime/Signal.h"

namespace Ui {

/// A tween as a component. It plays in unscaled time while enabled, and
/// disables itself at its end.
class Tweener : public Component {
public:
    enum class Repeat { Once, Loop, PingPong };

    float Duration = 1;
    float Delay = 0;
    Ease Easing = Ease::Linear;
    Repeat Style = Repeat::Once;
    int Group = 0;
    Signal<> Finished;
    /// At the end, this message goes to the receiver with the tween as its
    /// argument.
    Handle<SceneObject> EventReceiver;
    std::string CallWhenFinished;

    /// Gets or adds the tween of group 0 and restarts it, without its delay,
    /// style, receiver and handlers.
    template <class T> static Handle<T> Begin(const Handle<SceneObject>& object, float duration)
    {
        Handle<T> tween;
        for (const Handle<T>& candidate : object->GetComponents<T>()) {
            if (!tween && candidate->Group == 0)
                tween = candidate;
        }
        if (!tween)
            tween = object->AddComponent<T>();
        tween->Restart(duration);
        return tween;
    }

    /// These go on from where it stands.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Shows the start of the present direction; the delay counts again.
    void ResetToBeginning();
    float Factor() const { return _factor; }
    /// Shows the tween at a moment from 0 to 1.
    void Sample(float factor, bool isFinished) { OnUpdate(Evaluate(Easing, Math::Clamp01(factor)), isFinished); }

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    void OnDisable() override { _waited = 0; }

private:
    void OnFrame() override;
    void Restart(float duration);
    void Finish();

    float _factor = 0;
    float _waited = 0;
    bool _forward = true;
};

DESCRIBE_ENUM(Tweener::Repeat, Once, Loop, PingPong)

} // namespace Ui
