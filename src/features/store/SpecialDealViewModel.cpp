/*
 * Drives the special deal popup: it turns the deal on show into bound texts, cells, price and
 * countdown, and carries a purchase from the button to its result. Opening and stepping both set
 * CurrentDeal and then call ShowDeal; the watch on CurrentDeal fills the texts, cells and price,
 * while ShowDeal sets the picture, the buttons and the shown-once record. IsPurchasing holds back
 * stepping and a second purchase until the store answers, and both outcomes clear it. Closing and
 * disposal are separate steps, each with its own flag.
 */
#include "features/store/SpecialDealViewModel.h"

#include "controller/GameController.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "features/events/ChicChoiceService.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealService.h"
#include "features/store/VIPLevelUpPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

using Korrin::Services::QoxaIapService;
using Korrin::Services::QueuePopupState;
using Korrin::Services::SpecialDealService;

namespace {
constexpr std::chrono::milliseconds TickPeriod{1000};
}

SpecialDealViewModel::SpecialDealViewModel()
{
    Tick();
    if (const auto deals = Deals()) {
        AddDisposable(deals->Watch("ActiveDealCount", Weak(this, &SpecialDealViewModel::OnActiveDealsChanged)));
        // Stays true until DoClose; the purchase callbacks read it to tell whether the popup is
        // still there for a reward or an alert.
        deals->IsShowingPopup = true;
    }
    if (const auto store = QoxaIapService::Instance())
        AddDisposable(store->Watch("IapInfoList", Weak(this, &SpecialDealViewModel::UpdatePrice)));
    // Watched here, ahead of Init, so that the first deal assigned there already fills the texts,
    // cells and price.
    AddDisposable(CurrentDeal.Watch(Weak(this, &SpecialDealViewModel::OnCurrentDealChanged)));
}

Ptr<SpecialDealService> SpecialDealViewModel::Deals() const
{
    const auto game = GameController::Instance();
    return game ? game->SpecialDealService : nullptr;
}

void SpecialDealViewModel::Init()
{
    LoadTopDeal();
}

void SpecialDealViewModel::LoadTopDeal()
{
    if (const auto deals = Deals(); deals && !deals->ActiveDeals.empty())
        CurrentDeal = deals->ActiveDeals.front();
    ShowDeal();
}

void SpecialDealViewModel::LoadDeal(bool isNextDeal)
{
    // OnPurchaseSuccess credits whatever CurrentDeal holds when the store answers, so the deal
    // must not change in between.
    if (IsPurchasing)
        return;
    // With deals A, B and C running, next from C gives A and previous from A gives C.
    if (const auto deals = Deals())
        CurrentDeal = deals->GetNextDeal(CurrentDeal, isNextDeal);
    ShowDeal();
}

void SpecialDealViewModel::ShowDealPicture(SpecialDealService& deals, const DB::SpecialDeal& row)
{
    const int id = row.SpecialDealId;
    const auto url = deals.DealUrlDict.find(id);
    const auto enabled = deals.DealEnableUrlDict.find(id);
    const auto version = deals.DealUrlVersionDict.find(id);
    if (url == deals.DealUrlDict.end() || enabled == deals.DealEnableUrlDict.end() || !enabled->second ||
        version == deals.DealUrlVersionDict.end()) {
        SpecialDealTextureName = row.GetDealImage();
        return;
    }
    // A replacement that fails to come leaves the picture as it was.
    Vessa::Net::HandToMainThread(SpecialDealService::LoadImageAsyncEnumerator(
        url->second, Weak(this, [this, id, version = version->second](bool success, Bytes data) {
            const auto service = Deals();
            if (!success || !service)
                return;
            service->SaveToGallery(id, version, data, Weak(this, [this](std::string path) {
                                       Log::Info("filepath: {}", path);
                                       SpecialDealTextureName = path;
                                   }));
        })));
}

void SpecialDealViewModel::ShowDeal()
{
    const auto deal = CurrentDeal.Get();
    const auto deals = Deals();
    if (!deal || !deals) {
        SpecialDealTextureName = "";
        CanPressNext = false;
        CanPressPrevious = false;
        CanBuyDeal = false;
        UpdateTime();
        return;
    }
    const auto& row = *deal->SpecialDealInfo;
    ShowDealPicture(*deals, row);
    // The deal on show is normally one of those running, so stepping needs at least two.
    CanPressNext = deals->ActiveDealCount() > 1;
    CanPressPrevious = CanPressNext.Get();
    CanBuyDeal = !IsPurchasing && deal->UserSpecialDeal()->BoughtQty == 0;
    Korrin::Services::StatisticsService::Instance()->LogSpecialDealPopup(row.DealName);
    BuyLabel = row.Sku.empty() ? "Claim!" : "Buy Now!";
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogSpecialDealWithLevel(
        "ShowDeal", row.SpecialDealId, UserDataService()->UserData()->UserLevel);
    // Keyed by RecordId, not by the deal's own id, so a seasonal deal that comes back is reported
    // once for each run. Saving at once keeps that true after a restart.
    if (std::ranges::find(deals->ShowDealIdList(), deal->RecordId()) == deals->ShowDealIdList().end()) {
        TenjinService::SendEvent("ShowDeal_" + row.Sku, 1);
        deals->AddShowDealId(deal->RecordId());
        deals->SaveShowDealIdList();
    }
    UpdateTime();
}

void SpecialDealViewModel::OnCurrentDealChanged()
{
    const auto deal = CurrentDeal.Get();
    if (!deal)
        return;
    const auto& row = *deal->SpecialDealInfo;
    InfoLabel = row.DealName;
    std::vector<std::string> gains;
    if (row.CoinGain > 0)
        gains.push_back(fmt::format("{} Coins", row.CoinGain));
    if (row.GemGain > 0)
        gains.push_back(fmt::format("{} Gems", row.GemGain));
    if (row.VipPoint > 0)
        gains.push_back(fmt::format("+{} VIP points", row.VipPoint));
    // Gains of zero are left out: 500 coins, no gems and 20 VIP points give "500 Coins  ·  +20 VIP
    // points". With none at all the text is empty, which hides its label.
    CurrencyText = fmt::format("{}", fmt::join(gains, "  ·  "));
    // A deal of coins and gems only has no rows, and must not keep the cells of the deal before it.
    std::vector<Ptr<DealElementViewModel>> cells;
    const auto contents = UserDataService()->GetSpecialDealContent(row.SpecialDealId);
    if (contents.empty())
        Log::Error("Special Deal Contents not found, deal id: {}", row.SpecialDealId);
    for (const auto& content : contents)
        cells.push_back(New<DealElementViewModel>(UserDataService(), content, nullptr));
    SpecialDealItemList.Reset(std::move(cells));
    // The price is of this deal or none, never of the one shown before.
    LocalPrice = "";
    UpdatePrice();
}

// Runs for a newly shown deal and again when the store's product list changes. A known product
// gives its price at once; otherwise the price follows a fetch. A free deal has no Sku and returns
// early, so its price stays empty and the price tag hidden.
void SpecialDealViewModel::UpdatePrice()
{
    const auto deal = CurrentDeal.Get();
    const auto store = QoxaIapService::Instance();
    if (!deal || !store || deal->SpecialDealInfo->Sku.empty())
        return;
    const std::string sku = deal->SpecialDealInfo->Sku;
    if (const auto product = store->FindProduct(sku)) {
        LocalPrice = product->Price;
        return;
    }
    store->FetchAdditionProduct(sku, Weak(this, [this, sku] {
                                    const auto shown = CurrentDeal.Get();
                                    const auto known = QoxaIapService::Instance()->FindProduct(sku);
                                    // The player may have stepped on while the fetch ran: if the
                                    // answer for deal A arrives with B on show, the Skus differ
                                    // and B's price is left alone.
                                    if (shown && shown->SpecialDealInfo->Sku == sku && known)
                                        LocalPrice = known->Price;
                                }));
}

void SpecialDealViewModel::Tick()
{
    // Ends the chain of ticks, as each call schedules the next one.
    if (_isDisposed)
        return;
    UpdateTime();
    Tasks::Delay(TickPeriod, Weak(this, &SpecialDealViewModel::Tick));
}

void SpecialDealViewModel::UpdateTime()
{
    // Both times are in UTC. A stop at 12:00:00 seen at 11:58:30 gives 90; once the stop has
    // passed the result is negative.
    if (const auto deal = CurrentDeal.Get())
        RemainingTime =
            (deal->UserSpecialDeal()->StopDateTime.Get() - SpecialDealService::GetCurrentTime()).TotalSeconds();
}

// The refusals come before the click is logged, so a refused tap leaves no event. A free deal, or
// any deal for a cheating player, is handed over here; otherwise the store is asked first for the
// product and then for the purchase.
void SpecialDealViewModel::BuyIapPackage()
{
    if (IsPurchasing)
        return;
    const auto deal = CurrentDeal.Get();
    if (!deal) {
        Log::Error("_currentDeal = null");
        return;
    }
    const auto row = deal->SpecialDealInfo;
    const auto record = deal->UserSpecialDeal();
    // The record's own stop time decides, as the popup can still show a deal whose time is up.
    if (record->StopDateTime.Get() < SpecialDealService::GetCurrentTime()) {
        ShowAlert(AlertFactory::Create(
            "Countdown Finished", "This offer is not available now. Check back for more deals later.", false, "Okay"));
        return;
    }
    if (record->BoughtQty >= 1) {
        ShowAlert(AlertFactory::Create("Already Purchased", "You have this package already.", false, "Okay"));
        return;
    }
    const auto player = UserDataService();
    Korrin::Services::StatisticsService::Instance()->LogSpecialDealClickBuy(row->DealName);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogSpecialDealWithLevel("ClickDeal", row->SpecialDealId,
                                                                                      player->UserData()->UserLevel);
    TenjinService::SendEvent("ClickDeal_" + row->Sku, 1);

    if (row->Sku.empty() || player->UserData()->IsCheating) {
        player->UnlockSpecialDealContents(row);
        player->EarnVIP_Pt(row->VipPoint, TransactionPlace::CHEAT);
        OnPurchaseSuccess();
        return;
    }
    const auto store = QoxaIapService::Instance();
    if (!store)
        return OnPurchaseFailed();
    // Set ahead of the fetch, so that a second tap meanwhile returns at the top. From here on,
    // each outcome has to reach OnPurchaseSuccess or OnPurchaseFailed, or the popup stays blocked.
    IsPurchasing = true;
    CanBuyDeal = false;
    // The purchase service delivers the deal, also once this popup has gone.
    store->FetchAdditionProduct(row->Sku,
                                Weak(this,
                                     [this, row] {
                                         QoxaIapService::Instance()->Purchase(
                                             row->Sku, row->DealName,
                                             Weak(this, [this](const StoreProduct&) { OnPurchaseSuccess(); }),
                                             Weak(this, [this](const std::optional<StoreProduct>&,
                                                               PurchaseFailure reason) { OnPurchaseFailed(reason); }));
                                     }),
                                Weak(this, [this] { OnPurchaseFailed(); }));
}

void SpecialDealViewModel::OnPurchaseSuccess()
{
    IsPurchasing = false;
    const auto deal = CurrentDeal.Get();
    if (!deal)
        return;
    const auto row = deal->SpecialDealInfo;
    const auto game = GameController::Instance();
    const auto player = UserDataService();
    if (game && game->ChicChoiceService)
        game->ChicChoiceService->MarkPurchaseChicChoice(row);
    player->AddUserBoughtSpecialDeal(row->SpecialDealId);
    // Counted after the deal is added, so this purchase is included in the reward's test below.
    const auto count = player->GetUserBoughtSpecialDeals().size();
    // Only a paid deal makes a paying customer; a claimed free one does not.
    if (!row->Sku.empty())
        Vessa::CustomerService::CustomerService::SetHasUserPay();
    if (game && game->MainMenu())
        game->MainMenu()->ShowDealCollectorBtn = true;
    // Flipped rather than set, so the value changes with each purchase; assigning true twice would
    // leave it as it was.
    if (game && game->StatusBar())
        game->StatusBar()->UpdateIndicatorPosition = !game->StatusBar()->UpdateIndicatorPosition.Get();
    CanBuyDeal = false;
    if (_isClosed)
        return;
    const auto deals = Deals();
    if (deals && deals->IsShowingPopup) {
        UnlockDealReward = player->GetNextRewardDeal();
        if (const auto reward = UnlockDealReward.Get()) {
            // A purchase that brings the count to 4, 8 or 12 unlocks the reward. At 5 the
            // remainder is 1 and nothing is unlocked, though the collector panel is still queued.
            if (count % 4 == 0) {
                if (game && game->SoundService)
                    game->SoundService->PlaySoundEffect("BlingBling");
                DealRewardThumbnail = reward->IconPath();
                DealRewardTexture = reward->ImagePath();
                player->UnlockRewardDealContents(reward);
            }
            if (game && game->QueuePopupService)
                game->QueuePopupService->EnqueuePopupStateAtFirst(QueuePopupState::DealCollectorPanel);
        }
    }
    CloseCommand.Execute();
}

void SpecialDealViewModel::OnPurchaseFailed(PurchaseFailure reason)
{
    IsPurchasing = false;
    // Gives back the button that BuyIapPackage turned off, unless the record says that the deal is
    // bought.
    if (const auto deal = CurrentDeal.Get())
        CanBuyDeal = deal->UserSpecialDeal()->BoughtQty == 0;
    if (const auto deals = Deals(); deals && deals->IsShowingPopup && !_isClosed)
        ShowAlert(AlertFactory::CreatePurchaseFailedAlert(reason));
}

void SpecialDealViewModel::OnActiveDealsChanged()
{
    const auto deals = Deals();
    if (!deals || (CurrentDeal.Get() && deals->IsActiveDeal(CurrentDeal.Get()->SpecialDealId())))
        return;
    CanBuyDeal = false;
    // The deal on show is no longer in the list, so one running deal is enough to step to, where
    // ShowDeal asks for two. With one deal left the button works here; with none it goes.
    CanPressNext = !IsPurchasing && deals->ActiveDealCount() > 0;
    CanPressPrevious = CanPressNext.Get();
}

void SpecialDealViewModel::ShowDealRewardPanel()
{
    // Queued ahead of closing, so that the panel is already first in line when this popup goes.
    if (const auto game = GameController::Instance(); game && game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupStateAtFirst(QueuePopupState::DealCollectorPanel);
    CloseCommand.Execute();
}

bool SpecialDealViewModel::DoClose()
{
    // Closing can be asked for more than once; the list is tidied and the popup flag dropped on
    // the first call alone.
    if (!_isClosed) {
        _isClosed = true;
        if (const auto deals = Deals()) {
            // A deal bought or run out while the popup was open leaves the running list here.
            deals->UpdateActiveDeals();
            deals->IsShowingPopup = false;
        }
    }
    return BaseViewModel::DoClose();
}

void SpecialDealViewModel::Dispose()
{
    if (_isDisposed)
        return;
    // Stops Tick, and makes a second call return at once, so the opener is told a single time.
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
    // Left to the very end, so that the level-up panel opens after this popup has been disposed
    // of.
    if (const auto game = GameController::Instance(); game && game->StatusBar() && game->IsVIPLevelUp())
        ShowViewModel<VIPLevelUpPanelViewModel>();
}
