/*
 * Keeps the undo history within its limit and turns a contest prize into the records that lists
 * show.
 */
#include "features/dressup/DressupManager.h"

#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "features/contests/ContestService.h"
#include "player/GameServices.h"

void DressupManager::PushUndo(ObjectList snapshot, bool removeFirst)
{
    PreviousWornList.push_back(std::move(snapshot));
    RemovePrevious.push_back(removeFirst);
    // Both lists are trimmed together, since entry i of one belongs to entry i of the other: with
    // a limit of 3, a fourth push drops the first of each.
    while (PreviousWornList.size() > MaxUndo) {
        PreviousWornList.erase(PreviousWornList.begin());
        RemovePrevious.erase(RemovePrevious.begin());
    }
}

DressupManager::ObjectList DressupManager::AwardListings(const DB::Item& item, bool firstOnly)
{
    ObjectList list;
    const auto contests = GameServices::Contests();
    if (!contests)
        return list;
    // Follows the service's order, so firstOnly gives the first match in it.
    for (const auto& contest : contests->AllFinishContestList()) {
        if (contest->RewardGreatType != "item" || contest->RewardGreatValue != item.ItemId)
            continue;
        list.push_back(New<DB::ContestRewardItem>(contest->ContestId, item.ItemId, contest->RewardItemName, true));
        if (firstOnly)
            break;
    }
    return list;
}
