#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"

class AnimatedReward;

namespace Ui {
class Label;
class Picture;
}

/// Floats over every piece: its button to collect, clean or clear, and what the player earned or paid there.
class FurnitureActionPopover : public BaseView<FurnitureViewModel> {
public:
    using Callback = std::function<void()>;

    Handle<::AnimatedActionPopover> AnimatedActionPopover;
    Handle<::AnimatedReward> AnimatedReward;
    Handle<SceneObject> IsNormalMode;
    Handle<Ui::Picture> SoldOutTexture;
    /// Rises over the piece with what was earned or paid.
    Handle<Ui::Label> RewardLabel;

    void ShowCoinsAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowGemAnimation(int amount, bool isBonus = false, Callback callback = {});
    void ShowXpAnimation(int amount, Callback callback = {});
    void ShowTipsAnimation(int amount, Callback callback = {});

private:
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    void ShowHideActionPopover();
    void ShowState(FurniturePopoverState state);
    void ShowRewardAnimation(const FurnitureViewModel::Reward& reward);
};
