/*
 * Prices what the dress-up screen sells, takes the coins or gems, and follows a purchase until the
 * figure wears the item. Design pays for a product's design and UnlockOrBuy for an unlock; both
 * hand SpendCurrency a callback for the result and a last step that grants the goods. A success is
 * booked in the statistics, told to quests and events where it counts as a design, and shown in
 * the unlocked popup, which leads on to AfterUnlockPopup. While the manager's PendingQuestComplete
 * is set, the path stops before that popup.
 */
#include "features/dressup/DressupViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserData.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/DressupStatistics.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace {

/// What designing costs, as `Design` charges it.
UserDataService::Price DesignPrice(const DB::Product& product, int fixedGemPrice)
{
    const auto data = UserDataService::Instance();
    // A fixed price makes this a gem charge even for a product priced in coins. With a
    // GemDesignCost of 0 and a DesignCost of 500, a fixedGemPrice of 20 gives 20 gems, while 0
    // starts from 500 coins.
    const bool isGem = fixedGemPrice >= 1 || product.GemDesignCost > 0;
    int cost = data->getDesignCost(data->CurrentVipLevel(), isGem ? product.GemDesignCost : product.DesignCost,
                                   product.DiscountVideo);
    // The daily special works on the cost that getDesignCost has already returned, so it has to
    // follow that call.
    if (data->IsDailyOnSaleItem(product))
        cost = data->GetDailySpecialCost(product, cost);
    // Last, because a fixed price replaces whatever was worked out above, discounts included.
    if (fixedGemPrice > 0)
        cost = fixedGemPrice;
    return {cost, isGem};
}

/// What having the object costs here: its design for a product the player may design, else its unlock; with the
/// discounts that the purchase gives.
UserDataService::Price PriceOf(const Ptr<IDressupObject>& object)
{
    // The cast gives null for an object that is not a product, which then takes the unlock price
    // below, as does a product above the player's level. At level 5 a product with unlock level 5
    // gets its design price, one with level 6 its unlock cost.
    const auto product = object.As<DB::Product>();
    if (product && UserDataService::Instance()->UserData()->UserLevel >= object->GetUnlockLevel())
        return DesignPrice(*product, 0);
    const auto data = UserDataService::Instance();
    // The same two steps as in UnlockOrBuy, so that the locked popup names the amount charged
    // there when no fixed price is given.
    auto price = data->GetUnlockItemCost(object);
    if (data->IsDailyOnSaleItem(*object))
        price.Amount = data->GetDailySpecialCost(*object, price.Amount);
    return price;
}

}

// Fills in the name, price, icon and picture before raising the flag, so that the popup opens on
// this object's data. Nothing is charged here, and LockedItemDressupObject is left as it is.
void DressupViewModel::ShowItemLocked(const Ptr<IDressupObject>& object)
{
    const UserDataService::Price price = PriceOf(object);
    LockedItemName = object->GetName();
    LockedItemPrice = std::to_string(price.Amount);
    LockedItemPriceIcon = price.IsGemItem ? "gem" : "coin";
    LockedItemThumbnail = ::UserDataService::GetDressupObjectThumbnail(object, true);
    ShowItemLockedPopup = true;
}

// Charges for a design and, once paid, goes on through OnDesignSuccess. A missing product or game
// controller answers false at once, so that the caller is not left waiting. Unlike UnlockOrBuy it
// makes no check of the balance here; a refusal arrives through the callback.
void DressupViewModel::Design(const Ptr<DB::Product>& product, std::function<void(bool)> callback,
                              TransactionPlace place, int fixedGemPrice)
{
    const auto game = GameController::Instance();
    if (!product || !game) {
        if (callback)
            callback(false);
        return;
    }
    const auto data = UserDataService();
    const UserDataService::Price price = DesignPrice(*product, fixedGemPrice);
    // The daily places are for the spending alone: the statistics below keep the caller's place. A
    // product both on sale and new today counts as a discount.
    TransactionPlace spendPlace = place;
    if (data->IsDailyOnSaleItem(*product))
        spendPlace = TransactionPlace::DAILY_DISCOUNT;
    else if (data->IsDailyItemForToday(*product))
        spendPlace = TransactionPlace::DAILY_NEW_ITEM;
    // Closed before the payment starts, so it is down whatever the outcome.
    ShowItemLockedPopup = false;
    const auto item = data->GetItem(product->ItemId);
    game->SpendCurrency(price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN, price.Amount,
                        Keep(this,
                             [this, product, callback, place, price](bool success) {
                                 if (success) {
                                     // Runs before the caller's callback, so a caller told true
                                     // finds the unlocked popup already asked for, unless a
                                     // pending quest completion stopped it.
                                     OnDesignSuccess(product);
                                     // Uses the price captured before the payment, so that the
                                     // record matches the charge even if the daily offers have
                                     // changed meanwhile.
                                     DressupStatistics::Designed(*product, price.Amount, price.IsGemItem, place,
                                                                 _contest, DressupMode == DressupModeEnum::Contest);
                                 }
                                 if (callback)
                                     callback(success);
                             }),
                        spendPlace, false, fmt::format("brand_{}", item ? item->BrandId : 0),
                        [product] { UserDataService()->DesignProduct(product); });
}

void DressupViewModel::OnDesignSuccess(const Ptr<DB::Product>& product)
{
    const auto game = GameController::Instance();
    if (game->QuestService())
        game->QuestService()->DesignProduct(product);
    if (const auto events = EventController::Instance())
        events->DesignProduct(product);
    // The quests and events above have counted the design by now; the cell, the popup and the
    // wearing are what is skipped.
    if (_dressupManager && _dressupManager->PendingQuestComplete)
        return;
    // The product's cell drops its buttons; the offer of the cell selected is left as it is.
    if (const auto cell = getDressupElementViewModel(*product)) {
        cell->ShowUnlockButton = false;
        cell->ShowVideoUnlockButton = false;
        RefreshCellSoon(cell);
    }
    // ContestSnapshot shows the locked popup instead of taking a picture while this is set, so a
    // finished design has to clear it.
    LockedItemDressupObject = nullptr;
    // Once the player has seen what she made, she wears it for real; what she tried on stays on the figure meanwhile.
    const auto wear =
        Weak(this, [this, product, paidInGems = product->GemDesignCost > 0] { AfterUnlockPopup(product, paidInGems); });
    // AfterUnlockPopup lowers this flag again. Without a main menu view model no popup is shown,
    // and the wearing step runs at once.
    if (game->MainMenuViewModel) {
        ShowingUnlockDressupItemPopup = true;
        game->ShowUnlockDressupItemPopup(product, wear);
    } else {
        wear();
    }
}

// Buys an unlock: settles the price, decides how to book it, checks the balance, then spends. The
// order of pricing counts, as a fixed gem price overrides both amount and currency. A cost of 100
// coins, cut to 80 by the daily special, becomes 15 gems with a fixedGemPrice of 15.
void DressupViewModel::UnlockOrBuy(const Ptr<IDressupObject>& dressupObject, std::function<void(bool)> callback,
                                   TransactionPlace place, int fixedGemPrice)
{
    const auto game = GameController::Instance();
    if (!dressupObject || !game)
        return;
    const auto data = UserDataService();
    auto price = data->GetUnlockItemCost(dressupObject);
    const auto item = data->GetItem(dressupObject->GetItemId());
    // Starts as the caller's place, which an object outside the daily offers keeps; isDaily tells
    // the two cases apart further down.
    TransactionPlace dailyPlace = place;
    bool isDaily = true;
    if (data->IsDailyOnSaleItem(*dressupObject)) {
        price.Amount = data->GetDailySpecialCost(*dressupObject, price.Amount);
        dailyPlace = TransactionPlace::DAILY_DISCOUNT;
    } else if (data->IsDailyItemForToday(*dressupObject)) {
        dailyPlace = TransactionPlace::DAILY_NEW_ITEM;
    } else {
        isDaily = false;
    }
    if (fixedGemPrice >= 1)
        price = {fixedGemPrice, true};

    // Asked before spending, so that a short balance opens the purchase panel for the currency and
    // amount needed.
    const bool canPay = price.IsGemItem ? data->CanSpendGem(price.Amount) : data->CanSpendCoin(price.Amount);
    if (!canPay) {
        if (_dressupManager && _dressupManager->PendingQuestComplete)
            return;
        game->ShowIapPanel(price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN, price.Amount);
        return;
    }

    // Early means paid in gems below the unlock level; a coin purchase does not count. At level 3,
    // an object of unlock level 7 bought with gems is early; at level 7 it is an ordinary gem
    // purchase.
    const bool isEarly = price.IsGemItem && data->UserData()->UserLevel < dressupObject->GetUnlockLevel();
    // Survives unchanged in two cases, both without a catalogue item: a coin purchase, and a gem
    // purchase of a daily offer. A pose without an item that is unlocked early is booked as
    // CHALLENGE_POSE in a contest and as DRESSUP elsewhere.
    TransactionPlace spendPlace = dailyPlace;
    if (isEarly)
        spendPlace = item ? (dressupObject->IsProduct() ? TransactionPlace::EARLY_UNLOCK_PRODUCT
                                                        : TransactionPlace::EARLY_UNLOCK_LOOK)
                          : (DressupMode == DressupModeEnum::Contest && dressupObject.Is<DB::Pose>()
                                 ? TransactionPlace::CHALLENGE_POSE
                                 : TransactionPlace::DRESSUP);
    else if (price.IsGemItem)
        // A gem purchase is booked for the dress-up screen, whatever asked for it; a catalogue item by its kind.
        spendPlace = !item                                       ? (isDaily ? dailyPlace : TransactionPlace::DRESSUP)
                     : dressupObject.Is<DB::ContestRewardItem>() ? TransactionPlace::BUY_CONTEST_ITEM
                                                                 : TransactionPlace::LOOK_ITEM;
    else if (item)
        spendPlace = TransactionPlace::LOOK_ITEM;
    const std::string meta = fmt::format("brand_{}", item ? item->BrandId : 0);
    const auto purchase = isEarly           ? DressupStatistics::Purchase::EarlyUnlock
                          : price.IsGemItem ? DressupStatistics::Purchase::Gems
                                            : DressupStatistics::Purchase::Coins;
    // Differs from spendPlace on purpose of reporting: a daily offer bought with gems counts as
    // DRESSUP here, and a coin purchase keeps the caller's place.
    const TransactionPlace statisticsPlace = isEarly ? spendPlace : price.IsGemItem ? TransactionPlace::DRESSUP : place;
    game->SpendCurrency(price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN, price.Amount,
                        Keep(this,
                             [this, dressupObject, callback, isEarly, purchase, statisticsPlace, price](bool success) {
                                 // A product unlocked before its level counts as designed, for the quests and the
                                 // events alike.
                                 if (success && isEarly)
                                     if (const auto product = dressupObject.As<DB::Product>()) {
                                         if (const auto game = GameController::Instance(); game && game->QuestService())
                                             game->QuestService()->DesignProduct(product, false);
                                         if (const auto events = EventController::Instance())
                                             events->DesignProduct(product);
                                     }
                                 if (success) {
                                     DressupStatistics::Bought(*dressupObject, purchase, price.Amount, statisticsPlace,
                                                               _contest, DressupMode == DressupModeEnum::Contest);
                                 }
                                 // A refused early unlock tells its caller alone: the locked popup stays up.
                                 if (isEarly && success)
                                     OnUnlockOrBuyFinish(dressupObject, success, true);
                                 if (callback)
                                     callback(success);
                                 // An ordinary purchase answers its caller first and then closes
                                 // the locked popup, also when refused; a successful early unlock
                                 // has done so in the opposite order above.
                                 if (!isEarly)
                                     OnUnlockOrBuyFinish(dressupObject, success, price.IsGemItem);
                             }),
                        spendPlace, false, meta,
                        [dressupObject] { UserDataService()->AddUserUnlockItem(*dressupObject); });
}

// Follows an answered unlock payment, much as OnDesignSuccess follows a design. The locked popup
// closes on failure too.
void DressupViewModel::OnUnlockOrBuyFinish(const Ptr<IDressupObject>& dressupObject, bool success, bool paidInGems)
{
    ShowItemLockedPopup = false;
    // Also with the screen closed, as the daily specials' panel buys: the unlocked popup tells what was had.
    if (!success || (_dressupManager && _dressupManager->PendingQuestComplete))
        return;
    // What was tried on is now the player's: the figure goes on wearing it while the popup says so, and it is put on
    // for real, the quests hearing of it, once the popup has closed.
    RefreshAfterBuyOrUnlocked(*dressupObject);
    LockedItemDressupObject = nullptr;
    const auto wear = Weak(this, [this, dressupObject, paidInGems] { AfterUnlockPopup(dressupObject, paidInGems); });
    const auto game = GameController::Instance();
    if (game && game->MainMenuViewModel) {
        ShowingUnlockDressupItemPopup = true;
        game->ShowUnlockDressupItemPopup(dressupObject, wear);
    } else {
        wear();
    }
}

// Runs after the unlocked popup, or at once when none could be shown. It lets waiting popups
// through, ends the try-on and then puts the object on.
void DressupViewModel::AfterUnlockPopup(const Ptr<IDressupObject>& dressupObject, bool paidInGems)
{
    ShowingUnlockDressupItemPopup = false;
    // Popups that waited, such as a finished quest's, come now; in the first launch only once the back button has
    // been met, so that the first steps are not broken into.
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    if (game && (!menu || !menu->isFirstLaunch || itemNotselectedAlertShown)) {
        // The ticket is tried for gem payments alone, and when it shows, the queued popups are not
        // started here.
        const bool ticketShown = paidInGems && menu && menu->TryShowSpendGemRewardTicketViewModel();
        if (!ticketShown && game->QueuePopupService && game->QueuePopupService->QueueCount() > 0) {
            Log::Info("queue count > 0 ");
            if (const auto states = Korrin::Services::StateService::Instance())
                states->GoToPopupState();
        }
    }
    if (IsPreviewing(*dressupObject))
        CancelPreview(false);
    // Selected after the try-on has been cancelled, and only if not yet worn, so that an object
    // already on the figure is not selected again.
    if (_dressupManager && !_dressupManager->IsWearing(*dressupObject))
        OnSelected(dressupObject);
}
