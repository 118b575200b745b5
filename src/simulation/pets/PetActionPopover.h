#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "world/overlays/AskingBubble.h"

class Animator;
class PetView;
class UIFollow;

namespace Ui {
class Button;
}

/// Over the pet: a button to wake it, or one to call the feeder to play with it. The play button spins until the
/// feeder comes or cannot. A button shows whatever mode holds the floor; while one shows, the pieces' bubbles keep
/// clear of it.
class PetActionPopover : public Component, public AskingBubble {
public:
    Handle<UIFollow> Follow;
    /// The frame, shown with either button.
    Handle<SceneObject> IsNormalMode;
    /// Its bool "Spinning" turns the play button's waiting on and off.
    Handle<::Animator> Animator;
    Handle<Ui::Button> WakeUpButton;
    Handle<Ui::Button> PlayButton;
    Handle<::PetView> PetView;

    void ShowWakeUpButton();
    /// For a pet that woke by itself.
    void HideWakeUpButton();
    void ShowPlayButton();
    void HidePlayButton();
    bool IsSpinning() const { return _spinning; }
    const SceneObject* AskingButton() const override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void SetAsking(bool asking);
    void OnWakeUpButtonClick();
    void OnPlayButtonClick();
    void SetSpinning(bool spinning);
    static void Show(const Handle<Ui::Button>& button, bool shown);

    Subscription _wakeUpClicks, _playClicks;
    bool _spinning = false;
};
