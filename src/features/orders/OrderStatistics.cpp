/*
 * Reports what happens to orders, designs and slots to the analytics services. Payments for a
 * product go through LogPayment, whose returned item decides whether the follow-up events are sent
 * and supplies their category. Slot purchases, discards and speed-ups need no item and are
 * reported without that check.
 */
#include "features/orders/OrderStatistics.h"

#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"

using namespace Korrin::Services;

namespace OrderStatistics {

namespace {

constexpr int FirstDressItemId = 801;

TransactionType TypeOfPayment(Price price)
{
    return price.IsGems ? TransactionType::gems_out : TransactionType::coins_out;
}

/// With the player's level.
void GameAction(const std::string& action)
{
    QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent(action,
                                                               UserDataService::Instance()->UserData()->UserLevel);
}

/// Without blanks, for the names of events.
std::string CategoryName(int categoryId)
{
    // An unknown category gives an empty name, so an event built from it ends at its prefix, such
    // as "Rush_".
    const auto category = UserDataService::Instance()->GetCategory(categoryId);
    std::string name = category ? category->DisplayName : "";
    // Taken as unsigned char because std::isspace is undefined for negative values. "Evening Wear"
    // becomes "EveningWear".
    std::erase_if(name, [](unsigned char character) { return std::isspace(character); });
    return name;
}

/// Gives the product's item; without one nothing is logged.
Ptr<DB::Item> LogPayment(const DB::Product& product, Price price, TransactionSubType subType,
                         const std::string& location)
{
    const auto item = product.Item();
    if (item) {
        // The sub-sub-type depends on the item's category, which is why a product without an item
        // cannot be logged here.
        StatisticsService::Instance()->LogTransaction(
            TypeOfPayment(price), subType, StatisticsService::GetTransactionSubSubTypeByCategory(item->CategoryId),
            price.Amount, product.ProductId, product.Name, 0, location);
    }
    return item;
}

}

void Ordered(const DB::Product& product, Price price)
{
    // The location argument carries the product's unlock level as text, so level 12 is logged as
    // "12".
    LogPayment(product, price, TransactionSubType::order, std::to_string(product.UnlockLevel));
}

void Designed(const DB::Product& product, Price price)
{
    const auto item = LogPayment(product, price, TransactionSubType::design, "order");
    if (!item)
        return;
    QoxaGoogleAnalyticsService::Instance()->LogEvent("Unlock", "DesignProduct", product.Name);
    GameController::SendUIUnlockStatistics(TransactionPlace::ORDER, CategoryName(item->CategoryId), price.IsGems);
    // Counts only when coins paid for this one item; the same design bought with gems is left out.
    if (!price.IsGems && item->ItemId == FirstDressItemId)
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("DesignFirstDress");
}

void UnlockedEarly(const DB::Product& product, int gems)
{
    // The true marks the price as gems, so TypeOfPayment files it under gems_out.
    const auto item = LogPayment(product, {gems, true}, TransactionSubType::unlock_product, "");
    if (!item)
        return;
    const std::string category = CategoryName(item->CategoryId);
    QoxaGoogleAnalyticsService::Instance()->LogEvent("UnlockEarly", "Product", product.Name);
    TenjinService::SendEvent("EarlyUnlock_Product_gem_" + category, product.ProductId);
    GameController::SendUIEarlyUnlockStatistics(TransactionPlace::ORDER, category, true);
}

void BoughtSlot(Price price)
{
    // A slot belongs to no product, so the transaction carries just the amount and no category.
    StatisticsService::Instance()->LogTransaction(TypeOfPayment(price), TransactionSubType::slot,
                                                  TransactionSubSubType::none, price.Amount);
    TenjinService::SendEvent(price.IsGems ? "Buy_Slot_gem" : "Buy_Slot_cash");
}

void Rushed(const DB::Product& product, int gems, float secondsLeft)
{
    // The time that was still left goes into the location argument as text. Without an item
    // neither event below is sent.
    if (const auto item =
            LogPayment(product, {gems, true}, TransactionSubType::rush_slot, Value(secondsLeft).ToString())) {
        GameAction("Rush");
        TenjinService::SendEvent("Rush_" + CategoryName(item->CategoryId), product.ProductId);
    }
}

void Discarded(const DB::Product& product)
{
    GameAction("Discard");
    // The category comes from the product itself, so a discard is reported even when the product
    // has no item.
    TenjinService::SendEvent("Discard_" + CategoryName(product.CategoryId), product.ProductId);
}

void AskedToSpeedUp()
{
    GameAction("LevelSpeedupSlotsTry");
}

void SpedUpByVideo()
{
    GameAction("LevelSpeedupSlots");
    TenjinService::SendEvent("LevelSpeedupSlots_video");
}

}
