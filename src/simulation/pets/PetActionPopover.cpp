/*
 * Shows and hides the two buttons over a pet, along with the frame they share, and passes their
 * clicks on to the pet's view. A click on the wake-up button takes it away at once, while a click
 * on the play button leaves it in place, spinning, until HidePlayButton is called.
 */
#include "simulation/pets/PetActionPopover.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "runtime/reflection/Describe.h"
#include "simulation/pets/PetView.h"
#include "ui/framework/widgets/UIFollow.h"

namespace {

constexpr float SpinSpeed = 360;

}

void PetActionPopover::OnCreate()
{
    if (WakeUpButton)
        _wakeUpClicks = WakeUpButton->Clicked.Subscribe(this, &PetActionPopover::OnWakeUpButtonClick);
    if (PlayButton)
        _playClicks = PlayButton->Clicked.Subscribe(this, &PetActionPopover::OnPlayButtonClick);
    // Nothing shows until the pet asks for something, whatever state the template was saved in.
    SetAsking(false);
    Show(WakeUpButton, false);
    Show(PlayButton, false);
}

void PetActionPopover::OnDestroy()
{
    _wakeUpClicks.Reset();
    _playClicks.Reset();
    // The spin loops without end, so it is ended here instead of being left to turn a button that
    // is going away.
    if (PlayButton)
        Tweens::Kill(TweenId(PlayButton->GetTransform()));
}

void PetActionPopover::Show(const Handle<Ui::Button>& button, bool shown)
{
    if (button)
        button->GetObject()->SetActive(shown);
}

void PetActionPopover::SetAsking(bool asking)
{
    if (IsNormalMode)
        IsNormalMode->SetActive(asking);
}

const SceneObject* PetActionPopover::AskingButton() const
{
    // The frame is tested through the hierarchy, so a popover hidden by a parent answers null. The
    // buttons are tested by their own flag, the wake-up button first.
    if (!IsNormalMode || !IsNormalMode->IsActiveInHierarchy())
        return nullptr;
    for (const Handle<Ui::Button>& button : {WakeUpButton, PlayButton})
        if (button && button->GetObject()->IsActiveSelf())
            return button->GetObject().Get();
    return nullptr;
}

void PetActionPopover::ShowWakeUpButton()
{
    Show(WakeUpButton, true);
    SetAsking(true);
}

void PetActionPopover::HideWakeUpButton()
{
    // The frame is shared. Without this test, a pet that reports being awake while its play button
    // shows would lose the frame around that button.
    if (WakeUpButton && WakeUpButton->GetObject()->IsActiveSelf()) {
        SetAsking(false);
        Show(WakeUpButton, false);
    }
}

void PetActionPopover::ShowPlayButton()
{
    Show(PlayButton, true);
    SetAsking(true);
}

void PetActionPopover::HidePlayButton()
{
    SetAsking(false);
    SetSpinning(false);
    Show(PlayButton, false);
}

void PetActionPopover::OnWakeUpButtonClick()
{
    SetAsking(false);
    Show(WakeUpButton, false);
    if (PetView)
        PetView->WakeUp();
}

void PetActionPopover::OnPlayButtonClick()
{
    SetSpinning(true);
    if (PetView)
        PetView->RequestPlay();
}

void PetActionPopover::SetSpinning(bool spinning)
{
    if (Animator)
        Animator->SetBool("Spinning", spinning);
    // The exchange stores the new state and compares it with the old one, so a second click on a
    // spinning button does not restart the turn.
    if (!PlayButton || std::exchange(_spinning, spinning) == spinning)
        return;
    // The button turns while the pet waits for the feeder.
    const auto button = PlayButton->GetTransform();
    // The running loop has to end before the rotation is reset below, or it would go on turning
    // the button.
    Tweens::Kill(TweenId(button));
    // One loop turns the button by -360 degrees in one second. That end orientation equals the
    // start, so the mode must allow a full turn for anything to be seen.
    if (spinning)
        Tweens::LocalRotate(button, {0, 0, -SpinSpeed}, 1, RotateMode::Beyond360).SetLoops(-1).SetId(button);
    else
        button->SetLocalRotation(Quaternion::Identity);
}

DESCRIBE(PetActionPopover)
{
    Base<Component>();
    FIELDS(Follow, IsNormalMode, Animator, WakeUpButton, PlayButton);
    Mark(OptionalReferences{{"Follow", "IsNormalMode", "Animator"}});
}
