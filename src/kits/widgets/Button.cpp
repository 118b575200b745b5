/*
 * Turns pointer events into a state and shows that state in two ways. ShowState applies colour,
 * greying and sprite at once, while OnFrame moves the pressure towards its wanted value and
 * ShowFeedback turns it into shade and squeeze. Hover, press and disabling leave the Disabled
 * state alone.
 */
#include "kits/widgets/Button.h"

#include "engine/scene/CopyMap.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

// Negative, so that hovering shades without squeezing: ShowFeedback takes the absolute value for
// the shade, 0.4 * 0.08 = 0.032, but cuts the squeeze off at 0.
constexpr float HoverPressure = -0.4f;
// From rest to fully pressed takes 1/14 of a second, about 0.07.
constexpr float PressurePerSecond = 14;
constexpr float PressedShade = 0.08f;
/// Units by which the longer side of a pressed button shrinks, and the most that this may be of its length.
constexpr float Squeeze = 8;
constexpr float MostSqueeze = 0.08f;

} // namespace

void Button::SetInteractable(bool interactable)
{
    // Acts only on a change, so that setting true again does not knock a hovered or pressed button
    // back to Normal.
    if (std::exchange(_interactable, interactable) != interactable)
        SetState(interactable ? State::Normal : State::Disabled);
}

void Button::SetLooksDisabled(bool looksDisabled)
{
    if (std::exchange(_looksDisabled, looksDisabled) != looksDisabled)
        ShowState();
}

void Button::SetState(State state)
{
    Enter(state);
    // Jumping to the wanted pressure leaves OnFrame nothing to animate.
    _pressure = _wantedPressure;
    ShowFeedback();
}

void Button::Enter(State state)
{
    _wantedPressure = state == State::Pressed ? 1 : state == State::Hover ? HoverPressure : 0;
    if (std::exchange(_state, state) != state)
        ShowState();
}

void Button::SetTarget(Handle<SceneObject> target)
{
    _target = std::move(target);
    ShowState();
}

Color Button::ColorOf(State state) const
{
    const Handle<Widget> widget = Target()->GetComponent<Widget>();
    // Falls back from the state's colour to the normal one, then to the widget's present colour,
    // then to white.
    return _colors.at(static_cast<int>(state))
        .value_or(_colors.front().value_or(widget ? widget->GetColor() : Color::White));
}

void Button::SetColorOf(State state, Color color)
{
    // The normal colour must be stored before any state tints the widget. Otherwise NormalColor
    // would later read the tint back from the widget, and ShowState, which skips colours while
    // this slot is empty, would show none.
    _colors.front() = NormalColor();
    _colors.at(static_cast<int>(state)) = color;
    if (const Handle<Widget> widget = Target()->GetComponent<Widget>(); widget && state == State::Disabled)
        widget->EditLook().DisabledColor.reset();
    ShowState();
}

Handle<Sprite> Button::StateSprite() const
{
    return Icon ? Icon : Target()->GetComponent<Sprite>();
}

std::string Button::NormalSprite() const
{
    return _normalSprite.empty() && StateSprite() ? StateSprite()->SpriteName() : _normalSprite;
}

void Button::SetNormalSprite(const std::string& name)
{
    _normalSprite = name;
    ShowState();
}

void Button::SetPressedSprite(const std::string& name)
{
    // Keeps the name shown now, since an empty normal name would leave nothing to put back when
    // the press ends.
    _normalSprite = NormalSprite();
    _pressedSprite = name;
    ShowState();
}

void Button::ShowState()
{
    // One that only looks disabled stays so under the pointer too; its press still shows, for it answers.
    const State shown = _looksDisabled && _state != State::Pressed ? State::Disabled : _state;
    // Greying goes to the button's own widget, while the colours below go to the target's.
    if (const Handle<Widget> own = GetComponent<Widget>())
        own->SetGreyedOut(shown == State::Disabled);
    if (const Handle<Widget> widget = _colors.front() ? Target()->GetComponent<Widget>() : Handle<Widget>())
        widget->SetColor(ColorOf(shown));
    const std::string& name = _state == State::Pressed && !_pressedSprite.empty() ? _pressedSprite : _normalSprite;
    if (!name.empty() && StateSprite())
        StateSprite()->SetSpriteName(name);
}

void Button::ShowFeedback()
{
    const Handle<Widget> widget = GetComponent<Widget>();
    if (!widget || !GivesFeedback)
        return;
    // With a longer side of 200 the squeeze is 8 / 200 = 0.04, a scale of 0.96 when pressed. At 40
    // it would be 0.2 and is capped at 0.08. The 1 keeps an empty area from dividing by zero.
    const float squeeze = std::min(Squeeze / std::max({Area().Width(), Area().Height(), 1.0f}), MostSqueeze);
    widget->SetFeedback(std::abs(_pressure) * PressedShade, 1 - std::max(_pressure, 0.0f) * squeeze);
}

void Button::OnFrame()
{
    if (_pressure == _wantedPressure)
        return;
    // Unscaled time keeps the feedback moving while game time is slowed or stopped.
    _pressure = Math::MoveTowards(_pressure, _wantedPressure, PressurePerSecond * Time::UnscaledDelta());
    ShowFeedback();
}

void Button::OnClick()
{
    RaiseAsCurrent(this, Clicked);
}

void Button::OnHover(bool isOver)
{
    if (_state != State::Disabled)
        Enter(isOver ? State::Hover : State::Normal);
}

void Button::OnPress(bool isDown)
{
    // After a release the button returns to Hover only if the event system still has this object
    // as the hovered one.
    if (_state != State::Disabled)
        Enter(isDown ? State::Pressed : EventSystem::HoveredObject() == GetObject() ? State::Hover : State::Normal);
}

void Button::OnDragStart()
{
    // A drag ends the pressed look, though the pointer may still be down.
    OnHover(false);
}

void Button::OnDisable()
{
    if (_state != State::Disabled)
        SetState(State::Normal);
}

void Button::OnCopied(const Component& source, const CopyMap& map)
{
    const auto& original = static_cast<const Button&>(source);
    // The target goes through the copy map, while the other fields here are taken over as they
    // are.
    _target = map(original._target);
    _colors = original._colors;
    _looksDisabled = original._looksDisabled;
    _normalSprite = original._normalSprite;
    _pressedSprite = original._pressedSprite;
}

} // namespace Ui

DESCRIBE(Ui::Button)
{
    Base<Ui::Element>();
    FIELDS(Icon, GivesFeedback);
    Accessor("Interactable", &Type::IsInteractable, &Type::SetInteractable);
    Mark(TemplateEvents().Add("Clicked", &Type::Clicked));
    Mark(OptionalReferences{{"Icon"}});
}
