#include "ui/framework/widgets/AnimatedSwitchButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "runtime/reflection/Describe.h"

void AnimatedSwitchButton::OnFirstFrame()
{
    if (const auto button = GetComponent<Ui::Button>())
        button->Clicked.Add(this, &AnimatedSwitchButton::OnButtonClicked);
    const bool isOn = State == SwitchButtonState::On;
    TargetSwitchObject->GetTransform()->SetLocalScale(isOn ? Vector3::One : Vector3::Zero);
    TargetSwitchObject->SetActive(isOn);
    ShowState();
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
    const auto panel = TargetSwitchObject;
    const bool isOn = state == SwitchButtonState::On;
    Tweens::Kill(panel);
    State = state;
    ShowState();
    if (isOn) {
        panel->SetActive(true);
        panel->GetTransform()->SetLocalScale(Vector3::Zero);
    }
    Tweens::Scale(panel->GetTransform(), isOn ? 1.0f : 0.0f, Duration).SetId(panel).OnComplete([panel, isOn] {
        if (!isOn)
            panel->SetActive(false);
    });
}

bool AnimatedSwitchButton::IsInTransition() const
{
    return Tweens::IsRunning(TargetSwitchObject);
}

void AnimatedSwitchButton::ShowState()
{
    if (OnSprite)
        OnSprite->SetActive(State == SwitchButtonState::On);
    if (OffSprite)
        OffSprite->SetActive(State == SwitchButtonState::Off);
}

DESCRIBE(AnimatedSwitchButton)
{
    Base<Component>();
    FIELDS(TargetSwitchObject, Duration, State, OnSprite, OffSprite, CanToggleOff);
    METHODS(OnButtonClicked);
    Mark(OptionalReferences{{"OnSprite", "OffSprite"}});
}
