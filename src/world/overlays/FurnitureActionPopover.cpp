/*
 * Shows over a piece the button its state calls for, and plays what the player earned or paid
 * there. Bind ties it to the view model: the state runs ShowState, a reward request runs
 * ShowRewardAnimation, and a change of the attachment or of the parent's normal actions runs
 * ShowHideActionPopover. ShowState picks the button while ShowHideActionPopover switches the box
 * around the buttons, so a button is seen when both agree. The animation methods all end in
 * AnimatedReward.
 */
#include "world/overlays/FurnitureActionPopover.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/AnimatedReward.h"
#include "world/list/FurnitureListViewModel.h"

namespace {

using State = FurniturePopoverState;

/// How long the place of a bubble that went keeps touches from the piece behind it.
constexpr float GoneSeconds = 0.6f;

void ShowIf(const Handle<Ui::Button>& button, bool shown)
{
    if (!button)
        return;
    // It went as the player reached for it, or under the first click of two: the touch that comes down where it
    // showed a moment later is no tap on the piece under it.
    if (!shown && button->GetObject()->IsActiveInHierarchy())
        Ui::EventSystem::KeepPlace(button->GetObject(), GoneSeconds);
    // Has to come after the test above, which reads whether the button was still showing. A button
    // that was already hidden keeps no place again.
    button->GetObject()->SetActive(shown);
}

}

void FurnitureActionPopover::Bind(BindingSet<FurnitureViewModel>& set)
{
    using Model = FurnitureViewModel;
    const auto& popover = *AnimatedActionPopover;
    // One command serves all three buttons, as the state shows at most one of them at a time.
    for (const auto& button : {popover.CoinButton, popover.CleanUpButton, popover.SoldOutButton})
        if (button)
            set.Click(button, &Model::ActionCommand);
    set.Call(this, &FurnitureActionPopover::ShowState, &Model::State);
    if (SoldOutTexture)
        set.Picture(SoldOutTexture, Announced{"DisplayProduct", &Model::SoldOutThumbnail});
    AddDisposable(ViewModel()->ShowRewardRequest.Subscribe(Weak(this, &FurnitureActionPopover::ShowRewardAnimation)));
    // ShowHideActionPopover reads both this value and the parent's, so a change of either runs it.
    AddDisposable(
        ViewModel()->FurnitureNew->AttachmentId.Watch(Weak(this, &FurnitureActionPopover::ShowHideActionPopover)));
    if (const auto parent = ViewModel()->ViewModelParent())
        AddDisposable(parent->CanDoNormalAction.Watch(Weak(this, &FurnitureActionPopover::ShowHideActionPopover)));
}

// A state matching none of the four leaves everything hidden. From Coin to Waiting, the coin
// button goes, its place is kept for 0.6 seconds, and WaitingView comes on.
void FurnitureActionPopover::ShowState(FurniturePopoverState state)
{
    // Waiting shows nothing to tap, only that the staff is on the way.
    auto& popover = *AnimatedActionPopover;
    popover.SetState(state);
    ShowIf(popover.CoinButton, state == State::Coin);
    ShowIf(popover.CleanUpButton, state == State::CleanUp);
    ShowIf(popover.SoldOutButton, state == State::SoldOut);
    if (WaitingView)
        WaitingView->SetActive(state == State::Waiting);
}

// The box shows while normal actions are allowed and nothing stands on the piece, which is an
// AttachmentId of 0. With no parent to ask, it stays as it was.
void FurnitureActionPopover::ShowHideActionPopover()
{
    const auto model = ViewModel();
    const auto parent = model ? model->ViewModelParent() : nullptr;
    if (!parent || !model->FurnitureNew || !IsNormalMode)
        return;
    IsNormalMode->SetActive(parent->CanDoNormalAction && model->FurnitureNew->AttachmentId == 0);
}

// Money shows one figure: a gain comes before a coin cost, and that before a gem cost. XP is apart
// and may rise beside it. No gain, a coin cost of 120 and 5 XP show -120 coins and 5 XP.
void FurnitureActionPopover::ShowRewardAnimation(const FurnitureViewModel::Reward& reward)
{
    if (reward.TotalCoinGain() >= 1)
        ShowCoinsAnimation(reward.TotalCoinGain(), reward.IsBonus);
    else if (reward.BuyFurnitureCoinCost >= 1)
        ShowCoinsAnimation(-reward.BuyFurnitureCoinCost);
    else if (reward.BuyFurnitureGemCost >= 1)
        ShowGemAnimation(-reward.BuyFurnitureGemCost);
    if (reward.TotalXpGain() >= 1)
        ShowXpAnimation(reward.TotalXpGain());
}

void FurnitureActionPopover::ShowCoinsAnimation(int amount, bool isBonus, Callback callback)
{
    // Coins and gems share one animation, told apart by this name, which also marks a bonus.
    ShowMoneyAnimation(amount, isBonus ? "cash bonus" : "cash", std::move(callback));
}

void FurnitureActionPopover::ShowGemAnimation(int amount, bool isBonus, Callback callback)
{
    ShowMoneyAnimation(amount, isBonus ? "gems bonus" : "gems", std::move(callback));
}

void FurnitureActionPopover::ShowXpAnimation(int amount, Callback callback)
{
    AnimatedReward->ShowExpAnimation(amount, std::move(callback));
}

void FurnitureActionPopover::ShowMoneyAnimation(int amount, const std::string& currency, Callback callback)
{
    AnimatedReward->ShowMoneyAnimation(amount, currency, std::move(callback));
}

void FurnitureActionPopover::ShowTipsAnimation(int amount, Callback callback)
{
    AnimatedReward->ShowTipsAnimation(amount, std::move(callback));
}

void FurnitureActionPopover::TestXpAnimation()
{
    ShowXpAnimation(1000);
}

void FurnitureActionPopover::TestCoinsAnimation()
{
    ShowCoinsAnimation(1000);
}

void FurnitureActionPopover::TestAIBuyAnimations()
{
    ShowCoinsAnimation(1000);
    ShowXpAnimation(1000);
}

void FurnitureActionPopover::TestTipsAnimations()
{
    ShowCoinsAnimation(50);
    ShowTipsAnimation(25);
}

DESCRIBE(FurnitureActionPopover)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(AnimatedActionPopover, AnimatedReward, IsNormalMode, WaitingView, SoldOutTexture);
    // Both are tested for null before use. AnimatedActionPopover and AnimatedReward are used
    // untested, so a template has to supply them.
    Mark(OptionalReferences{{"WaitingView", "SoldOutTexture"}});
}
