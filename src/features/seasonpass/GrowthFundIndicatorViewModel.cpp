/*
 * Turns the fund service's state into what the main menu's button shows, and opens the fund on a
 * click. It works everything out anew in `Refresh`, once at construction and then whenever the
 * service raises `Changed`.
 */
#include "features/seasonpass/GrowthFundIndicatorViewModel.h"

#include "controller/GameController.h"
#include "features/seasonpass/GrowthFundService.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

GrowthFundIndicatorViewModel::GrowthFundIndicatorViewModel()
{
    _changed = GrowthFundService::Instance()->Changed.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void GrowthFundIndicatorViewModel::Refresh()
{
    const auto fund = GrowthFundService::Instance();
    IsShow = fund->IsEventEnabled() && fund->initialized;
    // A new level outranks a waiting claim: when both hold, the balloon speaks of the new tier.
    const bool newTier = fund->HasNewTierUnlocked();
    // The balloon belongs to the button: none while the button is hidden.
    HasClaimable = IsShow && (newTier || fund->HasClaimableRewards());
    BalloonText = newTier ? "New Tier Unlocked!" : "Collect your Reward";
}

void GrowthFundIndicatorViewModel::ShowGrowthFund()
{
    const auto game = GameController::Instance();
    if (!game || !game->QueuePopupService)
        return;
    // The popup is queued first, so that the popup state finds it there.
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::GrowthFund);
    Korrin::Services::StateService::Instance()->GoToPopupState();
}

DESCRIBE(GrowthFundIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, HasClaimable, BalloonText);
}
