/*
 * Opens and closes a panel by scaling it between 0 and 1, and shows the sprite that belongs to the
 * state. The first frame puts the panel straight into its starting state; later changes go through
 * Switch, which runs a tween under the panel's id.
 */
#include "ui/framework/widgets/AnimatedSwitchButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

void AnimatedSwitchButton::OnFirstFrame()
{
    if (!TargetButton) {
        TargetButton = GetComponent<Ui::Button>();
        // Only a button found here is subscribed to; for one set beforehand, its clicks must be
        // led to OnButtonClicked by other means.
        if (TargetButton)
            _clicked = TargetButton->Clicked.Subscribe(this, &AnimatedSwitchButton::OnButtonClicked);
    }
    const bool on = State == SwitchButtonState::On;
    TargetSwitchObject->GetTransform()->SetLocalScale(on ? Vector3{1, 1, 1} : Vector3{});
    TargetSwitchObject->SetActive(on);
    ShowSprites();
}

void AnimatedSwitchButton::OnButtonClicked()
{
    if (!TargetSwitchObject->IsActiveSelf())
        Switch(SwitchButtonState::On);
    else if (CanToggleOff)
        Switch(SwitchButtonState::Off);
}

void AnimatedSwitchButton::Switch(SwitchButtonState state)
{
    const Handle<SceneObject> panel = TargetSwitchObject;
    // Ends the scaling still running under this id, so that two tweens do not pull the same panel
    // towards different sizes.
    if (IsInTransition())
        Tweens::Kill(panel);
    State = state;
    ShowSprites();
    float target = 0;
    if (state == SwitchButtonState::On) {
        panel->SetActive(true);
        panel->GetTransform()->SetLocalScale(Vector3{});
        target = 1;
    }
    // The panel is deactivated only once it has shrunk to 0, or the closing would not be seen. The
    // callback holds its own handle and checks it, as the panel may be gone by then.
    Tweens::Scale(panel->GetTransform(), target, Duration).SetId(panel).OnComplete([panel, target] {
        if (target == 0 && panel)
            panel->SetActive(false);
    });
}

bool AnimatedSwitchButton::IsInTransition() const
{
    return TargetSwitchObject && Tweens::IsRunning(TargetSwitchObject);
}

void AnimatedSwitchButton::ShowSprites() const
{
    if (OnSprite)
        OnSprite->GetObject()->SetActive(State == SwitchButtonState::On);
    if (OffSprite)
        OffSprite->GetObject()->SetActive(State == SwitchButtonState::Off);
}

DESCRIBE(AnimatedSwitchButton)
{
    Base<Component>();
    FIELDS(TargetButton, TargetSwitchObject, Duration, State, OnSprite, OffSprite, CanToggleOff);
    Mark(OptionalReferences{{"TargetButton", "OnSprite", "OffSprite"}});
}
