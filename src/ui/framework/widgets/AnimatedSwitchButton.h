#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Sprite;
}

/// A button that scales a panel in and out. A click while it moves turns it back from where it stands.
class AnimatedSwitchButton : public Component {
public:
    enum class SwitchButtonState { On, Off };

    /// The button on this object, hooked at the first frame, when not set.
    Handle<Ui::Button> TargetButton;
    Handle<SceneObject> TargetSwitchObject;
    float Duration = 0.3f;
    SwitchButtonState State = SwitchButtonState::Off;
    /// Shown in their state; each is optional.
    Handle<Ui::Sprite> OnSprite, OffSprite;
    /// Whether a click may close the panel.
    bool CanToggleOff = true;

    void OnButtonClicked();
    void Switch(SwitchButtonState state);
    bool IsInTransition() const;

protected:
    void OnFirstFrame() override;

private:
    void ShowSprites() const;

    Subscription _clicked;
};
DESCRIBE_ENUM(AnimatedSwitchButton::SwitchButtonState, On, Off)
