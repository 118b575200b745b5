#pragma once

#include "engine/math/Color.h"
#include "kits/widgets/CurrentWidget.h"
#include "kits/widgets/Element.h"
#include "kits/widgets/PointerHandler.h"

namespace Ui {

class Sprite;
class Widget;

/// Answers the pointer by shading and squeezing its widget, and raises Clicked.
/// One that is not interactable is greyed out and swallows touches without any
/// event. Colours and sprites for the states are optional.
class Button : public Element, public PointerHandler, public CurrentWidget<Button> {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    Signal<> Clicked;
    /// The sprite whose name follows the state; none is the one on the target.
    Handle<Sprite> Icon;
    /// Off, it does not answer the pointer visibly.
    bool GivesFeedback = true;

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable);
    State GetState() const { return _state; }
    /// Changes the look only, at once.
    void SetState(State state);
    /// Drawn as a disabled button is, at rest and under the pointer, while it still answers the pointer and shows its
    /// press: for a button whose tap says why it cannot act.
    bool LooksDisabled() const { return _looksDisabled; }
    void SetLooksDisabled(bool looksDisabled);

    /// The object whose widget takes the colours; the button's own by default.
    Handle<SceneObject> Target() const { return _target ? _target : GetObject(); }
    void SetTarget(Handle<SceneObject> target);
    /// A state without a colour has the normal one, which at first is the
    /// target's.
    Color ColorOf(State state) const;
    void SetColorOf(State state, Color color);
    Color NormalColor() const { return ColorOf(State::Normal); }
    void SetNormalColor(Color color) { SetColorOf(State::Normal, color); }
    void SetHoverColor(Color color) { SetColorOf(State::Hover, color); }
    void SetPressedColor(Color color) { SetColorOf(State::Pressed, color); }
    void SetDisabledColor(Color color) { SetColorOf(State::Disabled, color); }
    std::string NormalSprite() const;
    void SetNormalSprite(const std::string& name);
    void SetPressedSprite(const std::string& name);

    void OnClick() override;
    void OnHover(bool isOver) override;
    void OnPress(bool isDown) override;
    void OnDragStart() override;

protected:
    void OnDisable() override;
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    void OnFrame() override;
    void Enter(State state);
    void ShowState();
    void ShowFeedback();
    Handle<Sprite> StateSprite() const;

    Handle<SceneObject> _target;
    bool _interactable = true;
    bool _looksDisabled = false;
    State _state = State::Normal;
    std::array<std::optional<Color>, 4> _colors;
    std::string _normalSprite;
    std::string _pressedSprite;
    /// 0 at rest and 1 pressed.
    float _pressure = 0;
    float _wantedPressure = 0;
};

} // namespace Ui
