/*
 * Counts the player's pieces against the capacity of a boutique, sells more capacity for coins,
 * and dresses mannequins. Only racks and tables have a limit, kept in the user's row for the
 * boutique; other types get `NoLimit`. A purchase runs from the price through the VIP reduction to
 * the payment, which calls back to write the new capacity, and then has the counts on show
 * refreshed. The mannequin methods work on the equipment controller of the piece's view, except
 * the last, which reads the stored rows.
 */
#include "world/FurnitureService.h"

#include "characters/equipment/EquipmentController.h"
#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserMannequinWornItem.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Log.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"

namespace Korrin::Services {
namespace {

constexpr int FurnitureCapacityMasterFactor = 40;

int CurrentBoutiqueId()
{
    const auto game = GameController::Instance();
    return game ? game->CurrentBoutiqueId : 0;
}

}

// Counted afresh from `FurnitureList` at each call, so there is no stored number to keep in step
// when pieces come and go.
int FurnitureService::GetOccupiedCapacity(int furnitureTypeId) const
{
    return static_cast<int>(std::ranges::count_if(FurnitureList, [&](const Piece& piece) {
        return piece->IsOwnedFurniture() && piece->FurnitureTypeId() == furnitureTypeId;
    }));
}

int FurnitureService::CurrentRacksOnBoutique() const
{
    return GetOccupiedCapacity(static_cast<int>(FurnitureTypeIds::rack));
}

int FurnitureService::CurrentTablesOnBoutique() const
{
    return GetOccupiedCapacity(static_cast<int>(FurnitureTypeIds::table));
}

void FurnitureService::RefreshOccupiedFurniture(int furnitureTypeId)
{
    // A type of 0 stands for both racks and tables; a type that is neither raises nothing. The
    // strings are the names of the two getters above and have to change together with them.
    const bool racks = furnitureTypeId == 0 || furnitureTypeId == FurnitureTypeIds::rack;
    const bool tables = furnitureTypeId == 0 || furnitureTypeId == FurnitureTypeIds::table;
    if (racks)
        RaisePropertyChanged("CurrentRacksOnBoutique");
    if (tables)
        RaisePropertyChanged("CurrentTablesOnBoutique");
}

// Without a user row for the boutique the answer is 0 for every type, even for those that
// otherwise have no limit.
int FurnitureService::GetCurrentMaxCapacity(int boutiqueId, int furnitureTypeId) const
{
    const auto boutique = UserDataService->GetUserBoutiqueByBoutiqueId(boutiqueId);
    if (!boutique)
        return 0;
    if (furnitureTypeId == FurnitureTypeIds::table)
        return boutique->TableCapacity;
    if (furnitureTypeId == FurnitureTypeIds::rack)
        return boutique->RackCapacity;
    return NoLimit;
}

int FurnitureService::GetNextMaxCapacity(int boutiqueId, int furnitureTypeId) const
{
    const int current = GetCurrentMaxCapacity(boutiqueId, furnitureTypeId);
    // 0 and `NoLimit` come back unchanged; a capacity of 3 gives 4.
    return current == 0 || current == NoLimit ? current : current + 1;
}

bool FurnitureService::HaveAvailableCapacity(int furnitureTypeId) const
{
    // The comparison is strict, as it asks about room for one more: with a capacity of 4, three
    // pieces leave room and four do not. Without a user row it is 0 < 0, so there is no room.
    return GetOccupiedCapacity(furnitureTypeId) < GetCurrentMaxCapacity(CurrentBoutiqueId(), furnitureTypeId);
}

int FurnitureService::GetUpgradeCapacityCost(int boutiqueId, int furnitureTypeId) const
{
    const int limit = GetCurrentMaxCapacity(boutiqueId, furnitureTypeId);
    // Without a limit there is nothing to buy, and the price must not overflow.
    if (limit == NoLimit)
        return 0;
    const auto boutique = UserDataService->GetBoutique(boutiqueId);
    if (!boutique)
        return 0;
    // The price grows with the capacity that is being bought. With a limit of 3, a first factor of
    // 100 and a second of 2, it is 100 + (3 * 40 + 40) * 2 = 420. Factors that bring the sum below
    // zero give a price of 0.
    return std::max(0, boutique->CapacityCostFactor1 +
                           (limit * FurnitureCapacityMasterFactor + FurnitureCapacityMasterFactor) *
                               boutique->CapacityCostFactor2);
}

void FurnitureService::BuyFurnitureCapacity(int boutiqueId, int furnitureTypeId)
{
    const int price = GetUpgradeCapacityCost(boutiqueId, furnitureTypeId);
    // From here on the VIP price counts: it is what is paid and also what the statistics are told.
    const int cost = UserDataService->getVipUpgradeCapacityCost(UserDataService->CurrentVipLevel(), price);
    Log::Info("BuyFurnitureCapacity:   original Price: {} New Price: {}", price, cost);
    const TransactionPlace place = furnitureTypeId == FurnitureTypeIds::rack    ? TransactionPlace::RACK_CAPACITY
                                   : furnitureTypeId == FurnitureTypeIds::table ? TransactionPlace::TABLE_CAPACITY
                                                                                : TransactionPlace::NONE;
    // The new capacity is written in the payment's own transaction.
    GameController::Instance()->SpendCurrency(CurrencyType::CURRENCY_COIN, cost,
                                              Keep(this,
                                                   [this](bool spent) {
                                                       // A payment that did not go through leaves the
                                                       // display alone.
                                                       if (spent)
                                                           RefreshOccupiedFurniture();
                                                   }),
                                              place, false, {}, Keep(this, [this, boutiqueId, furnitureTypeId, cost] {
                                                  IncreaseFurnitureCapacity(boutiqueId, furnitureTypeId, cost);
                                              }));
}

void FurnitureService::IncreaseFurnitureCapacity(int boutiqueId, int furnitureTypeId, int purchaseCost)
{
    const auto boutique = UserDataService->GetUserBoutiqueByBoutiqueId(boutiqueId);
    if (!boutique)
        return;
    const auto row = UserDataService->GetBoutique(boutiqueId);
    // Has to be worked out before either capacity is written below, because it is derived from the
    // stored one; read afterwards, it would be one too high.
    const int next = GetNextMaxCapacity(boutiqueId, furnitureTypeId);
    // Also serves as the mark that the type was a rack or a table. For another type it stays null,
    // so nothing is saved and no event is sent, yet the counter and the transaction log below
    // still run, with the kind `none` and a quantity of 0.
    const char* event = nullptr;
    auto kind = TransactionSubSubType::none;
    int quantity = 0;
    if (furnitureTypeId == FurnitureTypeIds::table) {
        boutique->TableCapacity = next;
        event = "Add_Table_Capacity_";
        kind = TransactionSubSubType::table;
        quantity = next;
    } else if (furnitureTypeId == FurnitureTypeIds::rack) {
        boutique->RackCapacity = next;
        event = "Add_Rack_Capacity_";
        kind = TransactionSubSubType::rack;
        quantity = next;
    }
    if (event) {
        boutique->Save();
        // The boutique's short name completes the event's name, and the new capacity goes along as
        // its value. Without a row in the game data the name ends at the underscore.
        TenjinService::SendEvent(event + (row ? row->BoutiqueNameShort : std::string()), next);
    }
    // Goes up by one for each purchase, whichever type was bought.
    ++UserDataService->UserStatLogger()->TotalRackTablesCapacity;
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogTransaction(TransactionType::coins_out, TransactionSubType::table_rack_capacity, kind,
                                   purchaseCost, 0, "", quantity, row ? row->BoutiqueName : std::string());
}

// Mannequins

RowList<DB::Item> FurnitureService::EquipMannequinItem(const Piece& furniture, const Ptr<DB::Item>& item)
{
    const auto view = GetFurnitureView(furniture);
    if (!view || !view->EquipmentController)
        return {};
    // What the new item takes the place of comes off first; an item already worn changes nothing.
    IEquipmentControllerExtensions::EquipItemChecked(*view->EquipmentController, item, {}, true);
    // Read back after the change, so the list also reflects what the new item displaced. An empty
    // list can mean a bare mannequin or a piece with no view or controller.
    return view->EquipmentController->GetEquippedItems();
}

RowList<DB::Item> FurnitureService::UnequipMannequinItem(const Piece& furniture, const Ptr<DB::Item>& item)
{
    const auto view = GetFurnitureView(furniture);
    if (!view || !view->EquipmentController)
        return {};
    view->EquipmentController->UnequipItem(item);
    view->EquipmentController->RefreshAllMaterials();
    return view->EquipmentController->GetEquippedItems();
}

void FurnitureService::SyncMannequin(const Piece& furniture, const RowList<DB::Item>& items)
{
    if (const auto view = GetFurnitureView(furniture); view && view->EquipmentController)
        view->EquipmentController->SyncItems(items);
}

// Needs no view, since it goes by the row id alone. A worn row whose item cannot be found is
// skipped, so the list may be shorter than the stored one.
RowList<DB::Item> FurnitureService::GetAllMannequinEquippedItems(int userFurnitureId) const
{
    RowList<DB::Item> items;
    for (const auto& worn : UserDataService->GetUserMannequinWornItemList(userFurnitureId))
        if (const auto item = UserDataService->GetItem(worn->ItemId))
            items.push_back(item);
    return items;
}

}
