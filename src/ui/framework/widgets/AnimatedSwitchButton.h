#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"

/// A button that scales a panel in and out.
class AnimatedSwitchButton : public Component {
public:
    enum class SwitchButtonState { On, Off };

    Handle<SceneObject> TargetSwitchObject;
    float Duration = 0.3f;
    SwitchButtonState State = SwitchButtonState::Off;
    /// Optional; each shows in its own state only.
    Handle<SceneObject> OnSprite, OffSprite;
    bool CanToggleOff = true;

    void OnButtonClicked();
    void Switch(SwitchButtonState state);
    bool IsInTransition() const;

private:
    void OnFirstFrame() override;
    void ShowState();
};

DESCRIBE_ENUM(AnimatedSwitchButton::SwitchButtonState, On, Off)
