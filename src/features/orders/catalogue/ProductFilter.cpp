#include "features/orders/catalogue/ProductFilter.h"

#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/economy/SpecialDealContent.h"
#include "features/orders/ProductFacts.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

namespace {

/// "New" and "time-limited", which head the features.
constexpr std::array LeadingFeatureIds{116, 118};
constexpr int UntaggedCategoryId = 59;

int CategoryOf(const DB::Product& product)
{
    const auto item = product.Item();
    return item ? item->CategoryId : product.CategoryId;
}

int BrandOf(const DB::Product& product)
{
    const auto item = product.Item();
    return item ? item->BrandId : product.BrandId;
}

/// What has no sub-category is no choice of its own.
bool HasOwnCategory(const DB::Product& product)
{
    const auto tags = product.GetIAssetTag();
    return tags && tags->GetTypeId() != tags->GetParentTypeId();
}

template <class NameOf>
OrderedMap<int, std::string> ByName(const std::set<int>& ids, NameOf nameOf, std::span<const int> leading = {})
{
    std::vector<std::pair<int, std::string>> tags;
    for (const int id : ids) {
        if (id > 0)
            tags.emplace_back(id, nameOf(id));
    }
    SortBy(
        tags, [&](const auto& tag) { return !Contains(leading, tag.first); },
        [](const auto& tag) { return Strings::CultureKey(tag.second); });
    OrderedMap<int, std::string> names;
    for (const auto& [id, name] : tags)
        names.Add(id, name);
    return names;
}

std::vector<int> Offered(const std::vector<int>& selected, const std::vector<int>& offered)
{
    return Filter(selected, [&](int id) { return Contains(offered, id); });
}

bool HasAny(std::span<const int> ids, const std::vector<int>& selected)
{
    return selected.empty() || std::ranges::any_of(ids, [&](int id) { return Contains(selected, id); });
}

}

FilterOptions ProductFilter::OptionsOf(const Products& products, bool withCategories, bool withBrands)
{
    const auto data = UserDataService::Instance();
    std::set<int> colors, features, categories, brands, times;
    for (const auto& product : products) {
        if (product->IsHidden && product->UnlockQuestId < 1 && !data->HasUserUnlockItem(*product))
            continue;
        std::ranges::copy(product->GetColorTagIds(), std::inserter(colors, colors.end()));
        std::ranges::copy(product->GetFeatureTagIds(), std::inserter(features, features.end()));
        times.insert(ProductFacts::OrderTime(*product));
        if (withCategories && HasOwnCategory(*product))
            categories.insert(CategoryOf(*product));
        if (withBrands)
            brands.insert(BrandOf(*product));
    }

    FilterOptions options;
    options.FilterColorDict = ByName(colors, [&](int id) { return data->GetColorTagNamesWithoutSymbol({id}); });
    options.FilterFeatureDict =
        ByName(features, [&](int id) { return data->GetFeatureTagNamesWithoutSymbol({id}); }, LeadingFeatureIds);
    options.FilterCategoryList = ToVector(categories);
    options.FilterBrandList = ToVector(brands);
    for (const auto& [label, range] : FilterParm::TimeRange()) {
        if (const auto time = times.lower_bound(range.Lower); time != times.end() && range.Contains(*time))
            options.FilterTimeDict.Add(label, range);
    }
    return options;
}

ProductFilter::ProductFilter(Ptr<FilterParm> record, const FilterOptions& options)
    : _record(std::move(record)), _colors(Offered(_record->ColorIdDict.Keys(), options.FilterColorDict.Keys())),
      _features(Offered(_record->FeatureIdDict.Keys(), options.FilterFeatureDict.Keys())),
      _categories(Offered(_record->CategoryIdList, options.FilterCategoryList)),
      _brands(Offered(_record->BrandIdList, options.FilterBrandList))
{
    for (const auto& [label, range] : _record->TimeDict) {
        if (options.FilterTimeDict.contains(label))
            _times.push_back(range);
    }
    for (const int dealId : _record->DealIdDict.Keys())
        Append(_dealItems, Mapped(UserDataService::Instance()->GetSpecialDealContent(dealId),
                                  [](const auto& content) { return content->UnlockId; }));
}

bool ProductFilter::IsRestricting() const
{
    const bool hasSelection = !_colors.empty() || !_features.empty() || !_categories.empty() || !_brands.empty() ||
                              !_times.empty() || !_dealItems.empty();
    return hasSelection || !_record->ShowOwned || !_record->ShowNotOwn || !_record->ShowQuestItem ||
           _record->IsFilteringName;
}

bool ProductFilter::Passes(const DB::Product& product) const
{
    const auto takesThatLong = [&](TimeBounds range) { return range.Contains(ProductFacts::OrderTime(product)); };
    return PassesOwnership(product) && PassesTags(product) && HasAny(std::array{CategoryOf(product)}, _categories) &&
           HasAny(std::array{BrandOf(product)}, _brands) && HasAny(std::array{product.ItemId}, _dealItems) &&
           (_times.empty() || std::ranges::any_of(_times, takesThatLong)) &&
           _record->MatchesSearch(product.ProductId, product.Name);
}

bool ProductFilter::PassesOwnership(const DB::Product& product) const
{
    if (UserDataService::Instance()->HasUserUnlockItem(product))
        return _record->ShowOwned;
    return _record->ShowNotOwn && (_record->ShowQuestItem || product.UnlockQuestId < 1);
}

bool ProductFilter::PassesTags(const DB::Product& product) const
{
    if (_colors.empty() && _features.empty())
        return true;
    return product.CategoryId != UntaggedCategoryId && HasAny(product.GetColorTagIds(), _colors) &&
           HasAny(product.GetFeatureTagIds(), _features);
}
