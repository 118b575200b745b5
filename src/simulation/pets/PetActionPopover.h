#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

class Animator;
class PetView;
class UIFollow;

namespace Ui {
class Button;
}

/// Over the pet: a button to wake it, or one to call the feeder to play with it. The play button spins until the
/// feeder comes or cannot.
class PetActionPopover : public Component {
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
    void ShowPlayButton();
    void HidePlayButton();
    bool IsSpinning() const { return _spinning; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() override;
    /// While another mode holds the floor, the bubble waits.
    bool MayShow() const;
    void SetAsking(bool asking);
    void OnWakeUpButtonClick();
    void OnPlayButtonClick();
    void SetSpinning(bool spinning);
    static void Show(const Handle<Ui::Button>& button, bool shown);

    Subscription _wakeUpClicks, _playClicks;
    bool _spinning = false;
    /// A button is up, whether or not the bubble may be seen now.
    bool _asking = false;
};
