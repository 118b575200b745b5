#include "features/dressup/DressupFiltering.h"

#include "data/catalogue/Brand.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/YouCustomization.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"

namespace {

using Objects = std::vector<Ptr<IDressupObject>>;

/// The entries of a choice that the list also offers, under the same name.
std::vector<int> Offered(const OrderedMap<int, std::string>& chosen, const OrderedMap<int, std::string>& offered)
{
    std::vector<int> ids;
    for (const auto& [id, name] : chosen)
        if (offered.contains(id) && offered.at(id) == name)
            ids.push_back(id);
    return ids;
}

std::vector<int> Offered(const std::vector<int>& chosen, const std::vector<int>& offered)
{
    return Filter(chosen, [&](int id) { return Contains(offered, id); });
}

bool IsPoseOrExpression(const IDressupObject& object)
{
    return object.GetUnlockType() == UnlockTypeEnum::Pose || object.GetUnlockType() == UnlockTypeEnum::Expression;
}

/// Poses, expressions and looks that cost nothing count as the player's.
bool CountsAsOwned(UserDataService& data, const Ptr<IDressupObject>& object)
{
    const bool freeLook =
        (IsPoseOrExpression(*object) || object.Is<DB::YouCustomization>()) && !object->RequiresPurchaseInDressup();
    return freeLook || data.HasUserUnlockItem(*object);
}

bool AnyOf(const std::vector<int>& tags, const std::vector<int>& chosen)
{
    return std::ranges::any_of(tags, [&](int tag) { return tag > 0 && Contains(chosen, tag); });
}

}

FilterOptions DressupFilterOptions(UserDataService& data, const Objects& objects)
{
    FilterOptions options;
    for (const auto& object : objects) {
        const auto item = object ? data.GetItem(object->GetItemId()) : nullptr;
        if (!item)
            continue;
        // Each tag is looked up once for the whole list.
        for (const int id : {item->ColorTagId1, item->ColorTagId2, item->ColorTagId3})
            if (id > 0 && !options.FilterColorDict.contains(id))
                if (const auto tag = data.GetColorTag(id))
                    options.FilterColorDict[id] = tag->DisplayName;
        for (const int id : {item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3, item->FeatureTagId4,
                             item->FeatureTagId5, item->FeatureTagId6})
            if (id > 0 && !options.FilterFeatureDict.contains(id))
                if (const auto tag = data.GetFeatureTag(id))
                    options.FilterFeatureDict[id] = tag->DisplayName;
        if (item->BrandId > 0 && !Contains(options.FilterBrandList, item->BrandId))
            options.FilterBrandList.push_back(item->BrandId);
        if (!Contains(options.FilterCategoryList, item->CategoryId))
            options.FilterCategoryList.push_back(item->CategoryId);
    }
    return options;
}

bool IsDressupFilterEnabled(const FilterParm& filter, const FilterOptions& options)
{
    return (filter.IsFilteringName && !filter.FilteringName.empty()) ||
           !Offered(filter.ColorIdDict, options.FilterColorDict).empty() ||
           !Offered(filter.FeatureIdDict, options.FilterFeatureDict).empty() ||
           !Offered(filter.BrandIdList, options.FilterBrandList).empty() || !filter.ShowOwned || !filter.ShowNotOwn ||
           !filter.ShowQuestItem;
}

Objects FilterDressupObjects(UserDataService& data, const Objects& objects, const FilterParm& filter,
                             const FilterOptions& options)
{
    const std::vector<int> colours = Offered(filter.ColorIdDict, options.FilterColorDict);
    const std::vector<int> features = Offered(filter.FeatureIdDict, options.FilterFeatureDict);
    const std::vector<int> brands = Offered(filter.BrandIdList, options.FilterBrandList);
    // The daily item of another day is not to be had: it shows only once it is the player's.
    const bool hideOutdated = filter.ShowNotOwn || !IsDressupFilterEnabled(filter, options);
    const auto outdated = [&](const IDressupObject& object) {
        return data.IsOutDatedDailyTItem(object) && !data.HasUserUnlockItem(object);
    };
    Objects kept;
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (!filter.ShowOwned || !filter.ShowNotOwn) {
            const bool owned = CountsAsOwned(data, object);
            if ((!filter.ShowOwned && (owned || data.IsOutDatedDailyTItem(*object))) || (!filter.ShowNotOwn && !owned))
                continue;
        }
        if (hideOutdated && outdated(*object))
            continue;
        if (!filter.ShowQuestItem && object->GetUnlockQuestId() >= 1 && !data.HasUserUnlockItem(*object))
            continue;
        const auto item = data.GetItem(object->GetItemId());
        const bool tagless = IsPoseOrExpression(*object) || !item;
        if (!brands.empty() && (tagless || !Contains(brands, item->BrandId)))
            continue;
        if (!colours.empty() && (tagless || !AnyOf({item->ColorTagId1, item->ColorTagId2, item->ColorTagId3}, colours)))
            continue;
        if (!features.empty() && (tagless || !AnyOf({item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3,
                                                     item->FeatureTagId4, item->FeatureTagId5, item->FeatureTagId6},
                                                    features)))
            continue;
        if (filter.IsFilteringName && !filter.FilteringName.empty() &&
            !filter.MatchesSearch(object->IsProduct() ? object->GetProductId() : object->GetSortId(),
                                  object->GetName()))
            continue;
        kept.push_back(object);
    }
    return kept;
}
