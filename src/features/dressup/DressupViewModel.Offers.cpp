/*
 * Handles the offers around items the player can't simply put on: a daily item earned by a video
 * or bought with gems, a contest item freed early for gems, and a locked try-on. The video path
 * parks its cell in AdsManager and ends either in OnUnlockedDailyItem at no price or in
 * BuyVideoAdsItemWithGem. The countdown path shares CurrentCountdownDressupElementViewModel:
 * opening sets it, refreshing reads it, closing clears it.
 */
#include "features/dressup/DressupViewModel.h"

#include "controller/GameController.h"
#include "data/ContestLock.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/store/AdsManager.h"
#include "foundation/sound/SoundService.h"
#include "net/NetworkStatus.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

#include <utility>

// Daily items given by a video, the countdown of an item entered in a contest, and the popup of a locked try-on.

bool DressupViewModel::isSubmittedItem(const IDressupObject& dressupObject)
{
    // Without an unlock record the answer is false, before the kind of object matters.
    const auto data = UserDataService();
    if (!data->HasUserUnlockItem(dressupObject))
        return false;
    // Poses and expressions have no item to carry a used mark, so their own unlock type and id are
    // checked against the contest lock.
    if (IsPoseOrExpression(dressupObject))
        return ContestLock::IsLocked(dressupObject.GetUnlockType(), dressupObject.GetUnlockId());
    // Products and looks count by their item; a contest's prize, a worn record or a test asset is never used.
    if (!dynamic_cast<const DB::Product*>(&dressupObject) && !dynamic_cast<const DB::YouCustomization*>(&dressupObject))
        return false;
    // An item id of 0 or less is not looked up and counts as not used, as does an id with no item
    // behind it.
    const auto item = dressupObject.GetItemId() > 0 ? data->GetItem(dressupObject.GetItemId()) : nullptr;
    return item && item->IsUsedItem();
}

void DressupViewModel::ShowWatchVideoAdsItemPanel(const Ptr<DressupElementViewModel>& cell)
{
    if (!cell)
        return;
    const bool isReady = AdsManager::IsRewardedVideoReady();
    const int level = UserDataService()->UserData()->UserLevel;
    // Sent before the outcome is known, so it counts requests, including those made offline or
    // with no video ready.
    TenjinService::SendEvent(fmt::format("watch_video_ads_item_lv{}", level), 1);
    // The cell waits for the video's reward, or for the gems of the alert below.
    AdsManager::SelectedDressupElementViewModel = cell;
    if (isReady) {
        AdsManager::DisplayRewardedAd(AdsManager::RewardType::UnlockDailyItem, cell);
        return;
    }
    const auto data = UserDataService();
    // The network is tested first, so offline tries don't raise the counter. If the limit were 3
    // and the counter began at 0, three online tries would get the not-ready notice and the fourth
    // the gem offer. The counter is not reset here, so later tries without a ready video go
    // straight to gems.
    if (!Vessa::Net::NetworkStatus::HaveNetwork())
        ShowAlert(AlertFactory::CreateVideoAdsNotInterntAlert());
    else if (data->DailySpecialItemVideoAdsNotAvailableCounter < VideoNotReadyAlertsBeforeGems) {
        ++data->DailySpecialItemVideoAdsNotAvailableCounter;
        ShowAlert(AlertFactory::CreateVideoAdsNotReadyAlert());
    } else {
        const auto game = GameController::Instance();
        // BuyVideoAdsItemWithGem works out the price by the same expression, fallback of 999
        // included. Change both together, or the alert will quote one price and the purchase
        // charge another.
        ShowAlert(AlertFactory::CreateBuyVideoAdsItemWithGemAlert(game ? game->GemsForUnlockingVideoAdsItem : 999),
                  Weak(this, &DressupViewModel::BuyVideoAdsItemWithGem));
    }
}

// Runs when the gem alert is accepted. The cell is fetched before AdsManager forgets it; if it no
// longer exists, OnDesignWithFixedGem gets null and neither buys nor reports.
void DressupViewModel::BuyVideoAdsItemWithGem()
{
    const auto cell = AdsManager::SelectedDressupElementViewModel.Lock();
    AdsManager::ClearSelectedDressupElementViewModel();
    const auto game = GameController::Instance();
    OnDesignWithFixedGem(cell, game ? game->GemsForUnlockingVideoAdsItem : 999);
}

void DressupViewModel::OnDesignWithFixedGem(const Ptr<DressupElementViewModel>& cell, int gems)
{
    if (!cell)
        return;
    cell->OnBuyItem(gems);
    // Sent once OnBuyItem returns, without looking at whether the purchase went through.
    TenjinService::SendEvent(
        fmt::format("claim_video_ads_item_with_gem_lv{}", UserDataService()->UserData()->UserLevel), 1);
}

// Cells are matched by identity, not by item, so another panel's cell for the same item is not
// taken for one in this list. The first two arguments are not used.
void DressupViewModel::OnUnlockedDailyItem(const std::string&, float, const Ptr<DressupElementViewModel>& cell)
{
    Log::Info("DressupViewModel OnV4VCResult devm != null: {}", cell ? "True" : "False");
    // The daily specials panel hears the same video: each pays only for a cell of its own.
    if (!cell || std::ranges::none_of(DressupObjectList, [&](const auto& own) { return own.Lock() == cell; }))
        return;
    // The price is 0 because the video has already paid for the item.
    cell->OnBuyItem(0);
    TenjinService::SendEvent(fmt::format("claim_video_ads_item_lv{}", UserDataService()->UserData()->UserLevel), 1);
}

// Shows the two largest units that matter and drops the rest without rounding: 1 day 3 hours 20
// minutes gives "1d3h", 23 hours 59 minutes gives "23h59m", exactly 60 minutes gives "1h0m", and
// 59 minutes 30 seconds gives "59m30s". Numbers are not padded with zeros.
std::string DressupViewModel::CountdownText(TimeSpan remaining)
{
    if (remaining.TotalDays() >= 1)
        return fmt::format("{}d{}h", remaining.Days(), remaining.Hours());
    if (remaining.TotalMinutes() >= 60)
        return fmt::format("{}h{}m", remaining.Hours(), remaining.Minutes());
    return fmt::format("{}m{}s", remaining.Minutes(), remaining.Seconds());
}

void DressupViewModel::openCountdownTimerPanel(const Ptr<DressupElementViewModel>& cell, Vector3 localPosition,
                                               Vector3 rightArrowPosition, Vector3 leftArrowPosition)
{
    // Kept for RefreshDressupTimer, which takes from it the item the player pays to free.
    CurrentCountdownDressupElementViewModel = cell;
    const auto object = cell ? cell->DressupObject.Get() : nullptr;
    if (!object)
        return;
    const auto unlock = UserDataService()->getUserUnlockItemByUnlockId(UnlockTypeEnum::Item, object->GetItemId());
    const auto contests = GameServices::Contests();
    if (!unlock || !contests)
        return;
    // Worked out once, at opening; nothing in this method makes the text count down.
    RemainingTimeText = CountdownText(contests->DressupObjectTimeRemaining(unlock));
    DressupElementLocalPosition = localPosition;
    ForRightArrowGlobalPosition = rightArrowPosition;
    ForLeftArrowGlobalPosition = leftArrowPosition;
    // Set last, so the text and the positions are already in place when the panel appears.
    ShowCountdownPanel = true;
}

void DressupViewModel::CloseCountdownPanel()
{
    ShowCountdownPanel = false;
    // With the cell gone, a later RefreshDressupTimer returns before any gems are spent.
    CurrentCountdownDressupElementViewModel = nullptr;
}

// Charges gems to end the wait on the cell in the countdown panel. SpendCurrency gets two
// callbacks: the last argument resets the submitted time on the unlock record, while the longer
// one updates the screen and stops at once if the payment failed.
void DressupViewModel::RefreshDressupTimer()
{
    const auto cell = CurrentCountdownDressupElementViewModel.Get();
    const auto object = cell ? cell->DressupObject.Get() : nullptr;
    const auto game = GameController::Instance();
    if (!object || !game)
        return;
    // Poses and expressions are looked up under item 0, as they have no item: they are never barred that way.
    const bool isLook = IsPoseOrExpression(*object);
    const auto unlock = UserDataService()->getUserUnlockItemByUnlockId(
        isLook ? object->GetUnlockType() : UnlockTypeEnum::Item, object->GetItemId());
    if (!unlock)
        return;
    // The record and the cell are captured by value, so the callback works on what was paid for
    // even if the countdown panel has since moved to another cell.
    game->SpendCurrency(CurrencyType::CURRENCY_GEM, RefreshUsedItemGems,
                        Weak(this,
                             [this, unlock, cell](bool success) {
                                 if (!success)
                                     return;
                                 // Asked for again instead of captured, and tested again, as the
                                 // callback need not run while the pointer above is still good.
                                 const auto game = GameController::Instance();
                                 if (game && game->SoundService)
                                     game->SoundService->PlaySoundEffect("Order");
                                 // The cell shows its freed item a moment later, as the list's cells do after a sort.
                                 if (Rig)
                                     Rig->CallLater(0.01f, Weak(&*cell, [cell = &*cell] { cell->Refresh(); }));
                                 else
                                     cell->Refresh();
                                 if (game && game->ContestRequirementService)
                                     game->ContestRequirementService->OnStaffDressupChanged();
                                 CloseCountdownPanel();
                                 if (game && game->MainMenu())
                                     game->MainMenu()->TryShowSpendGemRewardTicketViewModel();
                             }),
                        TransactionPlace::REFRESH_USED_ITEM, false, "", [unlock] { unlock->ResetSubmitedGameTime(); });
}

// Acts on the object kept for the locked-item popup; with none kept it does nothing.
void DressupViewModel::UnlockOrDesign()
{
    const auto object = LockedItemDressupObject.Get();
    if (!object)
        return;
    Log::Info(" unlock or design?? ");
    Log::Info("Product ID: {}", object->GetProductId());
    // The object itself is designed: the cell that showed it may have been recycled since.
    const auto product = object.As<DB::Product>();
    // For a product unlocked at level 10, a player at level 10 goes to Design and one at level 9
    // to UnlockOrBuy. An object that is not a product, such as a pose, goes to UnlockOrBuy at any
    // level.
    if (product && UserDataService()->UserData()->UserLevel >= object->GetUnlockLevel())
        Design(product, {}, TransactionPlace::DESIGN, 0);
    else
        UnlockOrBuy(object, {}, TransactionPlace::DRESSUP, 0);
}
