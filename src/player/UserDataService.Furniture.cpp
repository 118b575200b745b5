/*
 * Serves the furniture, colour, wallpaper and floor tile catalogues together with the pieces and
 * inventories the player owns. Lookups search lists kept in the shared _state, so rows handed out
 * are the same objects other callers hold, and edits to them are seen by all. A price is built
 * from the catalogue row, the owned quantity in the inventory and the discount of the current VIP
 * level. Buying raises the inventory and adds a placed piece in one atomic step, while the list of
 * placed pieces is kept in line by hand on adding and removing.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureLevelLimit.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Wallpaper.h"
#include "data/user/UserData.h"
#include "data/user/UserFloorTileInventory.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserWallpaperInventory.h"

const RowList<DB::Furniture>& UserDataService::FurnitureList()
{
    return _state->Once(_state->Furniture, [&] {
        auto list = Table<DB::Furniture>().ToList();
        // The map points at the same rows as the list, so a colour pushed through it shows up in
        // the list that is returned. Colours that name an unknown furniture are passed over.
        const auto byId = MapRows(list, &DB::Furniture::FurnitureId);
        for (const auto& color : FurnitureColorList()) {
            if (const auto furniture = byId.ValueOr(color->FurnitureId))
                furniture->FurnitureColorList.push_back(color);
        }
        return list;
    });
}

const RowMap<DB::Furniture>& UserDataService::FurnitureDict()
{
    // Built from FurnitureList rather than from the table, so that a row found by id is the same
    // object as the one in the list and carries its colours.
    return _state->Once(_state->FurnitureById, [&] { return MapRows(FurnitureList(), &DB::Furniture::FurnitureId); });
}

Ptr<DB::Furniture> UserDataService::GetFurniture(int furnitureId)
{
    // Zero gets only an info line, while any other unknown id is logged as an error. Both end in
    // null, which callers have to expect.
    if (furnitureId == 0) {
        Log::Info("<color=red>why furniture id is 0 </color>");
        return nullptr;
    }
    auto furniture = FurnitureDict().ValueOr(furnitureId);
    if (!furniture)
        Log::Error("Could not find Furniture Id {0}.", furnitureId);
    return furniture;
}

// Unlike the lookup by id, this does not return null: an unknown name is logged and then thrown as
// a KeyError.
Ptr<DB::Furniture> UserDataService::GetFurnitureByName(std::string_view furnitureName)
{
    if (auto furniture = FindRow(FurnitureList(), &DB::Furniture::FurnitureName, furnitureName))
        return furniture;
    const KeyError error("Couldn't find Furniture object with FurnitureName = {0}", furnitureName);
    Log::Exception(error);
    throw error;
}

RowList<DB::Furniture> UserDataService::GetFurnitureByType(int furnitureTypeId)
{
    return FindRows(FurnitureList(), &DB::Furniture::FurnitureTypeId, furnitureTypeId);
}

const RowList<DB::FurnitureColor>& UserDataService::FurnitureColorList()
{
    return _state->All(_state->FurnitureColors);
}

RowList<DB::FurnitureColor> UserDataService::GetFurnitureColorList(const Ptr<DB::Furniture>& furniture)
{
    return FindRows(FurnitureColorList(), &DB::FurnitureColor::FurnitureId, furniture->FurnitureId);
}

Ptr<DB::FurnitureColor> UserDataService::GetFurnitureColor(int furnitureColorId)
{
    return FindRow(FurnitureColorList(), &DB::FurnitureColor::FurnitureColorId, furnitureColorId);
}

// Nothing in the colour rows is checked for being a default; the row that FindRow yields for the
// furniture is the one used.
Ptr<DB::FurnitureColor> UserDataService::GetDefaultFurnitureColor(int furnitureId)
{
    return FindRow(FurnitureColorList(), &DB::FurnitureColor::FurnitureId, furnitureId);
}

const RowList<DB::FurnitureType>& UserDataService::FurnitureTypeList()
{
    return _state->All(_state->FurnitureTypes);
}

Ptr<DB::FurnitureType> UserDataService::GetFurnitureType(int furnitureTypeId)
{
    return FindRow(FurnitureTypeList(), &DB::FurnitureType::FurnitureTypeId, furnitureTypeId);
}

int UserDataService::FurnitureMinLevel(int unlockQuestId, int furnitureTypeId)
{
    // At least one furniture of the type must carry this quest, since element 0 is read without a
    // check. With unlock levels 12, 4 and 9 the sort puts 4 first and 4 is returned.
    const auto matches = FindRows(GetFurnitureByType(furnitureTypeId), &DB::Furniture::UnlockQuestId, unlockQuestId);
    return SortedBy(matches, &DB::Furniture::UnlockLevel).at(0)->UnlockLevel;
}

const RowList<DB::FurnitureLevelLimit>& UserDataService::FurnitureLevelLimitList()
{
    return _state->All(_state->FurnitureLevelLimits);
}

bool UserDataService::HasFurnitureLevelLimit(const Ptr<DB::Furniture>& furniture)
{
    return FindRow(FurnitureLevelLimitList(), &DB::FurnitureLevelLimit::FurnitureId, furniture->FurnitureId) != nullptr;
}

// Looks for a limit set for exactly the given level, or the player's own level when none is given,
// and otherwise falls back to the limit with the highest level. With rows for levels 1 to 10, a
// player at level 14 gets the row for 10.
Ptr<DB::FurnitureLevelLimit> UserDataService::GetFurnitureLevelLimit(const Ptr<DB::Furniture>& furniture,
                                                                     std::optional<int> userLevel)
{
    using Limit = DB::FurnitureLevelLimit;
    const auto limits = FindRows(FurnitureLevelLimitList(), &Limit::FurnitureId, furniture->FurnitureId);
    // The argument of value_or is evaluated even when a level was passed in, so the player's data
    // is read either way.
    if (auto exact = FindRow(limits, &Limit::UserLevel, userLevel.value_or(UserData()->UserLevel)))
        return exact;
    return FirstOrDefault(SortedBy(limits, Descending(&Limit::UserLevel)));
}

int UserDataService::GetFurnitureMaxQty(int furnitureId)
{
    const int maxQty = GetFurniture(furnitureId)->MaxQty;
    // A MaxQty of 0 means that no limit was set for the furniture, and 5 is used in its place.
    return maxQty != 0 ? maxQty : 5;
}

// Prices the next piece in one of two ways. Once the owned quantity reaches the maximum, the price
// is a flat gem cost, 12 if none is set, with neither escalation nor VIP discount. Below it, the
// base cost grows with each piece owned and is then lowered for the VIP level. The furniture id
// must be a known one, because the row is read without a null check.
UserDataService::Price UserDataService::GetFurniturePrice(int furnitureId)
{
    const auto furniture = GetFurniture(furnitureId);
    const int owned = GetUserFurnitureInventory(furniture->FurnitureId)->Quantity;
    if (owned >= GetFurnitureMaxQty(furnitureId))
        return {furniture->MaxQtyGemUnlockCost != 0 ? furniture->MaxQtyGemUnlockCost : 12, true};

    // Any gem cost above zero makes this a gem item, and its coin cost is then ignored.
    const bool isGemItem = furniture->GemCost > 0;
    const auto base = static_cast<float>(isGemItem ? furniture->GemCost : furniture->CoinCost);
    const float factor = furniture->PriceEscalateFactor != 0 ? furniture->PriceEscalateFactor : 1;
    // The exponent is owned + 1, so even the first piece is multiplied by the factor once. With a
    // base of 100, a factor of 1.5 and one piece owned, 1.5 squared gives 225; a VIP discount of
    // 10 percent then makes 202.5, which rounds to 203.
    const int price = Truncate(std::pow(factor, static_cast<float>(owned + 1)) * base);
    const bool isSurface = furniture->FurnitureTypeId == DB::FurnitureType::FloorTileId ||
                           furniture->FurnitureTypeId == DB::FurnitureType::WallpaperId;
    return {isSurface ? getTileWallPrice(CurrentVipLevel(), price) : getVipFurniturePrice(CurrentVipLevel(), price),
            isGemItem};
}

UserDataService::Reward UserDataService::GetFurnitureReward(const Ptr<DB::Furniture>& furniture)
{
    const Price price = GetFurniturePrice(furniture->FurnitureId);
    // The conditional that follows picks one of the two cost fields to assign to, so a reward
    // carries either a gem cost or a coin cost and the other keeps its initial value.
    Reward reward;
    (price.IsGemItem ? reward.BuyFurnitureGemCost : reward.BuyFurnitureCoinCost) = price.Amount;
    reward.BuyFurnitureXpGain = furniture->XpGain;
    return reward;
}

RowList<DB::UserFurniture>& UserDataService::UserFurnitureList()
{
    // The links to furniture and product are set only while the list is loaded. A piece added
    // later keeps whatever links its creator gave it.
    return _state->Once(_state->UserFurniture, [&] {
        const VantorAutoProfiler sample("DB-UserFurnitureList", true);
        auto pieces = Table<DB::UserFurniture>().ToList();
        for (const auto& piece : pieces) {
            // An unknown furniture id leaves this link null, which is why RemoveFurniture tests it
            // before reading the type.
            piece->Furniture = GetFurniture(piece->FurnitureId);
            piece->Product = GetProduct(piece->ProductId);
        }
        return pieces;
    });
}

Ptr<DB::UserFurniture> UserDataService::GetUserFurniture(int userFurnitureId)
{
    return FindRow(UserFurnitureList(), &DB::UserFurniture::UserFurnitureId, userFurnitureId);
}

RowList<DB::UserFurniture> UserDataService::GetUserFurnitureListByBoutiqueId(int userBoutiqueId)
{
    return FindRows(UserFurnitureList(), &DB::UserFurniture::UserBoutiqueId, userBoutiqueId);
}

// Counts placed pieces across all boutiques, not the Quantity held in the inventory.
int UserDataService::GetFurnitureCountOnMap(int furnitureId)
{
    return static_cast<int>(FindRows(UserFurnitureList(), &DB::UserFurniture::FurnitureId, furnitureId).size());
}

void UserDataService::BuyFurniture(const Ptr<DB::UserFurniture>& furniture)
{
    // Quantity and the placed piece belong together here. AddFurniture on its own places a piece
    // without raising the quantity that the price depends on.
    _state->Atomically([&] {
        IncrementUserFurnitureInventory(furniture->FurnitureId);
        AddFurniture(furniture);
    });
}

void UserDataService::AddFurniture(const Ptr<DB::UserFurniture>& furniture)
{
    // The list is read first, or it would hold a second object for the new row.
    auto& pieces = UserFurnitureList();
    furniture->Create();
    // Guards against listing a piece twice when it is already present.
    if (!Contains(pieces, furniture))
        pieces.push_back(furniture);
}

// Takes the pointer by value, so the piece stays alive while it is erased even if the caller
// passed the list's own element. The inventory Quantity is not lowered here, so a removed piece
// still counts towards the price of the next one.
void UserDataService::RemoveFurniture(Ptr<DB::UserFurniture> furniture)
{
    const bool isMannequin =
        furniture->Furniture && furniture->Furniture->FurnitureTypeId == DB::FurnitureType::MannequinId;
    // Deleting a mannequin and emptying the items it wears are one commit, so that neither is
    // stored without the other.
    _state->Atomically([&] {
        furniture->Remove();
        if (isMannequin)
            SaveUserMannequinWornItems(furniture, {});
    });
    // Left until after the commit: an exception thrown out of it skips this line and the piece
    // stays in the list.
    RemoveFirst(UserFurnitureList(), furniture);
}

RowMap<DB::UserFurnitureInventory>& UserDataService::UserInventoryDictionary()
{
    return _state->All(_state->FurnitureInventory, &DB::UserFurnitureInventory::FurnitureId);
}

Ptr<DB::UserFurnitureInventory> UserDataService::GetUserFurnitureInventory(int furnitureId)
{
    return FindOrCreate(UserInventoryDictionary(), &DB::UserFurnitureInventory::FurnitureId, furnitureId);
}

void UserDataService::IncrementUserFurnitureInventory(int furnitureId, int count)
{
    const auto inventory = GetUserFurnitureInventory(furnitureId);
    // Changes the shared inventory entry, so the next GetFurniturePrice already counts these
    // pieces.
    inventory->Quantity += count;
    inventory->Save();
}

const RowList<DB::Wallpaper>& UserDataService::WallpaperList()
{
    return _state->All(_state->Wallpapers);
}

Ptr<DB::Wallpaper> UserDataService::GetWallpaper(int wallpaperId)
{
    return FindRow(WallpaperList(), &DB::Wallpaper::WallpaperId, wallpaperId);
}

RowList<DB::Wallpaper> UserDataService::GetWallpaperTableByBoutiqueId(int boutiqueId)
{
    return Filter(WallpaperList(), [&](const auto& wallpaper) {
        // A BoutiqueId of 0 marks wallpaper offered in every boutique. Floor tiles have no such
        // rule and are matched on the exact boutique.
        return wallpaper->BoutiqueId == 0 || wallpaper->BoutiqueId == boutiqueId;
    });
}

Ptr<DB::UserWallpaperInventory> UserDataService::GetUserWallpaperInventory(int wallpaperId)
{
    // Read from the table on each call, unlike the floor tile inventory, which is searched in a
    // kept list.
    return Table<DB::UserWallpaperInventory>()
        .Where(&DB::UserWallpaperInventory::WallpaperId, wallpaperId)
        .FirstOrDefault();
}

const RowList<DB::FloorTile>& UserDataService::FloorTileList()
{
    return _state->All(_state->FloorTiles);
}

Ptr<DB::FloorTile> UserDataService::GetFloorTile(int floorTileId)
{
    return FindRow(FloorTileList(), &DB::FloorTile::FloorTileId, floorTileId);
}

RowList<DB::FloorTile> UserDataService::GetFloorTileListByBoutiqueId(int boutiqueId)
{
    return SortedBy(FindRows(FloorTileList(), &DB::FloorTile::BoutiqueId, boutiqueId), &DB::FloorTile::TileOrder);
}

RowList<DB::UserFloorTileInventory>& UserDataService::UserFloorTileInventoryList()
{
    return _state->All(_state->FloorTileInventory);
}

// Does not return null: a tile without an inventory row gets one, stored at once, even if the
// caller only wants to read it.
Ptr<DB::UserFloorTileInventory> UserDataService::GetUserFloorTileInventory(int floorTileId)
{
    auto inventory = FindRow(UserFloorTileInventoryList(), &DB::UserFloorTileInventory::FloorTileId, floorTileId);
    if (!inventory) {
        inventory = New<DB::UserFloorTileInventory>();
        inventory->FloorTileId = floorTileId;
        // Stored before it is listed, so a failing Create leaves no unsaved row behind in the
        // list.
        inventory->Create();
        UserFloorTileInventoryList().push_back(inventory);
    }
    return inventory;
}
