/*
 * Keeps a working list of the items on one mannequin, filled from the stored rows and changed in
 * memory by equipping and unequipping. When the mannequin has a figure in the scene, the furniture
 * service applies each change and its returned list replaces the working one; otherwise the list
 * is edited here. Saving writes the list out, while reloading or closing replaces it with what is
 * stored, so a wanted change must be saved before the screen closes.
 */
#include "features/dressup/MannequinDressupManager.h"

#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "controller/GameController.h"
#include "data/user/UserMannequinWornItem.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/UserDataService.h"
#include "services/analytics/UserStatLogger.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/furniture/FurnitureView.h"

using Korrin::Services::ItemList;
namespace Extensions = Korrin::Services::IEquipmentControllerExtensions;

namespace {

// Null while there is no game instance.
Ptr<Korrin::Services::FurnitureService> Furnitures()
{
    const auto game = GameController::Instance();
    return game ? game->FurnitureService : nullptr;
}

/// The piece's figure, when it has one to dress in the scene.
Handle<FurnitureView> DressedView(const Ptr<Korrin::Services::QoxaFurniture>& furniture)
{
    const auto service = Furnitures();
    const auto view = service && furniture ? service->GetFurnitureView(furniture) : nullptr;
    // A view without an equipment controller counts as no figure, which sends Equip and Unequip to
    // their list-only branches.
    return view && view->EquipmentController ? view : nullptr;
}

}

MannequinDressupManager::MannequinDressupManager(Ptr<::UserDataService> data,
                                                 Ptr<Korrin::Services::QoxaFurniture> furniture,
                                                 WeakPtr<::DressupViewModel> screen)
    : DressupManager(std::move(data), std::move(screen)), QoxaFurniture(std::move(furniture))
{
    // StoredItems reads the furniture and the data service, so both must be set before this runs.
    // A null furniture gives an empty list.
    CurrentlyWornItems = StoredItems();
    if (const auto game = GameController::Instance(); game && game->DialogCamera)
        game->TurnOnDialogCamera();
}

ItemList MannequinDressupManager::StoredItems() const
{
    ItemList items;
    if (!QoxaFurniture)
        return items;
    // Rows whose item id finds no item are left out, so this list holds no null entries.
    for (const auto& row : UserDataService->GetUserMannequinWornItemList(QoxaFurniture->UserFurnitureId()))
        if (const auto item = UserDataService->GetItem(row->ItemId))
            items.push_back(item);
    return items;
}

Ptr<DB::Item> MannequinDressupManager::ItemOf(const IDressupObject& dressupObject) const
{
    // Poses and expressions yield null, which makes Equip and Unequip do nothing and IsWearing
    // answer false.
    const auto type = dressupObject.GetUnlockType();
    if (type == UnlockTypeEnum::Pose || type == UnlockTypeEnum::Expression)
        return nullptr;
    return UserDataService->GetItem(dressupObject.GetItemId());
}

DressupManager::ObjectList MannequinDressupManager::GetCurrentWornList(bool)
{
    ObjectList list;
    for (const auto& item : CurrentlyWornItems) {
        if (!item)
            continue;
        // An award item is replaced by its listings, so the result can differ in length from the
        // worn list: one plain item plus an award with two listings gives three entries.
        if (item->IsAwardItem) {
            for (auto& prize : AwardListings(*item, false))
                list.push_back(std::move(prize));
            continue;
        }
        list.push_back(New<CurrentlyWornItem>(item));
    }
    return list;
}

void MannequinDressupManager::Equip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly)
{
    const auto item = dressupObject ? ItemOf(*dressupObject) : nullptr;
    if (!item)
        return;
    // A view here proves that the service exists, hence the unchecked call below.
    if (DressedView(QoxaFurniture)) {
        CurrentlyWornItems = Furnitures()->EquipMannequinItem(QoxaFurniture, item);
    } else {
        // A piece whose figure is not in the scene keeps its list here alone; what the new item takes the place of
        // comes off, as the figure's own rules would take it off.
        std::erase_if(CurrentlyWornItems, [&](const Ptr<DB::Item>& worn) {
            // Dropping the same id first prevents duplicates: with 3 and 7 worn and no conflict,
            // equipping 7 leaves 3, 7.
            return !worn || worn->ItemId == item->ItemId || Extensions::IsItemConflictedFull(*item, *worn, {});
        });
        CurrentlyWornItems.push_back(item);
    }
    // Without a save the change stays in memory: IsWearing keeps answering from the stored rows,
    // and a reload discards it.
    if (saveInstantly)
        SaveCurrentWornItems();
}

void MannequinDressupManager::Unequip(const Ptr<IDressupObject>& dressupObject, bool saveInstantly)
{
    const auto item = dressupObject ? ItemOf(*dressupObject) : nullptr;
    if (!item)
        return;
    if (DressedView(QoxaFurniture))
        CurrentlyWornItems = Furnitures()->UnequipMannequinItem(QoxaFurniture, item);
    else
        std::erase_if(CurrentlyWornItems,
                      [&](const Ptr<DB::Item>& worn) { return !worn || worn->ItemId == item->ItemId; });
    if (saveInstantly)
        SaveCurrentWornItems();
}

bool MannequinDressupManager::SaveDressup()
{
    Korrin::Services::UserStatLogger stats;
    ++stats.TotalMannequinfDressup;
    SaveCurrentWornItems();
    // The flag is returned as UpdateQuestStatus last set it; it is not worked out again here.
    return PendingQuestComplete;
}

void MannequinDressupManager::SaveCurrentWornItems()
{
    if (!QoxaFurniture || !QoxaFurniture->UserFurniture)
        return;
    try {
        UserDataService->SaveUserMannequinWornItems(QoxaFurniture->UserFurniture, CurrentlyWornItems);
    } catch (const SQLite::SQLiteException&) {
        // The mannequin wears again what the save holds, as the character's figure does.
        ReloadEquippedItems(false);
        // Rethrown after the reload, so the caller learns of the failure once the unsaved changes
        // are already gone.
        throw;
    }
}

bool MannequinDressupManager::IsWearing(const IDressupObject& dressupObject)
{
    return IsWearing(ItemOf(dressupObject), dressupObject.GetUnlockType(), dressupObject.GetUnlockId());
}

bool MannequinDressupManager::IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int)
{
    // The type is checked here too, since a caller can pass an item directly without going through
    // ItemOf.
    if (!item || !QoxaFurniture || unlockType == UnlockTypeEnum::Pose || unlockType == UnlockTypeEnum::Expression)
        return false;
    // What is stored: an item only tried on is not worn.
    for (const auto& row : UserDataService->GetUserMannequinWornItemList(QoxaFurniture->UserFurnitureId()))
        if (row->ItemId == item->ItemId)
            return true;
    return false;
}

void MannequinDressupManager::ReloadEquippedItems(bool)
{
    CurrentlyWornItems = StoredItems();
    // The list is reset even when there is no service to update the figure.
    if (const auto service = Furnitures(); service && QoxaFurniture)
        service->SyncMannequin(QoxaFurniture, CurrentlyWornItems);
}

void MannequinDressupManager::OnClose()
{
    ReloadEquippedItems(true);
    if (const auto game = GameController::Instance(); game && game->DialogCamera)
        game->TurnOffDialogCamera();
}

bool MannequinDressupManager::UpdateQuestStatus()
{
    const auto service = Furnitures();
    // Leaving here keeps the earlier PendingQuestComplete value, although the answer is false.
    if (!service || !QoxaFurniture || !service->GetFurnitureView(QoxaFurniture->UserFurnitureId()))
        return false;
    // Needs no null check, because Furnitures() returns a service only when the game instance
    // exists.
    const auto game = GameController::Instance();
    if (game->QuestService())
        game->QuestService()->UpdateMannequin();
    if (const auto events = EventController::Instance())
        events->UpdateMannequin();
    // Asked after the updates above, so that the answer takes in any quest they have just
    // finished.
    PendingQuestComplete = game->QuestService() && game->QuestService()->HaveFinishedQuest();
    return PendingQuestComplete;
}
