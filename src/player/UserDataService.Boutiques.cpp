/*
 * Serves the catalogue's boutiques, the player's own ones, their expansion levels and the saved
 * layouts. The catalogue row supplies a new boutique's starting values; from then on the player's
 * row carries its level, grids and capacities. A layout leaves as JSON from
 * GetBoutiqueMetaStrByBoutiqueId and comes back through LoadBoutiqueSlot, so the two must agree on
 * the member names. The slot row itself keeps a path and the boutique's id, and the caller brings
 * the JSON text.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserBoutiqueSlot.h"
#include "data/user/UserData.h"
#include "data/user/UserFurnitureMeta.h"
#include "player/GameServices.h"
#include "player/MenuServices.h"
#include "runtime/formats/Json.h"
#include "services/analytics/UserStatLogger.h"

const RowList<DB::Boutique>& UserDataService::BoutiqueList()
{
    return _state->All(_state->Boutiques);
}

Ptr<DB::Boutique> UserDataService::GetBoutique(int boutiqueId)
{
    return FindRow(BoutiqueList(), &DB::Boutique::BoutiqueId, boutiqueId);
}

RowList<DB::UserBoutique>& UserDataService::UserBoutiqueList()
{
    return _state->All(_state->UserBoutiques);
}

Ptr<DB::UserBoutique> UserDataService::GetUserBoutiqueByBoutiqueId(int boutiqueId)
{
    return FindRow(UserBoutiqueList(), &DB::UserBoutique::BoutiqueId, boutiqueId);
}

// Does nothing for a boutique already owned, so its capacity is not counted twice. The id must be
// in the catalogue, because that row gives the starting values.
void UserDataService::CreateUserBoutique(int boutiqueId)
{
    if (GetUserBoutiqueByBoutiqueId(boutiqueId))
        return;
    const auto boutique = GetBoutique(boutiqueId);
    const auto owned = New<DB::UserBoutique>();
    owned->BoutiqueId = boutiqueId;
    owned->BoutiqueLevel = 1;
    owned->FloorTileIdGrid = boutique->DefaultFloorTileIdGrid;
    owned->WallpaperIdGrid = boutique->DefaultWallpaperIdGrid;
    owned->RackCapacity = boutique->StartingCapacity;
    owned->TableCapacity = boutique->StartingCapacity;
    // Created before it joins the list, so an exception here leaves both the list and the
    // statistics as they were.
    owned->Create();
    UserBoutiqueList().push_back(owned);
    // Racks and tables each begin with StartingCapacity, so a starting capacity of 4 adds 8 here.
    UserStatLogger()->TotalRackTablesCapacity += owned->RackCapacity + owned->TableCapacity;
}

// Replaces only a capacity of zero: with a starting capacity of 4, racks 0 and tables 6 become 4
// and 6. Boutiques missing from the catalogue are passed over, and rows with both capacities set
// are not saved.
void UserDataService::CheckAndFixRackCapacity()
{
    for (const auto& owned : ToVector(UserBoutiqueList())) {
        const auto boutique = GetBoutique(owned->BoutiqueId);
        if (!boutique || (owned->RackCapacity != 0 && owned->TableCapacity != 0))
            continue;
        if (owned->RackCapacity == 0)
            owned->RackCapacity = boutique->StartingCapacity;
        if (owned->TableCapacity == 0)
            owned->TableCapacity = boutique->StartingCapacity;
        owned->Save();
    }
}

// A `to` of 0 means one level up, so level 2 becomes 3; another value becomes the new level as it
// stands. The boutique must be owned.
void UserDataService::BoutiqueLevelUp(int boutiqueId, int to)
{
    const auto owned = GetUserBoutiqueByBoutiqueId(boutiqueId);
    owned->BoutiqueLevel = to != 0 ? to : owned->BoutiqueLevel + 1;
    owned->Save();
}

const RowMap<DB::ExpandBoutique>& UserDataService::ExpandBoutiqueList()
{
    return _state->All("BD-Expand boutique list", _state->Expansions, &DB::ExpandBoutique::ExpandBoutiqueId);
}

// The sort by level matters: GetMaxLevelBoutiqueByBoutiqueId takes the last row as the highest.
RowList<DB::ExpandBoutique> UserDataService::GetExpandBoutiqueByBoutiqueId(int boutiqueId)
{
    return SortedBy(FindRows(ExpandBoutiqueList().Values(), &DB::ExpandBoutique::BoutiqueId, boutiqueId),
                    &DB::ExpandBoutique::BoutiqueLevel);
}

Ptr<DB::ExpandBoutique> UserDataService::GetExpandBoutique(int boutiqueId, int boutiqueLevel)
{
    return FindRow(GetExpandBoutiqueByBoutiqueId(boutiqueId), &DB::ExpandBoutique::BoutiqueLevel, boutiqueLevel);
}

// With expansions to levels 2, 3 and 4, a boutique at 3 has a next level and one at 4 has none.
// Without expansions the answer is false before the player's row is looked up; otherwise the
// player must own the boutique.
bool UserDataService::HasNextExpandBoutiqueLevel(int boutiqueId)
{
    const auto highest = GetMaxLevelBoutiqueByBoutiqueId(boutiqueId);
    return highest && highest->BoutiqueLevel != GetUserBoutiqueByBoutiqueId(boutiqueId)->BoutiqueLevel;
}

Ptr<DB::ExpandBoutique> UserDataService::GetNextLevelBoutiqueByBoutiqueId(int boutiqueId)
{
    if (!HasNextExpandBoutiqueLevel(boutiqueId))
        return nullptr;
    // This is null too when the table has no row for the level just above the current one.
    return GetExpandBoutique(boutiqueId, GetUserBoutiqueByBoutiqueId(boutiqueId)->BoutiqueLevel + 1);
}

Ptr<DB::ExpandBoutique> UserDataService::GetMaxLevelBoutiqueByBoutiqueId(int boutiqueId)
{
    const auto expansions = GetExpandBoutiqueByBoutiqueId(boutiqueId);
    return expansions.empty() ? nullptr : expansions.back();
}

// Accepts the null that GetNextLevelBoutiqueByBoutiqueId may return and answers false for it.
// Reaching the unlock level exactly is enough.
bool UserDataService::HasExpandBoutiqueUnlocked(const Ptr<DB::ExpandBoutique>& expansion)
{
    return expansion && UserData()->UserLevel >= expansion->UnlockLevel;
}

// The boutique must be owned. One with a floor grid but no wallpaper and no furniture gives an
// object that holds floorTileStr alone.
std::string UserDataService::GetBoutiqueMetaStrByBoutiqueId(int boutiqueId)
{
    const auto owned = GetUserBoutiqueByBoutiqueId(boutiqueId);
    const auto pieces = Mapped(GetUserFurnitureListByBoutiqueId(boutiqueId),
                               [](const auto& piece) { return UserFurnitureMeta::Of(*piece).ToJson(); });
    // Like the pieces' own members, a member is left out when it is empty.
    Json layout = Json::Table();
    if (!owned->FloorTileIdGrid.Get().empty())
        layout.Set("floorTileStr", owned->FloorTileIdGrid.Get());
    if (!owned->WallpaperIdGrid.Get().empty())
        layout.Set("wallpaperStr", owned->WallpaperIdGrid.Get());
    if (!pieces.empty())
        layout.Set("furnitureStr", Json::List(pieces));
    return layout.Serialize();
}

// A slot asked for the first time is created, so callers use the result without a null test.
Ptr<DB::UserBoutiqueSlot> UserDataService::GetUserBoutiqueSlot(int boutiqueSlotId)
{
    constexpr auto Key = &DB::UserBoutiqueSlot::BoutiqueSlotId;
    return FindOrCreate(_state->All(_state->UserBoutiqueSlots, Key), Key, boutiqueSlotId);
}

void UserDataService::SaveUserBoutiqueSlot(int boutiqueSlotId, int boutiqueId, const std::string& path)
{
    const auto slot = GetUserBoutiqueSlot(boutiqueSlotId);
    slot->BoutiqueId = boutiqueId;
    // MetaStr holds where the layout is kept, not the layout itself.
    slot->MetaStr = path;
    slot->Save();
}

void UserDataService::LoadBoutiqueSlot(int boutiqueSlotId, const std::string& json)
{
    const auto slot = GetUserBoutiqueSlot(boutiqueSlotId);
    // A slot without a boutique or a path has no saved layout to load.
    if (slot->BoutiqueId < 1 || slot->MetaStr.empty())
        return;
    const auto owned = GetUserBoutiqueByBoutiqueId(slot->BoutiqueId);
    // Parsed outside the try block, so an exception from it reaches the caller before the player's
    // boutique is touched.
    const Json layout = Json::Parse(json);
    if (!owned)
        return;

    // The grids failing to apply leave the furniture to be laid out all the same.
    try {
        // The writer leaves an empty grid out, so a grid that is missing is an empty one, and the other still applies.
        if (layout.IsTable()) {
            owned->FloorTileIdGrid = layout["floorTileStr"].ToString();
            owned->WallpaperIdGrid = layout["wallpaperStr"].ToString();
            owned->Save();
        } else {
            Log::Error("The layout of boutique slot {} is no table", boutiqueSlotId);
        }
    } catch (const std::exception& error) {
        Log::Error("The grids of boutique slot {} were not applied: {}", boutiqueSlotId, FullText(error));
    }
    // A boutique saved bare has no furniture list to lay out.
    const Json* furniture = layout.Find("furnitureStr");
    // While no menu callback has been set this call does nothing, but grids saved above stay
    // applied.
    MenuServices::Get().LoadBoutiqueSlot(slot->BoutiqueId, furniture ? furniture->ToString() : "[]");
}
