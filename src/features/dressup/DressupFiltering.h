#pragma once

#include "data/IDressupObject.h"
#include "player/FilterParm.h"

class UserDataService;

/// What the filter panel offers for a list: the colours, features, brands, categories and tattoo groups of the
/// objects that the player can see in it. Brands and categories come in ascending ids, colours by name, and features
/// with the new and limited-time marks first, then by name. Categories only `haveCategory` (then also those of poses
/// and expressions), brands only with `haveBrand`.
FilterOptions DressupFilterOptions(UserDataService& data, const std::vector<Ptr<IDressupObject>>& objects,
                                   bool haveCategory = true, bool haveBrand = true);

/// Keeps, in their order, the objects that the player's filter lets through; `options` are those of the list, and a
/// choice that the list does not offer is no choice. The chosen tattoo groups count only while the list shows the
/// tattoos' category: they then keep out the looks of other groups.
std::vector<Ptr<IDressupObject>> FilterDressupObjects(UserDataService& data,
                                                      const std::vector<Ptr<IDressupObject>>& objects,
                                                      const FilterParm& filter, const FilterOptions& options,
                                                      bool showsTattoos = false);

/// Whether the filter keeps anything out.
bool IsDressupFilterEnabled(const FilterParm& filter, const FilterOptions& options);
