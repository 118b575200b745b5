/*
 * Gathers the choices a filter panel can offer for a list of objects, and thins such a list by the
 * choices the player made. DressupFilterOptions walks the list once and returns the options; the
 * two other public functions take them back and pass each stored choice through Offered, so a
 * choice the present list does not offer has no effect. FilterDressupObjects then runs every
 * object through a row of tests, each of which either skips it or lets it go on to the next.
 * Nothing is remembered between calls: all answers come from the arguments and the user data
 * service.
 */
#include "features/dressup/DressupFiltering.h"

#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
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
    // The id alone is not enough: a stored choice of 5 "Red" counts only while the list offers 5
    // under the name "Red". If 5 is now offered as "Rose", the choice falls away.
    std::vector<int> ids;
    for (const auto& [id, name] : chosen)
        if (offered.contains(id) && offered.at(id) == name)
            ids.push_back(id);
    return ids;
}

template <class T> std::vector<T> Offered(const std::vector<T>& chosen, const std::vector<T>& offered)
{
    // Keeps the order and any repeats of the choice; serves both brand or category ids and tattoo
    // labels.
    return Filter(chosen, [&](const T& each) { return Contains(offered, each); });
}

/// The group of a tattoo look; empty for anything else.
std::string TattooLabelOf(UserDataService& data, const IDressupObject& object, const DB::Item& item)
{
    if (item.CategoryId != DB::Category::Tattoo)
        return {};
    // The object may be the look itself, and then its own label is used; otherwise the look is
    // found through the item. An item without a look gives an empty label, which the caller does
    // not offer.
    if (const auto* look = dynamic_cast<const DB::YouCustomization*>(&object))
        return look->TattooUILabel;
    const auto look = data.GetYouCustomizationByItemId(item.ItemId);
    return look ? look->TattooUILabel : std::string();
}

/// Poses, expressions and looks that cost nothing count as the player's.
bool CountsAsOwned(UserDataService& data, const Ptr<IDressupObject>& object)
{
    // A free look is settled here without asking for an unlock record, so it counts as owned even
    // when the player has none.
    const bool freeLook =
        (IsPoseOrExpression(*object) || object.Is<DB::YouCustomization>()) && !object->RequiresPurchaseInDressup();
    return freeLook || data.HasUserUnlockItem(*object);
}

// Feature tags with these ids go ahead of the others when the options are ordered.
constexpr int NewTagId = 116, TimeLimitedTagId = 118;

bool AnyOf(const std::vector<int>& tags, const std::vector<int>& chosen)
{
    // A tag slot of zero or less is empty and matches nothing, even if the chosen ids held a 0:
    // slots 12, 0, 0 against choices 0 and 7 give false.
    return std::ranges::any_of(tags, [&](int tag) { return tag > 0 && Contains(chosen, tag); });
}

}

FilterOptions DressupFilterOptions(UserDataService& data, const Objects& objects, bool haveCategory, bool haveBrand)
{
    // Read once, as it is the same for the whole list.
    const int hideLevel = data.GetFashionHideLevel();
    std::vector<int> brands, categories;
    std::vector<std::string> tattoos;
    std::vector<std::pair<int, std::string>> colours, features;
    const auto add = [](auto& list, const auto& value) {
        if (!Contains(list, value))
            list.push_back(value);
    };
    // Ids already in the list are turned away before the lookup, so a shared tag is fetched once.
    // A tag without a record is left out, since there would be no name to show or to compare in
    // Offered.
    const auto addTag = [](std::vector<std::pair<int, std::string>>& list, int id, const auto& lookUp) {
        if (id <= 0 || std::ranges::any_of(list, [&](const auto& each) { return each.first == id; }))
            return;
        if (const auto tag = lookUp(id))
            list.emplace_back(id, tag->DisplayName);
    };
    for (const auto& object : objects) {
        // What the player cannot see yet offers nothing to choose: a locked object past her fashion hide level, or
        // a hidden one.
        if (!object || (data.IsLocked(*object) && (object->GetUnlockLevel() > hideLevel || object->GetIsHidden())))
            continue;
        // Poses and expressions add their category before the item is looked up, because an object
        // without an item leaves the loop just below.
        if (haveCategory && object->GetUnlockType() == UnlockTypeEnum::Pose)
            add(categories, DB::Category::PoseId);
        if (haveCategory && object->GetUnlockType() == UnlockTypeEnum::Expression)
            add(categories, DB::Category::Expression);
        const auto item = data.GetItem(object->GetItemId());
        if (!item)
            continue;
        if (haveBrand && item->BrandId != 0)
            add(brands, item->BrandId);
        // An item filed directly under a top category, where both ids are the same, offers no
        // category: 7 under 7 adds nothing, 71 under 7 adds 71.
        if (haveCategory && item->CategoryId != item->ParentCategoryId)
            add(categories, item->CategoryId);
        // Labels stay in the order in which they were met; unlike brands and categories they are
        // not sorted later.
        if (const std::string label = TattooLabelOf(data, *object, *item); !label.empty())
            add(tattoos, label);
        for (const int id : {item->ColorTagId1, item->ColorTagId2, item->ColorTagId3})
            addTag(colours, id, [&](int each) { return data.GetColorTag(each); });
        for (const int id : {item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3, item->FeatureTagId4,
                             item->FeatureTagId5, item->FeatureTagId6})
            addTag(features, id, [&](int each) { return data.GetFeatureTag(each); });
    }
    FilterOptions options;
    std::ranges::sort(brands);
    std::ranges::sort(categories);
    options.FilterBrandList = std::move(brands);
    options.FilterCategoryList = std::move(categories);
    options.FilterTattooList = std::move(tattoos);
    // Colours with the same name keep the order in which they were met. The names are moved out
    // right after, so the sort has to come first.
    std::ranges::stable_sort(colours, {}, &std::pair<int, std::string>::second);
    for (auto& [id, name] : colours)
        options.FilterColorDict[id] = std::move(name);
    // The new and limited-time marks lead, as they were met.
    const auto isMark = [](const auto& each) { return each.first == NewTagId || each.first == TimeLimitedTagId; };
    // The partition returns the part after the marks, and sorting that part changes the features
    // in place. Met as 30 "Velvet", 118, 12 "Lace", 116, they end as 118, 116, 12 "Lace", 30
    // "Velvet".
    const auto rest = std::ranges::stable_partition(features, isMark);
    std::ranges::stable_sort(rest, {}, &std::pair<int, std::string>::second);
    for (auto& [id, name] : features)
        options.FilterFeatureDict[id] = std::move(name);
    return options;
}

bool IsDressupFilterEnabled(const FilterParm& filter, const FilterOptions& options)
{
    // A Show flag restricts when it is off, so one flag off is enough. The scope plays no part
    // here: a chosen brand that the list offers counts even where brands are not tested.
    return filter.IsFilteringName || !Offered(filter.ColorIdDict, options.FilterColorDict).empty() ||
           !Offered(filter.FeatureIdDict, options.FilterFeatureDict).empty() ||
           !Offered(filter.TattooList, options.FilterTattooList).empty() ||
           !Offered(filter.BrandIdList, options.FilterBrandList).empty() ||
           !Offered(filter.CategoryIdList, options.FilterCategoryList).empty() || !filter.ShowOwned ||
           !filter.ShowNotOwn || !filter.ShowQuestItem || !filter.ShowUsed || !filter.ShowNotUsed;
}

Objects FilterDressupObjects(UserDataService& data, const Objects& objects, const FilterParm& filter,
                             const FilterOptions& options, const DressupFilterScope& scope)
{
    // From here on an empty list means that its test is skipped. The scope turns a test off by
    // leaving its list empty, just as if the player had chosen nothing.
    const std::vector<std::string> tattoos =
        scope.ShowsTattoos ? Offered(filter.TattooList, options.FilterTattooList) : std::vector<std::string>();
    const std::vector<int> colours = Offered(filter.ColorIdDict, options.FilterColorDict);
    const std::vector<int> features = Offered(filter.FeatureIdDict, options.FilterFeatureDict);
    const std::vector<int> brands =
        scope.ByBrand ? Offered(filter.BrandIdList, options.FilterBrandList) : std::vector<int>();
    const std::vector<int> categories =
        scope.ByCategory ? Offered(filter.CategoryIdList, options.FilterCategoryList) : std::vector<int>();
    // The daily item of another day is not to be had: it shows only once it is the player's.
    const bool hideOutdated = filter.ShowNotOwn || !IsDressupFilterEnabled(filter, options);
    // With ShowNotOwn off the filter counts as enabled, so hideOutdated is false and this test is
    // not run. The ownership test then drops what the player lacks, apart from free poses,
    // expressions and looks.
    const auto outdated = [&](const IDressupObject& object) {
        return data.IsOutDatedDailyTItem(object) && !data.HasUserUnlockItem(object);
    };
    Objects kept;
    for (const auto& object : objects) {
        if (!object)
            continue;
        // With both flags on there is nothing to decide, and the ownership lookup is saved. With
        // both off the list ends empty: an owned object fails the first half of the condition, any
        // other the second.
        if (!filter.ShowOwned || !filter.ShowNotOwn) {
            const bool owned = CountsAsOwned(data, object);
            if ((!filter.ShowOwned && (owned || data.IsOutDatedDailyTItem(*object))) || (!filter.ShowNotOwn && !owned))
                continue;
        }
        if (!filter.ShowUsed || !filter.ShowNotUsed) {
            // Without IsUsed no object is used, so switching ShowNotUsed off then drops
            // everything.
            const bool used = scope.IsUsed && scope.IsUsed(*object);
            if ((!filter.ShowUsed && used) || (!filter.ShowNotUsed && !used))
                continue;
        }
        // Asks for a real unlock, not CountsAsOwned: a free pose tied to a quest is dropped too
        // until the player has unlocked it.
        if (!filter.ShowQuestItem && object->GetUnlockQuestId() >= 1 && !data.HasUserUnlockItem(*object))
            continue;
        if (hideOutdated && outdated(*object))
            continue;
        const bool isPose = object->GetUnlockType() == UnlockTypeEnum::Pose;
        const bool isExpression = object->GetUnlockType() == UnlockTypeEnum::Expression;
        const auto item = data.GetItem(object->GetItemId());
        // One match is enough. A pose or expression matches by its type, so it needs no item;
        // anything else must have an item of a chosen category.
        if (!categories.empty() && !(isPose && Contains(categories, DB::Category::PoseId)) &&
            !(isExpression && Contains(categories, DB::Category::Expression)) &&
            !(item && Contains(categories, item->CategoryId)))
            continue;
        // Any chosen brand, colour or feature drops these objects. The flag stands first in the
        // three tests below because it also keeps them from reading a null item.
        const bool tagless = IsPoseOrExpression(*object) || !item;
        if (!brands.empty() && (tagless || !Contains(brands, item->BrandId)))
            continue;
        // Within one kind a single shared tag is enough, but the kinds add up: with colour 3 and
        // feature 8 chosen, an item with colour 3 and without feature 8 goes.
        if (!colours.empty() && (tagless || !AnyOf({item->ColorTagId1, item->ColorTagId2, item->ColorTagId3}, colours)))
            continue;
        if (!features.empty() && (tagless || !AnyOf({item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3,
                                                     item->FeatureTagId4, item->FeatureTagId5, item->FeatureTagId6},
                                                    features)))
            continue;
        // The item's own category wins; the type decides only when there is no item. 0 means no
        // category, and nothing is looked up for it.
        const int categoryId = item           ? item->CategoryId
                               : isPose       ? DB::Category::PoseId
                               : isExpression ? DB::Category::Expression
                                              : 0;
        // Runs whatever the filter says. An object goes only if its category has a record with
        // both flags off; one without a record stays.
        if (const auto category = categoryId ? data.GetCategory(categoryId) : nullptr;
            category && !category->OnlyForYou && !category->CanDressup)
            continue;
        // Only looks are tested for their group; objects of other types pass whatever groups are
        // chosen.
        if (const auto* look = dynamic_cast<const DB::YouCustomization*>(object.get());
            look && !tattoos.empty() && !Contains(tattoos, look->TattooUILabel))
            continue;
        // Products are searched by product id, everything else by sort id, both along with the
        // name. An empty search text lets all through.
        if (filter.IsFilteringName && !filter.FilteringName.empty() &&
            !filter.MatchesSearch(object->IsProduct() ? object->GetProductId() : object->GetSortId(),
                                  object->GetName()))
            continue;
        kept.push_back(object);
    }
    return kept;
}
