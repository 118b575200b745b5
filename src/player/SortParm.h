/*
 * Names the orders a list can be sorted in and holds the current choice for three lists.
 */
#pragma once

#include "runtime/Enum.h"
#include "runtime/Object.h"

// The numbers follow from position, TimeAscending being 0 and AreaDescending 14, so an entry put
// in between shifts those after it.
enum class AssetSortOrder {
    TimeAscending,
    TimeDescending,
    CostAscending,
    CostDescending,
    NewAscending,
    NewDescending,
    NewStockedDescending,
    AllAccending,
    LevelAscending,
    LevelDescending,
    VipLevelAscending,
    VipLevelDescending,
    RecentDescending,
    AreaAscending,
    AreaDescending
};
// The macro sees only the names passed here, so a new enumerator has to be added to this list as
// well.
DESCRIBE_ENUM(AssetSortOrder, TimeAscending, TimeDescending, CostAscending, CostDescending, NewAscending, NewDescending,
              NewStockedDescending, AllAccending, LevelAscending, LevelDescending, VipLevelAscending,
              VipLevelDescending, RecentDescending, AreaAscending, AreaDescending)

/// How the three lists of the catalogue are sorted. UserDataService holds the one in use.
class SortParm : public Object {
public:
    AssetSortOrder DressupViewSortOrder = AssetSortOrder::LevelDescending;
    AssetSortOrder OrderViewSortOrder = AssetSortOrder::RecentDescending;
    AssetSortOrder DecoViewSortOrder = AssetSortOrder::LevelDescending;
};
