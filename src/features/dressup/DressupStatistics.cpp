/*
 * Reports purchases and designs to the statistics, analytics and attribution services. Bought and
 * Designed look up the item, build a label from its category and send their events. Both end in
 * UnlockStatistics, which books the unlock for the screen and, on a contest visit, once more for
 * the contest. No result comes back to the caller.
 */
#include "features/dressup/DressupStatistics.h"

#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "player/UserDataService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/TransactionTypes.h"

using namespace Korrin::Services;

namespace DressupStatistics {

namespace {

std::string CategoryLabel(int categoryId)
{
    const auto category = UserDataService::Instance()->GetCategory(categoryId);
    // A category without a record gives an empty label, and the event name then ends with its
    // prefix.
    std::string name = category ? category->DisplayName : "";
    // The label becomes the end of an event name, so spaces go: "Long Hair" gives "LongHair". The
    // character is taken as unsigned because isspace is undefined for negative values.
    std::erase_if(name, [](unsigned char character) { return std::isspace(character); });
    return name;
}

void UnlockStatistics(Purchase purchase, TransactionPlace place, const std::string& label, bool isGem,
                      const Ptr<DB::Contest>& contest, bool inContest)
{
    const bool early = purchase == Purchase::EarlyUnlock;
    // On a contest visit the caller's place is replaced, even when no contest is given.
    const TransactionPlace where = inContest ? TransactionPlace::CHALLENGE : place;
    if (early)
        GameController::SendUIEarlyUnlockStatistics(where, label, true);
    else
        GameController::SendUIUnlockStatistics(where, label, isGem);
    // The second booking needs the contest's type and id, so the flag alone is not enough.
    if (!inContest || !contest)
        return;
    if (early)
        GameController::SendContestEarlyUnlockStatistics(contest->ContestType, contest->ContestId, label, true);
    else
        GameController::SendContestUnlockStatistics(contest->ContestType, contest->ContestId, label, isGem);
}

}

void Bought(const IDressupObject& object, Purchase purchase, int cost, TransactionPlace place,
            const Ptr<DB::Contest>& contest, bool inContest)
{
    const auto data = UserDataService::Instance();
    // An early unlock is paid in gems too, so everything but Coins counts as gems.
    const bool isGem = purchase != Purchase::Coins;
    const auto item = data->GetItem(object.GetItemId());
    if (!item) {
        // Poses and expressions have no item: they book their event and their statistics alone.
        const UnlockTypeEnum type = object.GetUnlockType();
        // Any other type without an item books nothing at all.
        if (type != UnlockTypeEnum::Pose && type != UnlockTypeEnum::Expression)
            return;
        const std::string label = type == UnlockTypeEnum::Pose ? "poses" : "expression";
        const std::string prefix = purchase == Purchase::Coins  ? "Buy_Look_cash_"
                                   : purchase == Purchase::Gems ? "Buy_Look_gem_"
                                                                : "EarlyUnlock_Look_gem_";
        // With no item to name, the unlock id is sent; a pose bought with coins is sent as
        // "Buy_Look_cash_poses".
        TenjinService::SendEvent(prefix + label, object.GetUnlockId());
        return UnlockStatistics(purchase, place, label, isGem, contest, inContest);
    }
    const std::string label = CategoryLabel(item->CategoryId);
    const bool isContestItem = dynamic_cast<const DB::ContestRewardItem*>(&object) != nullptr;
    const auto subSubType = StatisticsService::GetTransactionSubSubTypeByCategory(item->CategoryId);
    const auto statistics = StatisticsService::Instance();
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    // The early unlock of a product comes first, as it books the product's own id and name. The
    // next branch takes the other early unlocks and books the item's, and the last one takes plain
    // purchases with coins or gems.
    if (purchase == Purchase::EarlyUnlock && object.IsProduct()) {
        statistics->LogTransaction(TransactionType::gems_out, TransactionSubType::unlock_product, subSubType, cost,
                                   object.GetProductId(), object.GetName(), 0, "");
        analytics->LogEvent("UnlockEarly", "Product", Value::From(object.GetName()));
        TenjinService::SendEvent("EarlyUnlock_Product_gem_" + label, object.GetProductId());
    } else if (purchase == Purchase::EarlyUnlock) {
        statistics->LogTransaction(TransactionType::gems_out, TransactionSubType::unlock_look, subSubType, cost,
                                   item->ItemId, item->ItemName, 0, "");
        analytics->LogEvent("UnlockEarly", "Look", Value::From(object.GetName()));
        TenjinService::SendEvent("EarlyUnlock_Look_gem_" + label, item->ItemId);
    } else {
        statistics->LogTransaction(isGem ? TransactionType::gems_out : TransactionType::coins_out,
                                   TransactionSubType::look_item, subSubType, cost, item->ItemId, item->ItemName, 0,
                                   "");
        // Only a contest prize paid in gems is logged as "BuyContestItem"; one paid in coins is
        // logged as "BuyLook".
        analytics->LogEvent("Unlock", isGem && isContestItem ? "BuyContestItem" : "BuyLook",
                            Value::From(object.GetName()));
        // Here the prize keeps its own prefix in both currencies: with the label "Shoes" and coins
        // the event is "Buy_ContestItem_cash_Shoes".
        const std::string prefix = isContestItem ? (isGem ? "Buy_ContestItem_gem_" : "Buy_ContestItem_cash_")
                                                 : (isGem ? "Buy_Look_gem_" : "Buy_Look_cash_");
        TenjinService::SendEvent(prefix + label, isContestItem ? object.GetItemId() : item->ItemId);
    }
    UnlockStatistics(purchase, place, label, isGem, contest, inContest);
}

void Designed(const DB::Product& product, int cost, bool isGem, TransactionPlace place, const Ptr<DB::Contest>& contest,
              bool inContest)
{
    // The item is needed for its category, which gives the label and the transaction's last type;
    // without it nothing is booked, not even the unlock.
    const auto item = UserDataService::Instance()->GetItem(product.ItemId);
    if (!item)
        return;
    const std::string label = CategoryLabel(item->CategoryId);
    StatisticsService::Instance()->LogTransaction(
        isGem ? TransactionType::gems_out : TransactionType::coins_out, TransactionSubType::design,
        StatisticsService::GetTransactionSubSubTypeByCategory(item->CategoryId), cost, product.ProductId, product.Name,
        0, "dressup");
    QoxaGoogleAnalyticsService::Instance()->LogEvent("Unlock", "DesignProduct", Value::From(product.Name));
    TenjinService::SendEvent((isGem ? "Buy_Product_gem_" : "Buy_Product_cash_") + label, product.ProductId);
    // Coins stands here only for "not an early unlock"; the currency is told by isGem, so a design
    // paid in gems is still booked as gems.
    UnlockStatistics(Purchase::Coins, place, label, isGem, contest, inContest);
}

}
