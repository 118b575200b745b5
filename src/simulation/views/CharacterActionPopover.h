#pragma once

#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/views/BaseView.h"

class AnimatedActionPopover;
class AnimatedReward;
class Animator;

namespace Ui {
class Label;
class Picture;
class Sprite;
}

/// The bubble over a shopper: it asks for help with an outfit, waits for the staff, or offers a video, and shows
/// what the help earned.
class CharacterActionPopover : public BaseView<CharacterViewModel> {
public:
    using Callback = std::function<void()>;
    static constexpr const char* SHOW_TEXT = "show_text";

    Handle<::AnimatedActionPopover> AnimatedActionPopover;
    /// Shown only in the floor's normal mode.
    Handle<SceneObject> IsNormalMode;
    Handle<SceneObject> CleanUpButton;
    /// Shown while the staff is on the way to the shopper who asked.
    Handle<SceneObject> WaitingView;
    Handle<Ui::Picture> AssistIcon;
    Handle<Ui::Sprite> VideoAdIcon;
    Handle<Ui::Sprite> IconBg;
    /// What the shopper says once the staff has come, in its bubble.
    Handle<SceneObject> TextBubble;
    Handle<Ui::Label> TextLabel;
    /// What the help earned rises over the shopper, each kind on its own label.
    Handle<::AnimatedReward> AnimatedReward;
    Handle<::Animator> Animator;

    void ShowCoinsAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowGemAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowMoneyAnimation(int amount, const std::string& currency, Callback callback = {});
    void ShowGemAnimation(int amount, const std::string& currency, Callback callback = {});
    void ShowXpAnimation(int amount, Callback callback = {});
    void ShowTipsAnimation(int amount, Callback callback = {});

    // For developers: what a reward looks like over the shopper.
    void TestXpAnimation();
    void TestCoinsAnimation();
    void TestAIBuyAnimations();
    void TestTipsAnimations();

private:
    void Bind(BindingSet<CharacterViewModel>& set) override;
    void OnDestroy() override;
    void ShowHideActionPopover();
    void ShowState();
    void ShowHideVideoAdRewardSprite();
    void UpdateContent();
    void ShowTextAnimation();
    void ShowRewardAnimation(const ::UserDataService::Reward& reward);
};
