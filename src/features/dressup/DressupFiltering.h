#pragma once

#include "data/IDressupObject.h"
#include "player/FilterParm.h"

#include <functional>

class UserDataService;

/// What the filter panel offers for a list: the colours, features, brands, categories and tattoo groups of the
/// objects that the player can see in it. Brands and categories come in ascending ids, colours by name, and features
/// with the new and limited-time marks first, then by name. Categories only `haveCategory` (then also those of poses
/// and expressions), brands only with `haveBrand`.
FilterOptions DressupFilterOptions(UserDataService& data, const std::vector<Ptr<IDressupObject>>& objects,
                                   bool haveCategory = true, bool haveBrand = true);

/// Where the list stands on the screen, which decides the tests of the filter that apply to it.
struct DressupFilterScope {
    /// The chosen categories keep out the objects of the others: on the Brand, Contest and VIP tabs, or while the
    /// strip's first cell, all categories, is chosen.
    bool ByCategory = false;
    /// The chosen brands keep out the objects of the others: on the Look and Fashion tabs, or while the strip's first
    /// cell is chosen.
    bool ByBrand = true;
    /// The tattoos' category is chosen: the chosen tattoo groups then keep out the looks of other groups.
    bool ShowsTattoos = false;
    /// Whether the player has entered it in a contest that still counts down; without it nothing is.
    std::function<bool(const IDressupObject&)> IsUsed;
};

/// Keeps, in their order, the objects that the player's filter lets through; `options` are those of the list, and a
/// choice that the list does not offer is no choice. An object of a category that cannot be dressed goes whatever
/// the filter.
std::vector<Ptr<IDressupObject>> FilterDressupObjects(UserDataService& data,
                                                      const std::vector<Ptr<IDressupObject>>& objects,
                                                      const FilterParm& filter, const FilterOptions& options,
                                                      const DressupFilterScope& scope = {});

/// Whether the filter keeps anything out.
bool IsDressupFilterEnabled(const FilterParm& filter, const FilterOptions& options);
