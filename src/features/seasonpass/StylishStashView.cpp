#include "features/seasonpass/StylishStashView.h"

#include "data/catalogue/Product.h"
#include "features/seasonpass/StylishStashService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

void StylishStashView::Show()
{
    // Without a running stash there is nothing to show or to buy.
    if (!StylishStashService::Instance()->GetCurrentStylishStash())
        return;
    newframework::UIViewController::Instance()->LoadView<StylishStashView, StylishStashViewModel>();
}

void StylishStashView::FinishInit()
{
    UIView::FinishInit();
    const auto stash = StylishStashService::Instance();
    stash->CheckAndUpdateStylishStash();
    StashCloseButton->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel()); });
    BuyButton->Clicked.Add(this, [this] {
        StylishStashService::Instance()->PurchaseStylishStashGem(Weak(this, [this](bool) { Refresh(); }));
    });
    _changed = stash->Changed.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void StylishStashView::OnDestroy()
{
    _changed = {};
    UIView::OnDestroy();
}

void StylishStashView::Refresh()
{
    const auto service = StylishStashService::Instance();
    const auto stash = service->GetCurrentStylishStash();
    if (!stash)
        return;
    const int gems = service->StashGem();
    const int min = service->GetMinGemForPurchase(), max = service->GetMaxGemForPurchase();
    StashNameLabel->SetText(stash->DisplayName);
    TimeLeftLabel->SetText(service->GetRemainingTimeString() + " left");
    GemsLabel->SetText(fmt::format("{}/{}", gems, max));
    MinLabel->SetText(fmt::format("Ready to open from {} gems", min));
    GemBar->SetValue(max > 0 ? static_cast<float>(gems) / max : 0);
    BagSprite->SetSpriteName(gems >= max   ? stash->StashFullImageName
                             : gems >= min ? stash->StashHalfImageName
                                           : stash->StashEmptyImageName);
    const auto player = UserDataService::Instance();
    const auto gift =
        player && service->HasFirstReward() ? player->GetProduct(service->GetFirstPurchaseGiftProductId()) : nullptr;
    GiftLabel->GetObject()->SetActive(gift != nullptr);
    if (gift)
        GiftLabel->SetText("First purchase gift: " + gift->Name);
    PriceLabel->SetText(fmt::format("${:.2f}", service->GetPrice()));
    BuyButton->SetInteractable(gems >= min && !service->isPurchasing);
    HintLabel->SetText(gems >= min ? "Open it now for every gem inside"
                                   : "Finish quests and enter contests to fill it");
}

DESCRIBE(StylishStashViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(StylishStashView)
{
    Base<newframework::BaseView>();
    FIELDS(StashNameLabel, TimeLeftLabel, GemsLabel, MinLabel, GiftLabel, PriceLabel, HintLabel, GemBar, BagSprite,
           BuyButton, StashCloseButton);
}
