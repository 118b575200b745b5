/*
 * Sorts and filters lists of decorations and gathers the filter choices a list can offer.
 * CollectOptions goes through a list and notes the tags, kinds and makers that occur in it. Filter
 * takes such options together with the player's choices and returns a narrowed copy, while Sort
 * gives each entry a numeric key and orders a copy by it. Nothing is kept between calls and the
 * given list is left untouched, but levels, stock and unlocks are read from the current user data,
 * so the same list can come out differently later.
 */
#include "features/build/DecorationLists.h"

#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "world/QoxaDisplayFurniture.h"

namespace DecorationLists {

namespace {

using enum AssetSortOrder;

/// Compared from left to right: the group first, then the keys; a descending key is negated.
using SortKey = std::array<std::int64_t, 7>;

/// What the orders ask of the player, read once for a sort.
struct Player {
    int Level = 0;
    int HideLevel = 0;
    int CurrentLevel = 0;
    // A reference, so a Player must not outlive the service; Sort keeps one only for its own run.
    UserDataService& Data;

    explicit Player(UserDataService& data) : Data(data)
    {
        Level = data.UserData()->UserLevel;
        HideLevel = data.GetFashionHideLevel();
        const auto config = data.CurrentLevelConfig();
        // Without a level config the player's own level stands in.
        CurrentLevel = config ? config->UserLevel : Level;
    }

    /// When it was last used; 0 for never.
    std::int64_t LastUsed(const IDecorationElement& x) const
    {
        const auto unlock = Data.getUserUnlockItemByUnlockId(x);
        return unlock && unlock->OrderDecorateLastUpdateGameTime.Get() > DateTime::MinValue()
                   ? unlock->OrderDecorateLastUpdateGameTime.Get().Ticks()
                   : 0;
    }
};

// In a key 0 sorts ahead of 1, so entries without the property come first; negating the flag turns
// that round.
std::int64_t Flag(bool value)
{
    return value ? 1 : 0;
}

// Smaller keys come first, and parts that are not given count as 0. The first part splits the
// list: 0 for entries ranked by the chosen order, 1 for those that follow them whatever the
// direction. Within one group and order, a position must mean the same for all entries, or unlike
// values get compared.
SortKey KeyOf(const Player& player, const IDecorationElement& x, AssetSortOrder order)
{
    const std::int64_t id = x.GetId();
    const std::int64_t level = x.GetUnlockLevel();
    const std::int64_t quest = Flag(x.GetUnlockQuestId() > 0);
    const bool isReached = player.Level >= x.GetUnlockLevel();
    const std::int64_t lastUsed = player.LastUsed(x);
    const bool isUsed = lastUsed != 0;

    switch (order) {
    case CostAscending:
    case CostDescending: {
        // A quest decoration is available once unlocked, whatever its level; others go by level
        // alone. With a HideLevel of 20, a plain decoration of level 25 gets {1, 0, 25}. An
        // unlocked quest decoration of level 25, in stock, costing 300 and with id 7, gets {0, 0,
        // 1, 1, 300, 7} in ascending order.
        const bool isAvailable = quest ? player.Data.HasUserUnlockItem(x) : x.GetUnlockLevel() <= player.HideLevel;
        if (!isAvailable)
            return {1, quest, level};
        const std::int64_t noStock = Flag(x.GetStockAvailable() < 1);
        if (order == CostAscending)
            return {0, noStock, quest, Flag(x.GetUnlockLevel() > player.HideLevel), x.GetCost(), id};
        return {0, Flag(x.GetUnlockLevel() > player.CurrentLevel), -noStock, -x.GetCost(), id};
    }
    case LevelAscending:
    case LevelDescending:
        if (!isReached)
            return {1, level, quest, id};
        // Only the reached levels turn round with the direction. For a player at level 10, levels
        // 3, 8 and 12 come as 3, 8, 12 ascending and as 8, 3, 12 descending. Within a level, those
        // without a quest lead, and among them the ones already used.
        return {0, order == LevelAscending ? level : -level, quest, -Flag(isUsed), id};
    default: break;
    }

    // A decoration of a level reached with a negative price that was never used belongs to neither group; it goes with
    // the second, so that the list keeps its length.
    if (!((isReached && x.GetCost() >= 0) || isUsed))
        return order == NewAscending || order == NewDescending ? SortKey{1, level} : SortKey{1, quest, level};
    switch (order) {
    case NewAscending: return {0, x.GetDisplayOrder(), id};
    case NewDescending: return {0, -x.GetDisplayOrder(), -id};
    // A decoration never used has 0 here and a used one a negative number, so the unused ones end
    // this group.
    case RecentDescending: return {0, -lastUsed, -id};
    case AreaAscending: return {0, x.GetOccupiedSize(), id};
    case AreaDescending: return {0, -x.GetOccupiedSize(), -id};
    default: return {};
    }
}

const Korrin::Services::QoxaDisplayFurniture* AsFurniture(const IDecorationElement& decoration)
{
    // Only the catalogue entries of furniture are of that kind.
    return decoration.GetDecorationType() == DecorationTypeEnum::Furniture
               ? static_cast<const Korrin::Services::QoxaDisplayFurniture*>(&decoration)
               : nullptr;
}

// The first name found for an id stays, and nameOf is called only for ids not met before. Ids of 0
// or less are skipped.
template <class Ids> void CollectTags(OrderedMap<int, std::string>& into, const Ids& ids, auto nameOf)
{
    for (const int id : ids) {
        if (id > 0 && !into.contains(id))
            into.Add(id, nameOf(id));
    }
}

// Tags picked by isFirst lead in the order they were met. The rest follow by name, with equal
// names in the order met.
OrderedMap<int, std::string> SortedByName(const OrderedMap<int, std::string>& tags, auto isFirst)
{
    std::vector<std::pair<int, std::string>> first, rest;
    for (const auto& [id, name] : tags)
        (isFirst(id) ? first : rest).emplace_back(id, name);
    std::ranges::stable_sort(rest, {}, &std::pair<int, std::string>::second);
    OrderedMap<int, std::string> sorted;
    for (const auto& [id, name] : first)
        sorted.Add(id, name);
    for (const auto& [id, name] : rest)
        sorted.Add(id, name);
    return sorted;
}

/// The choices of the player that occur in the options, with the same name.
std::vector<int> Chosen(const OrderedMap<int, std::string>& chosen, const OrderedMap<int, std::string>& offered)
{
    std::vector<int> ids;
    for (const auto& [id, name] : chosen) {
        if (offered.contains(id) && offered.at(id) == name)
            ids.push_back(id);
    }
    return ids;
}

std::vector<int> Chosen(const std::vector<int>& chosen, const std::vector<int>& offered)
{
    return ::Filter(chosen, [&](int id) { return Contains(offered, id); });
}

bool IsSurface(const IDecorationElement& decoration)
{
    return decoration.GetDecorationType() != DecorationTypeEnum::Furniture;
}

// A placed piece counts as well as a stored one: with one on the map and a stock of 0 the
// furniture is still owned. For a surface the unlock alone decides.
bool IsOwned(UserDataService& data, const IDecorationElement& decoration)
{
    if (IsSurface(decoration))
        return data.HasUserUnlockItem(decoration);
    return data.GetFurnitureCountOnMap(decoration.GetId()) >= 1 || decoration.GetStockAvailable() >= 1;
}

// One shared tag in one colour is enough. Choosing tags 4 and 9 keeps a piece whose second colour
// carries only 9.
template <class Tags> bool HasAny(const std::vector<Tags>& colours, const std::vector<int>& ids)
{
    return std::ranges::any_of(colours, [&](const Tags& tags) {
        return std::ranges::any_of(tags, [&](int tag) { return Contains(ids, tag); });
    });
}

}

// Has to agree with the cases of KeyOf. An order accepted here without a case there would give the
// entries of its first group equal keys and leave them in the order given.
bool Sorts(AssetSortOrder order)
{
    switch (order) {
    case CostAscending:
    case CostDescending:
    case NewAscending:
    case NewDescending:
    case LevelAscending:
    case LevelDescending:
    case RecentDescending:
    case AreaAscending:
    case AreaDescending: return true;
    default: return false;
    }
}

Decorations Sort(const Decorations& list, AssetSortOrder order)
{
    if (!Sorts(order))
        return list;
    const Player player(*UserDataService::Instance());
    // The position breaks ties, which keeps the sort stable.
    std::vector<std::pair<SortKey, std::size_t>> keys;
    keys.reserve(list.size());
    // Keys are made once for each entry ahead of the sort, since making one looks things up in the
    // user data and comparisons are far more numerous.
    for (std::size_t position = 0; position < list.size(); ++position)
        keys.emplace_back(KeyOf(player, *list[position], order), position);
    std::ranges::sort(keys);
    return Mapped(keys, [&](const auto& key) { return list[key.second]; });
}

// One tag list for each colour of a piece of furniture, and a single list for a surface. Furniture
// without colours gives an empty result and so matches no chosen tag.
std::vector<ColorTagIds> ColorTagsOfAllColours(const IDecorationElement& decoration)
{
    if (const auto furniture = AsFurniture(decoration))
        return Mapped(furniture->FurnitureInfo->FurnitureColorList,
                      [](const auto& colour) { return colour->GetColorTagIds(); });
    return {decoration.GetColorTagIds()};
}

std::vector<FeatureTagIds> FeatureTagsOfAllColours(const IDecorationElement& decoration)
{
    if (const auto furniture = AsFurniture(decoration))
        return Mapped(furniture->FurnitureInfo->FurnitureColorList,
                      [](const auto& colour) { return colour->GetFeatureTagIds(); });
    return {decoration.GetFeatureTagIds()};
}

// A surface gives 0. Callers also test IsSurface, so that this 0 is neither offered as a category
// nor held against a surface.
int FurnitureTypeOf(const IDecorationElement& decoration)
{
    const auto furniture = AsFurniture(decoration);
    return furniture ? furniture->FurnitureInfo->FurnitureTypeId : 0;
}

FilterOptions CollectOptions(const Decorations& list, bool haveFurnitureType, bool haveManufacture)
{
    const auto data = UserDataService::Instance();
    OrderedMap<int, std::string> colours, features;
    FilterOptions options;
    for (const auto& decoration : list) {
        for (const auto& tags : ColorTagsOfAllColours(*decoration))
            CollectTags(colours, tags, [&](int id) { return data->GetColorTagNamesWithoutSymbol({id}); });
        for (const auto& tags : FeatureTagsOfAllColours(*decoration))
            CollectTags(features, tags, [&](int id) { return data->GetFeatureTagNamesWithoutSymbol({id}); });
        // Kinds and makers keep the order in which they are met. With its flag off a list stays
        // empty, and Filter, given these options, then drops the player's choices of that sort.
        if (const int type = FurnitureTypeOf(*decoration);
            haveFurnitureType && !IsSurface(*decoration) && !Contains(options.FilterCategoryList, type))
            options.FilterCategoryList.push_back(type);
        if (const int maker = decoration->GetManufacturerId();
            haveManufacture && !Contains(options.FilterBrandList, maker))
            options.FilterBrandList.push_back(maker);
    }
    options.FilterColorDict = SortedByName(colours, [](int) { return false; });
    // Tags 116 and 118 go ahead of the alphabetical rest; the colours above have no such
    // exception.
    options.FilterFeatureDict = SortedByName(features, [](int id) { return id == 116 || id == 118; });
    return options;
}

// Tries the forms in a fixed order: ids between commas, a range, one id, then part of a name. "12,
// 40" matches 12 and 40, and "100-200" includes both ends. "sofa-bed" is taken for a range that
// cannot be read and gives no value. The number compared is the unlock id, not GetId.
std::optional<bool> MatchesName(const IDecorationElement& decoration, const std::string& text)
{
    const auto number = [](const std::string& part) { return TryParseInt(Strings::Trim(part)); };
    const int id = decoration.GetUnlockId();
    // A part that is no number equals no id, so it matches nothing while the other parts still
    // count.
    if (Strings::Contains(text, ","))
        return std::ranges::any_of(Strings::Split(text, ','), [&](const auto& part) { return number(part) == id; });
    if (Strings::Contains(text, "-")) {
        const auto parts = Strings::Split(text, '-');
        const auto low = parts.size() >= 2 ? number(parts[0]) : std::nullopt;
        const auto high = parts.size() >= 2 ? number(parts[1]) : std::nullopt;
        if (!low || !high)
            return std::nullopt;
        return *low <= id && id <= *high;
    }
    if (const auto wanted = number(text))
        return *wanted == id;
    // Only the name is lowered here, so the text must already be in lower case to match.
    return Strings::Contains(Strings::ToLower(decoration.GetName()), text);
}

FilterResult Filter(const Decorations& loaded, const FilterParm& filter, const FilterOptions& options)
{
    const auto data = UserDataService::Instance();
    // Choices that this list does not offer are dropped first. When none is left the matching test
    // is skipped, so a colour picked for another list does not empty this one.
    const auto colours = Chosen(filter.ColorIdDict, options.FilterColorDict);
    const auto features = Chosen(filter.FeatureIdDict, options.FilterFeatureDict);
    const auto makers = Chosen(filter.BrandIdList, options.FilterBrandList);
    const auto types = Chosen(filter.CategoryIdList, options.FilterCategoryList);

    Decorations shown = loaded;
    const auto keep = [&](auto test) { std::erase_if(shown, [&](const Decoration& x) { return !test(*x); }); };
    // A list holds one kind of decoration, so its first decides the test of ownership for all.
    if (!filter.ShowOwned && !shown.empty()) {
        const bool isSurfaces = IsSurface(*shown.front());
        keep(
            [&](const IDecorationElement& x) { return isSurfaces ? !data->HasUserUnlockItem(x) : !IsOwned(*data, x); });
    }
    // The reverse of the test above, so with both flags off nothing remains.
    if (!filter.ShowNotOwn && !shown.empty()) {
        const bool isSurfaces = IsSurface(*shown.front());
        keep([&](const IDecorationElement& x) { return isSurfaces ? data->HasUserUnlockItem(x) : IsOwned(*data, x); });
    }
    // Hidden decorations go together with the quest ones, but a quest decoration already unlocked
    // stays.
    if (!filter.ShowQuestItem) {
        keep([&](const IDecorationElement& x) {
            return !x.GetIsHidden() &&
                   (x.GetUnlockQuestId() == 0 || (x.GetUnlockQuestId() > 0 && data->HasUserUnlockItem(x)));
        });
    }
    if (!colours.empty())
        keep([&](const IDecorationElement& x) { return HasAny(ColorTagsOfAllColours(x), colours); });
    if (!features.empty())
        keep([&](const IDecorationElement& x) { return HasAny(FeatureTagsOfAllColours(x), features); });
    // Surfaces pass the tests for kind and maker untouched; these narrow furniture only.
    if (!types.empty())
        keep([&](const IDecorationElement& x) { return IsSurface(x) || Contains(types, FurnitureTypeOf(x)); });
    if (!makers.empty())
        keep([&](const IDecorationElement& x) { return IsSurface(x) || Contains(makers, x.GetManufacturerId()); });
    if (filter.IsFilteringName && !filter.FilteringName.empty()) {
        // A range that cannot be read switches the search off for the whole pass.
        std::vector<bool> matches;
        bool isSearching = true;
        // Only the form of the text can make it unreadable, so a missing answer shows at the first
        // entry. Otherwise matches gets one value for each entry, in step with shown.
        for (const auto& x : shown) {
            const auto match = MatchesName(*x, filter.FilteringName);
            if (!match) {
                isSearching = false;
                break;
            }
            matches.push_back(*match);
        }
        if (isSearching) {
            Decorations found;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                if (matches[i])
                    found.push_back(shown[i]);
            }
            shown = std::move(found);
        }
    }
    // Judged by the choices left after the cut to the options, so a dropped one does not count.
    // IsFilteringName counts by itself, even with an empty text or an unreadable range.
    const bool isActive = !colours.empty() || !features.empty() || !makers.empty() || !types.empty() ||
                          !filter.ShowOwned || !filter.ShowNotOwn || !filter.ShowQuestItem || filter.IsFilteringName;
    return {std::move(shown), isActive};
}

}
