#include "features/seasonpass/EventGrowthFundView.h"

#include "data/user/UserData.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/GrowthFundService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

namespace {

template <class T> Handle<T> Part(const Handle<SceneObject>& root, std::string_view name)
{
    const auto found = root->GetTransform()->FindDescendant(name);
    return found ? found->GetComponent<T>() : nullptr;
}

void ShowPart(const Handle<SceneObject>& root, std::string_view name, bool shown)
{
    if (const auto found = root->GetTransform()->FindDescendant(name))
        found->GetObject()->SetActive(shown);
}

std::string SpriteOf(SeasonPass::RewardType type)
{
    switch (type) {
    case SeasonPass::RewardType::Cash: return "coin";
    case SeasonPass::RewardType::Gem: return "gem";
    case SeasonPass::RewardType::Ticket: return "ticket";
    default: return "gift_box";
    }
}

}

void EventGrowthFundView::Show()
{
    // Before its tiers and rewards are read there is no fund to show.
    if (!GrowthFundService::Instance()->initialized)
        return;
    newframework::UIViewController::Instance()->LoadView<EventGrowthFundView, EventGrowthFundViewModel>();
}

void EventGrowthFundView::FinishInit()
{
    UIView::FinishInit();
    FundRowPrototype->SetActive(false);
    FundCloseButton->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel()); });
    BuyTier2Button->Clicked.Add(this, [] { GrowthFundService::Instance()->PurchaseTier(2); });
    BuyTier3Button->Clicked.Add(this, [] { GrowthFundService::Instance()->PurchaseTier(3); });
    const auto fund = GrowthFundService::Instance();
    _changed = fund->Changed.Subscribe(this, [this] { Refresh(); });
    fund->CheckAndUpdateGrowthFund();
    Refresh();
}

void EventGrowthFundView::OnDestroy()
{
    _changed = {};
    UIView::OnDestroy();
}

void EventGrowthFundView::Refresh()
{
    const auto fund = GrowthFundService::Instance();
    for (const auto& row : _rows)
        if (row)
            Destroy(row);
    _rows.clear();
    const auto player = UserDataService::Instance();
    FundLevelLabel->SetText(fmt::format("Your level: {}", player ? player->UserData()->UserLevel.Get() : 0));
    const auto fill = [&](int tier, const Handle<SceneObject>& list,
                          const std::vector<Ptr<GrowthFundRewardData>>& rewards) {
        for (const auto& reward : rewards) {
            const auto row = Instantiate(FundRowPrototype, list->GetTransform());
            row->SetName(fmt::format("FundTier{}Level{}", tier, reward->UnlockLevel));
            row->SetActive(true);
            _rows.push_back(row);
            if (const auto label = Part<Ui::Label>(row, "FundLevel"))
                label->SetText(fmt::format("Lv{}", reward->UnlockLevel));
            if (const auto label = Part<Ui::Label>(row, "FundAmount"))
                label->SetText(fmt::format("x{}", reward->RewardAmount));
            if (const auto icon = Part<Ui::Sprite>(row, "FundIcon"))
                icon->SetSpriteName(SpriteOf(reward->RewardType));
            const auto claim = Part<Ui::Button>(row, "FundClaimButton");
            claim->GetObject()->SetName(fmt::format("ClaimTier{}Level{}", tier, reward->UnlockLevel));
            claim->GetObject()->SetActive(reward->RewardState == SeasonPass::RewardState::Claim);
            claim->Clicked.Add(this, [reward] { GrowthFundService::Instance()->Claim(reward); });
            ShowPart(row, "FundClaimed", reward->RewardState == SeasonPass::RewardState::Claimed);
            ShowPart(row, "FundLocked", reward->RewardState == SeasonPass::RewardState::Locked);
        }
    };
    fill(1, Tier1List, fund->Tier1Rewards);
    fill(2, Tier2List, fund->Tier2Rewards);
    fill(3, Tier3List, fund->Tier3Rewards);
    const int owned = fund->CurrentTier();
    const auto price = [&](int tier) {
        const auto data = fund->GetTierData(tier);
        return data ? fmt::format("${:.2f}", data->Price) : std::string();
    };
    const bool has2 = (owned & GrowthFundService::FlagOf(2)) != 0, has3 = (owned & GrowthFundService::FlagOf(3)) != 0;
    BuyTier2Button->GetObject()->SetActive(!has2);
    BuyTier3Button->GetObject()->SetActive(!has3);
    Tier2Owned->SetActive(has2);
    Tier3Owned->SetActive(has3);
    Tier2PriceLabel->SetText(price(2));
    Tier3PriceLabel->SetText(price(3));
}

DESCRIBE(EventGrowthFundViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EventGrowthFundView)
{
    Base<newframework::BaseView>();
    FIELDS(Tier1List, Tier2List, Tier3List, FundRowPrototype, BuyTier2Button, BuyTier3Button, FundCloseButton,
           Tier2PriceLabel, Tier3PriceLabel, FundLevelLabel, Tier2Owned, Tier3Owned);
}
