#include "features/seasonpass/GrowthFundIndicatorViewModel.h"

#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/GrowthFundService.h"
#include "runtime/reflection/Describe.h"

GrowthFundIndicatorViewModel::GrowthFundIndicatorViewModel()
{
    _changed = GrowthFundService::Instance()->Changed.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void GrowthFundIndicatorViewModel::Refresh()
{
    const auto fund = GrowthFundService::Instance();
    IsShow = fund->IsEventEnabled() && fund->initialized;
    const bool newTier = fund->HasNewTierUnlocked();
    // The balloon belongs to the button: none while the button is hidden.
    HasClaimable = IsShow && (newTier || fund->HasClaimableRewards());
    BalloonText = newTier ? "New Tier Unlocked!" : "Collect your Reward";
}

void GrowthFundIndicatorViewModel::ShowGrowthFund()
{
    // Until its files are read the fund has no tiers to show.
    if (GrowthFundService::Instance()->initialized)
        EventGrowthFundView::Show();
}

DESCRIBE(GrowthFundIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, HasClaimable, BalloonText);
}
