#pragma once

#include "databuild/ImportedData.h"
#include "runtime/OptionalText.h"

namespace Korrin::CSVImporters {

/// The ids behind the names that designers write in contest requirements, as the tables stand when it is made.
/// Making it throws when a table repeats a name or a row lacks one.
struct RequirementNames {
    struct Lookup {
        /// What the error calls a name that is not found; empty when such a name just gives 0.
        std::string Kind;
        IdsByName Ids;

        /// 0 for an absent name.
        int operator()(const OptionalText& name) const;
    };

    struct Source {
        int BrandId = 0;
        int CollectionId = 0;
        int DealId = 0;
    };

    explicit RequirementNames(const ImportedData& data);

    /// A collection, a deal, a brand or a manufacturer, whichever has the name first.
    Source FindSource(const OptionalText& name, bool brandsAllowed) const;

    Lookup Brands, Deals, Collections, Manufacturers;
    Lookup MetaCategories, Categories, FurnitureTypes, Colors, Features;
    /// The items of products, then of looks, then of contest rewards.
    Lookup Items;
    Lookup Poses, Expressions, Furnitures, Wallpapers, FloorTiles, Boutiques;
};

}
