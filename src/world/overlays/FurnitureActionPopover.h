#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"

class AnimatedReward;

namespace Ui {
class Picture;
}

/// Floats over every piece: its button to collect, clean or clear, and what the player earned or paid there.
class FurnitureActionPopover : public BaseView<FurnitureViewModel> {
public:
    using Callback = std::function<void()>;

    Handle<::AnimatedActionPopover> AnimatedActionPopover;
    Handle<::AnimatedReward> AnimatedReward;
    Handle<SceneObject> IsNormalMode;
    /// Shown from the tap until the staff begin: the tap was heard, and help is on the way.
    Handle<SceneObject> WaitingView;
    Handle<Ui::Picture> SoldOutTexture;

    /// What was earned or paid rises over the piece, each kind on its own label; a price in gems rises on the money
    /// label.
    void ShowCoinsAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowGemAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowXpAnimation(int amount, Callback callback = {});
    void ShowMoneyAnimation(int amount, const std::string& currency, Callback callback = {});
    void ShowTipsAnimation(int amount, Callback callback = {});

    // For developers: what a reward looks like over the piece.
    void TestXpAnimation();
    void TestCoinsAnimation();
    void TestAIBuyAnimations();
    void TestTipsAnimations();

private:
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    /// On a change of the boutique's normal actions or of what stands on the piece: until the first, the buttons'
    /// box keeps the visibility of the template, shown.
    void ShowHideActionPopover();
    void ShowState(FurniturePopoverState state);
    void ShowRewardAnimation(const FurnitureViewModel::Reward& reward);
};
