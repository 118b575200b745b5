#pragma once

#include "player/FilterParm.h"
#include "player/SortParm.h"
#include "runtime/Ptr.h"
#include "world/IDecorationElement.h"

#include <optional>
#include <vector>

/// The orders, the filter options and the filter of the decorate catalogue, over what the player data service knows.
namespace DecorationLists {

using Decoration = Ptr<IDecorationElement>;
using Decorations = std::vector<Decoration>;

/// The orders that sort; the others keep the list as it is.
bool Sorts(AssetSortOrder order);
/// Stable, and it never drops an entry: one that fits neither group of an order goes with the second.
Decorations Sort(const Decorations& list, AssetSortOrder order);

/// The colours, features, furniture types and manufacturers that occur in a list, for the filter panel.
FilterOptions CollectOptions(const Decorations& list, bool haveFurnitureType, bool haveManufacture);

struct FilterResult {
    Decorations Shown;
    /// Whether any choice of the filter narrows the list.
    bool IsActive = false;
};
/// Choices that do not occur in the options are ignored.
FilterResult Filter(const Decorations& loaded, const FilterParm& filter, const FilterOptions& options);

/// A search of the name or of the ids: "12,15", "10-20", "42", or a part of the name in lower case. None when the text
/// switches the search off (a range that does not read as two numbers).
std::optional<bool> MatchesName(const IDecorationElement& decoration, const std::string& text);

/// Of every colour of a furniture, or the decoration's own.
std::vector<ColorTagIds> ColorTagsOfAllColours(const IDecorationElement& decoration);
std::vector<FeatureTagIds> FeatureTagsOfAllColours(const IDecorationElement& decoration);
/// 0 for a wallpaper or a floor tile.
int FurnitureTypeOf(const IDecorationElement& decoration);

}
