#include "features/orders/catalogue/ProductFilter.h"

#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserData.h"
#include "features/orders/ProductFacts.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

#include <unordered_map>

namespace {

/// "New" and "time-limited", which head the features.
constexpr std::array LeadingFeatureIds{116, 118};
constexpr int UntaggedCategoryId = 59;

/// That of the item, and the product's own where it has props; none where it has neither.
std::vector<int> CategoriesOf(const DB::Product& product)
{
    std::vector<int> ids;
    if (const auto item = product.Item())
        ids.push_back(item->CategoryId);
    if (product.Props())
        ids.push_back(product.CategoryId);
    return ids;
}

std::vector<int> BrandsOf(const DB::Product& product)
{
    std::vector<int> ids;
    if (const auto item = product.Item())
        ids.push_back(item->BrandId);
    if (product.Props())
        ids.push_back(product.BrandId);
    return ids;
}

/// Where a product's colours and features are read, by its own category: the item's for clothes and accessories (up
/// to 50, and from 71 on), the props' for 51 to 70, and none for the untagged category.
Ptr<IAssetTag> TagSourceOf(const DB::Product& product)
{
    if (product.CategoryId == UntaggedCategoryId)
        return nullptr;
    if (product.CategoryId > 50 && product.CategoryId <= 70)
        return product.Props();
    return product.Item();
}

/// The ids met, each once. A group of thousands of products meets the same few over and over, so the small ones are
/// marked in a table.
class IdsMet {
public:
    void Add(int id)
    {
        if (id >= 0 && id < MarkedBelow) {
            const auto slot = static_cast<std::size_t>(id);
            if (slot >= _marks.size())
                _marks.resize(slot + 1);
            if (_marks[slot] != 0)
                return;
            _marks[slot] = 1;
        } else if (Contains(_ids, id)) {
            return;
        }
        _ids.push_back(id);
    }
    template <class Ids> void AddAll(const Ids& ids)
    {
        for (const int id : ids)
            Add(id);
    }
    /// Ascending.
    std::vector<int> Take()
    {
        std::sort(_ids.begin(), _ids.end());
        return std::move(_ids);
    }

private:
    static constexpr int MarkedBelow = 1 << 20;
    std::vector<char> _marks;
    std::vector<int> _ids;
};

/// `leading` go first, in their order, and then the others by name.
template <class NameOf>
OrderedMap<int, std::string> ByName(const std::vector<int>& ids, NameOf nameOf, std::span<const int> leading = {})
{
    std::vector<std::pair<int, std::string>> tags;
    for (const int id : ids) {
        if (id > 0)
            tags.emplace_back(id, nameOf(id));
    }
    SortBy(
        tags,
        [&](const auto& tag) {
            const auto place = std::ranges::find(leading, tag.first);
            return place == leading.end() ? std::ssize(leading) : place - leading.begin();
        },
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

/// A product without the facet's source never passes a selection of it.
bool HasAny(std::span<const int> ids, const std::vector<int>& selected)
{
    return selected.empty() || std::ranges::any_of(ids, [&](int id) { return Contains(selected, id); });
}

/// The special deals that give one of the products' items, by id with their names, in the order met: first among the
/// products that the player can order, then among the locked ones.
OrderedMap<int, std::string> DealsOf(const ProductFilter::Products& products, UserDataService& data)
{
    using Content = DB::SpecialDealContent;
    // Each product's item is looked up in a table of the deals' items, made once.
    std::unordered_map<int, std::vector<int>> dealsByItem;
    const std::string itemType = UnlockTypeName(UnlockTypeEnum::Item);
    for (const auto& content : data.SpecialDealContentList()) {
        if (content->UnlockType == itemType && content->DealContentType() == Content::ContentType::SPECIAL_DEAL)
            dealsByItem[content->UnlockId].push_back(content->ContentDealId);
    }
    OrderedMap<int, std::string> deals;
    if (dealsByItem.empty())
        return deals;
    const int level = data.UserData()->UserLevel;
    for (const bool orderable : {true, false}) {
        for (const auto& product : products) {
            const bool owned = data.HasUserUnlockItem(*product);
            if (!owned && product->IsHidden && product->UnlockQuestId < 1)
                continue;
            const bool isOrderable =
                owned || (level >= product->UnlockLevel && !product->IsHidden && product->UnlockQuestId < 1);
            const auto item = product->Item();
            if (isOrderable != orderable || !item || item->ItemId <= 0)
                continue;
            const auto found = dealsByItem.find(item->ItemId);
            if (found == dealsByItem.end())
                continue;
            for (const int dealId : found->second) {
                if (deals.contains(dealId))
                    continue;
                if (const auto deal = data.GetSpecialDeal(dealId))
                    deals.Add(dealId, deal->DealName);
            }
        }
    }
    return deals;
}

}

FilterOptions ProductFilter::OptionsOf(const Products& products, bool withCategories, bool withBrands)
{
    // A group may hold thousands of products: each row is looked up once, and the ids are gathered with repeats and
    // settled at the end.
    const auto data = UserDataService::Instance();
    const int vipLevel = data->CurrentVipLevel();
    IdsMet colorsMet, featuresMet, categoriesMet, brandsMet, timesMet;
    // The products are met as the filter panel lists them, those that can be ordered before the locked ones: "new"
    // and "time-limited" lead in the order met so.
    const int level = data->UserData()->UserLevel;
    std::array<std::optional<std::pair<bool, std::size_t>>, LeadingFeatureIds.size()> leadingMet;
    for (std::size_t index = 0; index < products.size(); ++index) {
        const auto& product = products[index];
        const bool owned = data->HasUserUnlockItem(*product);
        if (product->IsHidden && product->UnlockQuestId < 1 && !owned)
            continue;
        const auto item = product->Item();
        const Ptr<IAssetTag> tags = product->ItemId >= 1 ? Ptr<IAssetTag>(item) : Ptr<IAssetTag>(product->Props());
        if (tags) {
            colorsMet.AddAll(tags->GetColorTagIds());
            featuresMet.AddAll(tags->GetFeatureTagIds());
            const bool isLocked =
                !owned && (level < product->UnlockLevel || product->IsHidden || product->UnlockQuestId > 0);
            for (std::size_t lead = 0; lead < LeadingFeatureIds.size(); ++lead) {
                const auto met = std::pair(isLocked, index);
                if (Contains(tags->GetFeatureTagIds(), LeadingFeatureIds[lead]) &&
                    (!leadingMet[lead] || met < *leadingMet[lead]))
                    leadingMet[lead] = met;
            }
        }
        timesMet.Add(data->getVipOrderTime(vipLevel, product->OrderTime));
        // A product's category and brand are known from its props and from its item; one with neither offers none.
        // What has no sub-category is no choice of its own.
        if (const auto props = product->Props()) {
            if (withCategories && props->CategoryId != props->ParentCategoryId)
                categoriesMet.Add(props->CategoryId);
            if (withBrands)
                brandsMet.Add(product->BrandId);
        }
        if (item) {
            if (withCategories && item->CategoryId != item->ParentCategoryId)
                categoriesMet.Add(item->CategoryId);
            if (withBrands)
                brandsMet.Add(item->BrandId);
        }
    }
    const std::vector<int> colors = colorsMet.Take(), features = featuresMet.Take(), times = timesMet.Take();

    FilterOptions options;
    options.FilterColorDict = ByName(colors, [&](int id) { return data->GetColorTagNamesWithoutSymbol({id}); });
    std::vector<int> leading;
    for (std::size_t lead = 0; lead < LeadingFeatureIds.size(); ++lead) {
        if (leadingMet[lead])
            leading.push_back(LeadingFeatureIds[lead]);
    }
    std::ranges::sort(leading, {}, [&](int id) {
        return *leadingMet[static_cast<std::size_t>(std::ranges::find(LeadingFeatureIds, id) -
                                                    LeadingFeatureIds.begin())];
    });
    options.FilterFeatureDict =
        ByName(features, [&](int id) { return data->GetFeatureTagNamesWithoutSymbol({id}); }, leading);
    options.FilterCategoryList = categoriesMet.Take();
    options.FilterBrandList = brandsMet.Take();
    for (const auto& [label, range] : FilterParm::TimeRange()) {
        if (const auto time = std::ranges::lower_bound(times, range.Lower);
            time != times.end() && range.Contains(*time))
            options.FilterTimeDict.Add(label, range);
    }
    options.FilterDealDict = DealsOf(products, *data);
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
    // A deal counts only where the group offers it, under the same name.
    for (const auto& [dealId, name] : _record->DealIdDict) {
        if (const auto offered = options.FilterDealDict.find(dealId);
            offered != options.FilterDealDict.end() && offered->second == name)
            Append(_dealItems, Mapped(UserDataService::Instance()->GetSpecialDealContent(dealId),
                                      [](const auto& content) { return content->UnlockId; }));
    }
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
    return PassesOwnership(product) && PassesTags(product) && HasAny(CategoriesOf(product), _categories) &&
           HasAny(BrandsOf(product), _brands) && HasAny(std::array{product.ItemId}, _dealItems) &&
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
    const auto tags = TagSourceOf(product);
    return tags && HasAny(tags->GetColorTagIds(), _colors) && HasAny(tags->GetFeatureTagIds(), _features);
}
