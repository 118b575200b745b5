/*
 * Works out what has to come off when something goes on, and which default items may return. Both
 * entry points follow one course: make the change through the controller without refreshing, then
 * let PutOnDefaultItems fill the gaps and refresh once with all the parts collected. The outfit
 * itself lives in the controller, so each step reads it afresh and sees what the step before it
 * did.
 */
#include "characters/equipment/IEquipmentControllerExtensions.h"

#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "data/catalogue/Item.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"

using Vessa::Vorn::CosmeticPart;

namespace Korrin::Services::IEquipmentControllerExtensions {

namespace {

// By these two tables a default in category 8 yields to an item in category 1, but not to another
// in category 8.
constexpr int DefaultTopCategories[] = {3, 4, 8};
constexpr int CategoriesOverTop[] = {1, 3, 4, 11, 12, 27, 32, 45};
constexpr int DefaultBottomCategory = 2;
constexpr int CategoriesOverBottom[] = {1, 2, 11, 12, 27, 31};
/// It covers the bottom only when it lies on one of these layers.
constexpr int LongOrShortCategory = 45;
constexpr int BottomLayers[] = {68, 1};

bool TakesPlaceOf(const DB::Item& other, const DB::Item& defaultItem)
{
    if (Contains(DefaultTopCategories, defaultItem.CategoryId))
        return Contains(CategoriesOverTop, other.CategoryId);
    if (defaultItem.CategoryId != DefaultBottomCategory)
        return false;
    // Category 45 always displaces a default top, but a default bottom only by its layers, so it
    // is missing from CategoriesOverBottom.
    if (other.CategoryId == LongOrShortCategory)
        return std::ranges::any_of(other.GetConflictLayerIds(),
                                   [](int layer) { return Contains(BottomLayers, layer); });
    return Contains(CategoriesOverBottom, other.CategoryId);
}

bool LayersConflict(const DB::Item& item, const DB::Item& worn)
{
    const std::vector<int> layers = item.GetConflictLayerIds();
    const std::vector<int> wornLayers = worn.GetConflictLayerIds();
    return std::ranges::any_of(
        ServiceContainer::Resolve<UserDataService>()->AppLibrary3DLayerConflictList(), [&](const auto& rule) {
            // Only this order of the two layers counts; a conflict the other way round needs a
            // rule of its own.
            return Contains(layers, rule->AppLibrary3DLayer1Id) && Contains(wornLayers, rule->AppLibrary3DLayer2Id);
        });
}

ItemList ConflictedItems(const EquipmentController& controller, const DB::Item& item, const ItemList& defaultItems)
{
    return Filter(controller.GetEquippedItems(), [&](const Ptr<DB::Item>& worn) {
        return worn.get() != &item && IsItemConflictedFull(item, *worn, defaultItems);
    });
}

CosmeticPart UnequipConflictedItems(EquipmentController& controller, const DB::Item& item, const ItemList& defaultItems,
                                    bool refreshAllMaterials)
{
    return controller.UnequipItems(ConflictedItems(controller, item, defaultItems), refreshAllMaterials);
}

/// Ends a change that has touched `parts` so far.
CosmeticPart PutOnDefaultItems(EquipmentController& controller, CosmeticPart parts, const ItemList& defaultItems,
                               bool refresh)
{
    // Judged against the outfit before any default returns, so the defaults are not tested against
    // each other here.
    const auto fits = [&](const Ptr<DB::Item>& item) {
        return !controller.IsEquipped(item) && ConflictedItems(controller, *item, defaultItems).empty();
    };
    parts |= controller.EquipAllItems(Filter(defaultItems, fits), false);
    if (refresh && parts != CosmeticPart::None)
        controller.RefreshMaterials(parts);
    return parts;
}

}

bool IsItemConflictedFull(const DB::Item& item, const DB::Item& worn, const ItemList& defaultItems)
{
    const auto isDefault = [&](const DB::Item& candidate) {
        return std::ranges::any_of(defaultItems,
                                   [&](const Ptr<DB::Item>& each) { return each->ItemId == candidate.ItemId; });
    };
    // Two defaults never exclude each other, whatever their layers say, so this has to come first.
    if (isDefault(item) && isDefault(worn))
        return false;
    if ((isDefault(item) && TakesPlaceOf(worn, item)) || (isDefault(worn) && TakesPlaceOf(item, worn)))
        return true;
    // One such item is enough to make the category decide, and the layer rules are then not asked.
    if (item.IsJsonAsset() || worn.IsJsonAsset())
        return item.CategoryId == worn.CategoryId;
    return LayersConflict(item, worn);
}

CosmeticPart EquipItemChecked(EquipmentController& controller, const Ptr<DB::Item>& item, const ItemList& defaultItems,
                              bool refreshAllMaterials)
{
    if (controller.IsEquipped(item))
        return CosmeticPart::None;
    CosmeticPart parts = UnequipConflictedItems(controller, *item, defaultItems, false);
    parts |= controller.EquipItem(item);
    return PutOnDefaultItems(controller, parts, defaultItems, refreshAllMaterials);
}

CosmeticPart UnequipItemChecked(EquipmentController& controller, const Ptr<DB::Item>& equippedItem,
                                const ItemList& defaultItems, bool refreshAllMaterials)
{
    if (!controller.IsEquipped(equippedItem))
        return CosmeticPart::None;
    // The item is off before the defaults are tested, so it no longer blocks one. A default taken
    // off this way returns at once if nothing worn conflicts with it.
    return PutOnDefaultItems(controller, controller.UnequipItem(equippedItem), defaultItems, refreshAllMaterials);
}

}
