#pragma once

#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

#include <string>
#include <vector>

/// The list that a filter serves.
enum class FilterPosition { Dressup, OrderView, DecorateView };
DESCRIBE_ENUM(FilterPosition, Dressup, OrderView, DecorateView)

/// What that list is showing, which decides the groups of the filter panel.
enum class FilterListType {
    AllFashion,
    Brand,
    Look,
    WallandTile,
    Award,
    VipShop,
    AllLook,
    AllFurniture,
    Other,
    Tattoo
};

/// In seconds; both bounds count.
struct TimeBounds {
    int Lower = 0;
    int Upper = 0;

    bool Contains(int seconds) const { return seconds >= Lower && seconds <= Upper; }
    bool operator==(const TimeBounds&) const = default;
};

/// What occurs among the items of a list, and so what the filter panel offers.
struct FilterOptions {
    /// Display names by tag id.
    OrderedMap<int, std::string> FilterColorDict;
    OrderedMap<int, std::string> FilterFeatureDict;
    OrderedMap<std::string, TimeBounds> FilterTimeDict;
    /// Furniture types and manufacturers, for the decorate list.
    std::vector<int> FilterCategoryList;
    std::vector<int> FilterBrandList;
    /// The special deals that give one of the items, by id with their names.
    OrderedMap<int, std::string> FilterDealDict;
    /// The groups of the tattoos among the looks, in the order met.
    std::vector<std::string> FilterTattooList;
};

/// What the player has chosen in the filter panel of one list. UserDataService holds the three in use and announces
/// every change; a reset replaces the record, so read it from there each time.
class FilterParm : public Object {
public:
    enum class FilterTypeEnum { NONE, DRESS_UP, ORDER, DECO };

    explicit FilterParm(FilterTypeEnum type) : FilterType(type) {}

    /// The order times on offer, by label.
    static const OrderedMap<std::string, TimeBounds>& TimeRange();

    /// Display names by id.
    OrderedMap<int, std::string> ColorIdDict;
    OrderedMap<int, std::string> FeatureIdDict;
    OrderedMap<int, std::string> DealIdDict;
    OrderedMap<std::string, TimeBounds> TimeDict;
    std::vector<std::string> TattooList;
    /// Manufacturers and furniture types, for the decorate list.
    std::vector<int> BrandIdList;
    std::vector<int> CategoryIdList;

    bool ShowNotOwn = true;
    bool ShowOwned = true;
    bool ShowUsed = true;
    bool ShowNotUsed = true;
    /// Items that a quest has yet to unlock.
    bool ShowQuestItem = true;
    bool ShowDealItem = true;
    bool IsFilteringName = false;
    /// In lower case.
    std::string FilteringName;

    /// The group that the panel showed last.
    std::string SelectedElement;
    FilterTypeEnum FilterType;

    /// True of everything while the search is off. It is for ids ("7", "7,9", "7-9") or else for part of the name.
    bool MatchesSearch(int id, std::string_view name) const;
};
