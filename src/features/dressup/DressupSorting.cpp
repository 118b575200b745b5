/*
 * Sorts a list of dress-up objects in the order asked for. SortDressupObjects first reads what the
 * comparisons need about each object into a Facts record, so that no sort has to query the
 * services again. It then deals the records into groups, sorts each group by its own key and
 * strings the groups together. Some objects are left out on the way, so the result can be shorter
 * than the input.
 */
#include "features/dressup/DressupSorting.h"

#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "features/quests/QuestService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"

#include <algorithm>

namespace {

constexpr int CoinsForAGem = 75;

using Objects = std::vector<Ptr<IDressupObject>>;

struct Facts {
    Ptr<IDressupObject> Object;
    bool Owned = false;
    bool Reached = false;
    bool HiddenOutOfEvent = false;
    bool HasQuest = false;
    bool Mystery = false;
    int Level = 0;
    int ItemId = 0;
    int SortId = 0;
    int Price = 0;
    int MinVip = 0;
    DateTime LastDressed;
};

// The object must not be null; the caller skips empty entries first.
Facts FactsOf(UserDataService& data, const Ptr<Korrin::Services::QuestService>& quests,
              const Ptr<IDressupObject>& object, bool withPrice)
{
    Facts facts{.Object = object};
    const auto unlock = data.getUserUnlockItemByUnlockId(*object);
    facts.Owned = unlock != nullptr;
    facts.Level = object->GetUnlockLevel();
    facts.Reached = data.UserData()->UserLevel >= facts.Level;
    // An object without a quest event, or any object while there is no quest service, counts as
    // out of event. A hidden one is then treated as not to be had, unless the player owns it.
    const bool outOfEvent =
        object->GetQuestEventId() < 1 || !(quests && quests->IsQuestEventAvaliable(object->GetQuestEventId()));
    facts.HiddenOutOfEvent = object->GetIsHidden() && outOfEvent;
    facts.HasQuest = object->GetUnlockQuestId() >= 1;
    facts.ItemId = object->GetItemId();
    facts.Mystery = facts.ItemId > 0 && data.IsMysteryItem(UnlockTypeEnum::Item, facts.ItemId);
    facts.SortId = object->GetSortId();
    facts.MinVip = object->GetMinVipLevel();
    // Stays 0 in the orders that do not compare prices, which saves the cost lookups.
    if (withPrice)
        facts.Price = DressupPriceValue(data, object);
    // Objects never unlocked keep the default date, so they all tie on it.
    if (unlock)
        facts.LastDressed = unlock->DressupLastUpdateGameTime;
    return facts;
}

/// Sorts are over pointers into the one list of facts, which stays put.
using Group = std::vector<const Facts*>;

template <class Less> void Sort(Group& group, Less less)
{
    std::ranges::stable_sort(group, [&](const Facts* a, const Facts* b) { return less(*a, *b); });
}

void ByLevelThenId(Group& group)
{
    Sort(group,
         [](const Facts& a, const Facts& b) { return std::tie(a.Level, a.SortId) < std::tie(b.Level, b.SortId); });
}

Objects ObjectsOf(std::initializer_list<const Group*> groups)
{
    Objects objects;
    for (const auto* group : groups)
        for (const Facts* facts : *group)
            objects.push_back(facts->Object);
    return objects;
}

}

int DressupPriceValue(UserDataService& data, const Ptr<IDressupObject>& object)
{
    // Gems win when both prices are set: 2 gems and 500 coins give 150, not 500.
    const auto value = [](int gems, int coins) { return gems > 0 ? gems * CoinsForAGem : coins; };
    // A product the player has designed is valued by its order cost, before that by its design
    // cost.
    if (const auto product = object.As<DB::Product>())
        return data.HasUserDesignedProduct(product->ProductId) ? value(product->GemOrderCost, product->OrderCost)
                                                               : value(product->GemDesignCost, product->DesignCost);
    if (const auto look = object.As<DB::YouCustomization>())
        return value(look->GemCost, look->CoinCost);
    if (const auto pose = object.As<DB::Pose>())
        return value(pose->GemCost, pose->CoinCost);
    if (object.Is<DB::ContestRewardItem>()) {
        // The amount of a contest prize is counted as gems, so 3 gives 225.
        const int cost = data.GetUnlockItemCost(object).Amount;
        return cost > 0 ? cost * CoinsForAGem : 0;
    }
    return 0;
}

Objects SortDressupObjects(UserDataService& data, const Objects& objects, AssetSortOrder order)
{
    using O = AssetSortOrder;
    const bool withPrice = order == O::CostAscending || order == O::CostDescending;
    const auto quests = GameServices::Quests();
    std::vector<Facts> all;
    all.reserve(objects.size());
    for (const auto& object : objects)
        if (object)
            all.push_back(FactsOf(data, quests, object, withPrice));
    Group main, reached, unreached, locked, mystery;
    for (const Facts& facts : all) {
        // This order ignores quests when grouping: a quest object stays among those of its level,
        // where the sort key puts it after the ones without a quest.
        if (order == O::LevelDescending) {
            if (!facts.Owned && facts.Mystery)
                mystery.push_back(&facts);
            else if (!facts.Owned && facts.HiddenOutOfEvent)
                continue;
            else
                (facts.Reached ? reached : unreached).push_back(&facts);
            continue;
        }
        // For a player at level 10, an unowned object of level 12 goes to the locked ones, and so
        // does one of level 5 that hangs on a quest. Owned objects are in the main group whatever
        // their level.
        if (facts.Owned || (facts.Reached && !facts.HiddenOutOfEvent && !facts.HasQuest))
            main.push_back(&facts);
        else if (facts.HiddenOutOfEvent && !facts.HasQuest && !facts.Mystery)
            continue;
        else
            (facts.Mystery ? mystery : locked).push_back(&facts);
    }
    ByLevelThenId(locked);
    ByLevelThenId(mystery);
    // The rest is both groups merged by level, so a mystery object of level 5 comes before a
    // locked one of level 8. At equal level and sort id the locked one leads, as it was put in
    // first and the sort is stable.
    Group rest = locked;
    rest.insert(rest.end(), mystery.begin(), mystery.end());
    ByLevelThenId(rest);

    switch (order) {
    case O::CostAscending:
        // False sorts before true, so what the player does not own yet leads: unowned at 300 and
        // 150 and owned at 75 come out as 150, 300, 75.
        Sort(main, [](const Facts& a, const Facts& b) {
            return std::tuple(a.Owned, a.Price, a.ItemId) < std::tuple(b.Owned, b.Price, b.ItemId);
        });
        return ObjectsOf({&main, &rest});
    case O::CostDescending:
        // The minus signs turn price and item id round; ownership keeps its sign, so unowned
        // objects still lead.
        Sort(main, [](const Facts& a, const Facts& b) {
            return std::tuple(a.Owned, -a.Price, -a.ItemId) < std::tuple(b.Owned, -b.Price, -b.ItemId);
        });
        return ObjectsOf({&main, &rest});
    case O::LevelAscending: {
        // Locked objects are mixed in by level here instead of following as a block. Within one
        // level owned ones lead, then those without a quest.
        main.insert(main.end(), locked.begin(), locked.end());
        Sort(main, [](const Facts& a, const Facts& b) {
            return std::tuple(!a.Reached, a.Level, !a.Owned, a.HasQuest, a.Mystery, a.ItemId) <
                   std::tuple(!b.Reached, b.Level, !b.Owned, b.HasQuest, b.Mystery, b.ItemId);
        });
        return ObjectsOf({&main, &mystery});
    }
    case O::LevelDescending: {
        // Reached levels run down and the others run up, so the list goes from the player's level
        // outwards: at level 10, objects of levels 4, 9, 12 and 15 come out as 9, 4, 12, 15.
        Sort(reached, [](const Facts& a, const Facts& b) {
            return std::tuple(-a.Level, !a.Owned, a.HasQuest, a.Mystery, a.ItemId) <
                   std::tuple(-b.Level, !b.Owned, b.HasQuest, b.Mystery, b.ItemId);
        });
        Sort(unreached, [](const Facts& a, const Facts& b) {
            return std::tuple(a.Level, !a.Owned, a.HasQuest, a.Mystery, a.ItemId) <
                   std::tuple(b.Level, !b.Owned, b.HasQuest, b.Mystery, b.ItemId);
        });
        return ObjectsOf({&reached, &unreached, &mystery});
    }
    case O::VipLevelAscending: {
        // Everything goes into one list, so a locked object can stand before an open one with a
        // higher VIP level.
        main.insert(main.end(), rest.begin(), rest.end());
        Sort(main, [](const Facts& a, const Facts& b) {
            return std::tuple(a.Owned, a.MinVip, a.Level, a.ItemId) < std::tuple(b.Owned, b.MinVip, b.Level, b.ItemId);
        });
        return ObjectsOf({&main});
    }
    case O::VipLevelDescending:
        Sort(main, [](const Facts& a, const Facts& b) {
            return std::tuple(a.Owned, -a.MinVip, -a.Level, a.ItemId) <
                   std::tuple(b.Owned, -b.MinVip, -b.Level, b.ItemId);
        });
        // Replaces the order by level given above. Ownership is not compared, as nothing in this
        // group is owned.
        Sort(rest, [](const Facts& a, const Facts& b) {
            return std::tuple(-a.MinVip, -a.Level, a.ItemId) < std::tuple(-b.MinVip, -b.Level, b.ItemId);
        });
        return ObjectsOf({&main, &rest});
    case O::RecentDescending:
        // Among owned objects the last dressed leads. Unowned ones tie on the date and fall
        // through to the level, lowest first, then the higher item id.
        Sort(main, [](const Facts& a, const Facts& b) {
            if (a.Owned != b.Owned)
                return a.Owned;
            if (a.LastDressed != b.LastDressed)
                return a.LastDressed > b.LastDressed;
            return std::tuple(a.Level, -a.ItemId) < std::tuple(b.Level, -b.ItemId);
        });
        return ObjectsOf({&main, &rest});
    // The main group keeps the order of the input, and mystery objects are not listed.
    default: return ObjectsOf({&main, &locked});
    }
}
