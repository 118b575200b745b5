/*
 * Records what the player has unlocked and answers, from those records, whether an element is
 * owned, locked or designed, and what unlocking it costs. The rows are read once into a cached map
 * keyed by type name and id, and the ownership checks here end in a look-up in that map. Adding
 * and removing change the saved row and the map together, so the two must stay in step. The lock
 * and price checks add the player's level and VIP level, and the quest and mystery services, which
 * may be absent.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/Furniture.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/MetaCategory.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "player/GameServices.h"
#include "runtime/time/Clock.h"
#include "services/analytics/UserStatLogger.h"
#include "world/IDecorationElement.h"

namespace {

// Loading, look-up, adding and removing all build their keys here, so a change of format reaches
// them together. Type name "x" with id 7 gives "x_7".
std::string UnlockKey(std::string_view typeName, int unlockId)
{
    return fmt::format("{0}_{1}", typeName, unlockId);
}

/// A stamp that was never set, or that lies ahead since the device's clock was changed, becomes `now`.
bool MendStamp(DistinctProperty<DateTime>& stamp, DateTime now)
{
    if (stamp.Get() != DateTime::MinValue() && stamp.Get() <= now)
        return false;
    stamp = now;
    return true;
}

bool MendStamps(const Ptr<DB::UserUnlockItem>& unlock)
{
    const DateTime now = Clock::UtcNow();
    // Kept in a variable of its own because || stops at the first true operand: both stamps must
    // be mended, whichever of them needed it.
    const bool mendedDressup = MendStamp(unlock->DressupLastUpdateGameTime, now);
    return MendStamp(unlock->OrderDecorateLastUpdateGameTime, now) || mendedDressup;
}

bool IsQuestDone(int questId)
{
    const auto quests = GameServices::Quests();
    // Without a quest service, or for a quest it does not find, the quest counts as not done.
    const auto quest = quests ? quests->GetQuest(questId) : nullptr;
    return quest && (quest->IsFinished() || quest->IsRewarded());
}

/// The gems for skipping the levels that the player lacks.
int LevelGapCost(int unlockLevel, int level)
{
    // Each missing level costs 200/60 gems, computed in float so that the fraction survives until
    // the rounding: 3 levels give 10, 2 levels give 6.67 and so 7. A level already reached costs
    // 0.
    return RoundUp(static_cast<float>(std::max(0, unlockLevel - level)) * 200 / 60);
}

constexpr int EarlyDressupFee = 15;
constexpr int EarlyDecorationFee = 20;

UserDataService::Price GemsOrCoins(int gems, int coins)
{
    // A positive gem price wins over the coin price; with 0 gems and 500 coins the price is 500
    // coins.
    return {gems > 0 ? gems : coins, gems > 0};
}

UserDataService::Price PriceAtLevel(const auto& element, int level)
{
    if (level >= element.UnlockLevel)
        return GemsOrCoins(element.GemCost, element.CoinCost);
    // Below the unlock level the price is always in gems, and the coin cost plays no part. Unlock
    // level 10, player level 7 and a gem cost of 5 give 10 + 5 + 15 = 30 gems.
    return {LevelGapCost(element.UnlockLevel, level) + element.GemCost + EarlyDressupFee, true};
}

}

const OrderedMap<std::string, Ptr<DB::UserUnlockItem>>& UserDataService::UserUnlockItemDict()
{
    return _state->Once(_state->Unlocks, [&] {
        const auto rows = Table<DB::UserUnlockItem>().ToList();
        // The filter's predicate has a side effect: it mends the stamps of each row in passing and
        // keeps the rows it changed, so only those are written back.
        if (const auto mended = Filter(rows, MendStamps); !mended.empty()) {
            const auto source = _state->SourceOf<DB::UserUnlockItem>();
            // Captured by value, so that the closure stays valid even if a connection keeps it to
            // run later.
            source->RunInTransaction([source, mended] {
                for (const auto& unlock : mended)
                    source->Update(*unlock);
            });
        }
        RowsByText<DB::UserUnlockItem> unlocks;
        for (const auto& unlock : rows)
            unlocks.try_emplace(UnlockKey(unlock->UnlockType.Get(), unlock->UnlockId), unlock);
        return unlocks;
    });
}

Ptr<DB::UserUnlockItem> UserDataService::getUserUnlockItemByUnlockId(UnlockTypeEnum type, int unlockId)
{
    return type == UnlockTypeEnum::NotSpecified
               ? nullptr
               : UserUnlockItemDict().ValueOr(UnlockKey(UnlockTypeName(type), unlockId));
}

Ptr<DB::UserUnlockItem> UserDataService::getUserUnlockItemByUnlockId(const IUnlockableElement& element)
{
    return getUserUnlockItemByUnlockId(element.GetUnlockType(), element.GetUnlockId());
}

bool UserDataService::HasUserUnlockItem(UnlockTypeEnum type, int unlockId)
{
    return getUserUnlockItemByUnlockId(type, unlockId) != nullptr;
}

bool UserDataService::HasUserUnlockItem(const IUnlockableElement& element)
{
    return getUserUnlockItemByUnlockId(element) != nullptr;
}

bool UserDataService::AddUserUnlockItem(UnlockTypeEnum type, int unlockId)
{
    const std::string typeName = UnlockTypeName(type);
    // The row stores the type as text, so a type is accepted only if its name converts back to a
    // real one.
    if (UnlockTypeOf(typeName) == UnlockTypeEnum::NotSpecified)
        return false;
    // True means that the player has the element, not that it is new. This look-up also builds the
    // map before the direct Add below; built after Create, it would already hold the new row.
    if (HasUserUnlockItem(type, unlockId))
        return true;
    const auto unlock = New<DB::UserUnlockItem>();
    unlock->UnlockType = typeName;
    unlock->UnlockId = unlockId;
    // A stamp still unset gets the current time before the row is first written, so the next load
    // need not mend it.
    MendStamps(unlock);
    unlock->Create();
    _state->Unlocks.Value.Add(UnlockKey(typeName, unlockId), unlock);
    return true;
}

bool UserDataService::AddUserUnlockItem(const IUnlockableElement& element)
{
    return AddUserUnlockItem(element.GetUnlockType(), element.GetUnlockId());
}

void UserDataService::RemoveUserUnlockedItem(UnlockTypeEnum type, int unlockId)
{
    if (const auto unlock = getUserUnlockItemByUnlockId(type, unlockId)) {
        unlock->Remove();
        _state->Unlocks.Value.erase(UnlockKey(UnlockTypeName(type), unlockId));
    }
}

bool UserDataService::HasUnlockedItemInCategory(int categoryId, bool ignoreNuxItem)
{
    if (const Ptr<DB::Category> category = GetCategory(categoryId);
        category && category->MetaCategoryId == DB::MetaCategory::DisplayId)
        return false;
    return std::ranges::any_of(UserUnlockItemDict() | std::views::values, [&](const auto& unlock) {
        const Ptr<DB::Item> item =
            UnlockTypeOf(unlock->UnlockType.Get()) == UnlockTypeEnum::Item ? GetItem(unlock->UnlockId) : nullptr;
        if (!item || item->CategoryId != categoryId)
            return false;
        const auto product = GetProductByItemId(item->ItemId);
        // When early items are ignored, an item counts only if it has a product that is neither
        // marked as one nor tied to a daily date. Otherwise any unlocked item of the category
        // counts, even one without a product.
        return !ignoreNuxItem ||
               (product && !product->IsNUXEarlyItem && product->DailyLimitedDate == DateTime::MinValue());
    });
}

bool UserDataService::HasUnlockedFurnitureInCategory(int furnitureTypeId)
{
    return furnitureTypeId != 0 && std::ranges::any_of(FurnitureList(), [&](const Ptr<DB::Furniture>& furniture) {
               return furniture->FurnitureTypeId == furnitureTypeId && HasUserUnlockItem(*furniture);
           });
}

bool UserDataService::IsLocked(const IDressupObject& object)
{
    if (HasUserUnlockItem(object))
        return false;
    // An unlock quest settles the answer alone: once it is done, the mystery, event, level and VIP
    // checks below are not reached.
    if (object.GetUnlockQuestId() >= 1)
        return !IsQuestDone(object.GetUnlockQuestId());

    const auto mystery = GameServices::Mystery();
    if (mystery && (mystery->IsRewardItem(UnlockTypeEnum::Item, object.GetItemId()) ||
                    mystery->IsMysteryContentItem(object.GetItemId())))
        return true;
    const auto quests = GameServices::Quests();
    // An event item stays locked while there is no quest service to ask.
    if (object.GetQuestEventId() > 0 && !(quests && quests->IsQuestEventAvaliable(object.GetQuestEventId())))
        return true;
    return UserData()->UserLevel < object.GetUnlockLevel() ||
           (object.GetMinVipLevel() >= 1 && CurrentVipLevel() < object.GetMinVipLevel());
}

bool UserDataService::HasUserDesignedProduct(int productId)
{
    const auto product = GetProduct(productId);
    return product && (HasUserUnlockItem(*product) || HasStockedBefore(productId));
}

void UserDataService::DesignProduct(const Ptr<DB::Product>& product)
{
    AddUserUnlockItem(*product);
    // Unlocking twice changes nothing, but this counter rises with each call.
    UserStatLogger()->TotalItemsDesigned += 1;
}

UserDataService::Price UserDataService::GetUnlockItemCost(const Ptr<IDressupObject>& object)
{
    const int level = UserData()->UserLevel;
    if (const auto product = object.As<DB::Product>()) {
        // There is no separate branch for a level already reached: the gap part then falls to 0,
        // while the design cost and the fee remain.
        const int gems = LevelGapCost(product->UnlockLevel, level) + product->GemDesignCost + EarlyDressupFee;
        // A video's cut as on the product's card, which shows it; rounded up alone, it would leave a price near the
        // whole unchanged, for a video watched in vain.
        return {product->DiscountVideo > 0 ? VideoCutPrice(gems, product->DiscountVideo) : gems, true};
    }
    if (const auto look = object.As<DB::YouCustomization>()) {
        Price price = PriceAtLevel(*look, level);
        // The VIP level affects only the regular price; the early price stays as computed.
        if (level >= look->UnlockLevel)
            price.Amount = getLookItemCost(CurrentVipLevel(), price.Amount);
        return price;
    }
    if (const auto pose = object.As<DB::Pose>())
        return PriceAtLevel(*pose, level);
    if (const auto expression = object.As<DB::Expression>())
        return PriceAtLevel(*expression, level);
    if (const auto reward = object.As<DB::ContestRewardItem>()) {
        if (const Ptr<DB::Contest> contest = GetContest(reward->ContestId))
            return GemsOrCoins(contest->UnlockGems, contest->UnlockCoins);
    }
    // Reached by a kind of object not handled above, and by a contest reward whose contest is not
    // found.
    return {ProhibitivePrice, true};
}

UserDataService::Price UserDataService::GetUnlockItemCost(const IDecorationElement& element)
{
    // The element's own price is not included. Six levels short gives 20 + 20 = 40 gems; with the
    // level reached, the fee of 20 remains.
    return {LevelGapCost(element.GetUnlockLevel(), UserData()->UserLevel) + EarlyDecorationFee, true};
}

bool UserDataService::IsMysteryItem(UnlockTypeEnum type, int itemId)
{
    const auto mystery = GameServices::Mystery();
    return mystery && (mystery->GetMysterySet(type, itemId) || mystery->IsRewardItem(type, itemId));
}

bool UserDataService::IsSpecialDealOrVIPItem(UnlockTypeEnum type, int itemId)
{
    return GetSpecialDealContent(type, itemId) != nullptr;
}

bool UserDataService::IsContestRewarditem(int itemId)
{
    const auto contests = GameServices::Contests();
    return contests &&
           std::ranges::any_of(contests->ContestDictionary() | std::views::values, [&](const auto& contest) {
               // Ids are unique only within a type, so the reward's type must match as well as its
               // number.
               return contest->RewardGreatValue == itemId && contest->RewardGreatType == "item";
           });
}
