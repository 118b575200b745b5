#pragma once

#include "characters/equipment/EquipmentController.h"

/// Dressing as a player expects it: what conflicts comes off, and default items come back wherever there is room.
/// The conflict rules are those of the player data service. Default items are recognised by their ids.
namespace Korrin::Services::IEquipmentControllerExtensions {

Vessa::Vorn::CosmeticPart EquipItemChecked(EquipmentController& controller, const Ptr<DB::Item>& item,
                                           const ItemList& defaultItems, bool refreshAllMaterials);
Vessa::Vorn::CosmeticPart UnequipItemChecked(EquipmentController& controller, const Ptr<DB::Item>& equippedItem,
                                             const ItemList& defaultItems, bool refreshAllMaterials);

/// Whether putting on the first takes off the second. The rules are directed.
bool IsItemConflictedFull(const DB::Item& item, const DB::Item& worn, const ItemList& defaultItems);

}
