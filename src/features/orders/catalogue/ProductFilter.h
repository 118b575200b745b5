#pragma once

#include "data/Rows.h"
#include "player/FilterParm.h"
#include "runtime/Ptr.h"

/// The player's filter as it applies to one group of products: a selection counts only where the group offers it.
class ProductFilter {
public:
    using Products = std::vector<Ptr<DB::Product>>;

    /// What the filter panel is to offer for a group.
    static FilterOptions OptionsOf(const Products& products, bool withCategories, bool withBrands);

    ProductFilter(Ptr<FilterParm> record, const FilterOptions& options);

    bool IsRestricting() const;
    bool Passes(const DB::Product& product) const;

private:
    bool PassesOwnership(const DB::Product& product) const;
    bool PassesTags(const DB::Product& product) const;

    Ptr<FilterParm> _record;
    std::vector<int> _colors, _features, _categories, _brands;
    std::vector<TimeBounds> _times;
    /// The items of the selected deals.
    std::vector<int> _dealItems;
};
