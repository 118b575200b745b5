#pragma once

#include "data/IDressupObject.h"
#include "player/SortParm.h"

class UserDataService;

/// The orders of the dress-up list. Every sort is stable and gives a new list: what the player can wear comes first,
/// locked objects after it by level, and mystery objects last, in the orders that list them at all.
std::vector<Ptr<IDressupObject>>
SortDressupObjects(UserDataService& data, const std::vector<Ptr<IDressupObject>>& objects, AssetSortOrder order);

/// The value by which the cost orders compare: coins, with a gem worth 75 of them.
int DressupPriceValue(UserDataService& data, const Ptr<IDressupObject>& object);
