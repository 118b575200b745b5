/*
 * Lets the player paint a boutique's floor and keeps count of what lies on it. `Init` reads the
 * boutique's tiles, then `PreloadTiles` loads the brushes and has `LoadBoutiqueFloor` read the
 * stored grid into `_plan` and paint it. While painting, tapped cells change only on the visible
 * floor and in `_laid`, with `_ledger` tracking pieces for the price; `_plan` still holds the
 * floor beneath. `CommitLaid` moves `_laid` into `_plan` and saves it, while `UndoLaid` paints the
 * old cells back. The counts read `_plan`, so unconfirmed cells are not in them.
 */
#include "world/FloorTileService.h"

#include "bundles/loaders/PrefabLoader.h"
#include "controller/GameController.h"
#include "data/TagExpression.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementService.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/grids/TileBrush.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "world/surfaces/TileController.h"

namespace Korrin::Services {

FloorTileService::FloorTileService(Ptr<::UserDataService> userDataService, Handle<TileController> tileController)
    : _data(std::move(userDataService)), _controller(std::move(tileController))
{
    // Without a controller nothing can be painted, but the stored floor can still be read and
    // counted.
    if (!_controller)
        return;
    _controller->TileSelected.Add(this, [this](int row, int column) { OnTileSelected(row, column); });
    _controller->InitCursor({Weak(this, &FloorTileService::Confirm), Weak(this, &FloorTileService::CancelBrush),
                             Weak(this, &FloorTileService::PaintAllTile), Weak(this, &FloorTileService::Rotate)});
}

// The floor has to be set before the tiles are preloaded, because `LoadBoutiqueFloor` takes the
// size of the plan from it.
void FloorTileService::SetFloor(Handle<TileMatrix> floor)
{
    if (_controller)
        _controller->Floor = std::move(floor);
}

// Rebuilds the catalogue only. `_plan` is replaced later, when `LoadBoutiqueFloor` runs at the end
// of the preload.
void FloorTileService::Init(int boutiqueId)
{
    _boutiqueId = boutiqueId;
    _catalogue = {};
    _tileIds.clear();
    // The inventory rows that a first visit creates are written in one commit.
    _data->Atomically([&] {
        for (const auto& row : _data->GetFloorTileListByBoutiqueId(boutiqueId)) {
            // Orders count from 1 and brush indexes from 0, so orders 1 to `MaxTiles` give the
            // indexes 0 to `MaxTiles` - 1 that `SelectBrush` accepts.
            if (row->TileOrder < 1 || row->TileOrder > MaxTiles)
                continue;
            _catalogue.insert_or_assign(row->FloorTileId,
                                        New<QoxaFloorTile>(row, _data->GetUserFloorTileInventory(row->FloorTileId)));
            _tileIds.push_back(row->FloorTileId);
        }
    });
}

void FloorTileService::PreloadTiles(std::function<void(bool)> callback)
{
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(LoadBrushes(std::move(callback)));
}

Routine FloorTileService::LoadBrushes(std::function<void(bool)> callback)
{
    // Keeps the service alive across the frames that the routine waits.
    const auto self = Self(this);
    const auto boutique = _data->GetBoutique(_boutiqueId);
    const std::string bundle = boutique ? boutique->FloorTilePrefab : std::string();
    bool loaded = false;
    if (!bundle.empty()) {
        // The bundle's dots become folders: "a.b" loads from "Project/AssetBundles/a/b".
        _loader = Vessa::Loader::PrefabLoader::GetOrCreate(bundle, "Project/AssetBundles/" +
                                                                       Strings::Replace(bundle, ".", "/"));
        for (Routine loading = _loader->Load(); loading.Step();)
            co_yield EndOfFrame{};
        // A load error is logged and goes no further, so the routine still reads the stored floor
        // and still reaches the callback, with false.
        if (_loader->Error())
            try {
                std::rethrow_exception(_loader->Error());
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        const auto holder = _loader->Prefab() ? _loader->Prefab()->GetComponent<BrushHolder>() : nullptr;
        if (holder && _controller) {
            _controller->Tiles = holder->Brushes;
            loaded = !holder->Brushes.empty();
        }
    }
    if (!loaded)
        Log::Error("The floor tiles of boutique {} did not load", _boutiqueId);
    // Without brushes the stored floor is still read, for the counts, but nothing is painted.
    LoadBoutiqueFloor();
    if (callback)
        callback(loaded);
}

// The brush index of the boutique's default tile: order 3 gives 2. A missing boutique or tile
// gives 0, the bare floor.
static int DefaultTileOf(::UserDataService& data, int boutiqueId)
{
    const auto boutique = data.GetBoutique(boutiqueId);
    const auto tile = boutique ? data.GetFloorTile(boutique->DefaultTileId) : nullptr;
    return tile ? tile->TileOrder - 1 : 0;
}

void FloorTileService::LoadBoutiqueFloor()
{
    // With no floor the plan is made with 0 rows and 0 columns, and the painting below is skipped.
    const auto floor = _controller ? _controller->Floor : nullptr;
    const int rows = floor ? floor->Rows() : 0, columns = floor ? floor->Columns() : 0;
    const auto owned = _data->GetUserBoutiqueByBoutiqueId(_boutiqueId);
    _plan = FloorPlan(owned ? owned->FloorTileIdGrid.Get() : std::string(), rows, columns,
                      DefaultTileOf(*_data, _boutiqueId));
    // A stored grid that did not cover the plan is written back at once, so the save matches what
    // is shown.
    if (!_plan.WasComplete())
        SaveTileGrid();
    if (!floor)
        return;
    floor->BeginBulkEdit();
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            _controller->PaintTile({row, column}, _plan.At(row, column));
    floor->EndBulkEdit();
}

// Writes the whole plan, not just the changed cells. A failing commit throws through to the
// caller, and `CommitLaid` relies on that to restore the floor.
void FloorTileService::SaveTileGrid()
{
    const auto owned = _data->GetUserBoutiqueByBoutiqueId(_boutiqueId);
    if (!owned) {
        Log::Error("Error: Can't find user boutique");
        return;
    }
    _data->Atomically([&] {
        owned->FloorTileIdGrid = _plan.Serialize();
        owned->Save();
    });
}

// Cells laid but not confirmed are dropped here: they never reached `_plan`, so the save keeps the
// floor without them.
void FloorTileService::Destroy()
{
    StopPainting();
    // Erased before `SetFloor` lets go of the floor, after which it could not be reached from
    // here.
    if (_controller && _controller->Floor)
        _controller->Floor->EraseAll();
    SetFloor(nullptr);
    // The brushes are the template's, which goes now.
    if (_controller)
        _controller->Tiles.clear();
    // The member is cleared before the unload, so a second call finds no loader and unloads
    // nothing.
    if (const auto loader = std::exchange(_loader, nullptr))
        loader->Unload();
}

Ptr<DB::UserFloorTileInventory> FloorTileService::CreateUserFloorTileInventory(int floorTileId, int quantity)
{
    const auto row = New<DB::UserFloorTileInventory>();
    row->FloorTileId = floorTileId;
    row->Quantity = quantity;
    row->Create();
    // Listed only once `Create` has returned; if that throws, the list stays as it was.
    _data->UserFloorTileInventoryList().push_back(row);
    return row;
}

// Painting

void FloorTileService::SelectBrush(const Ptr<QoxaFloorTile>& tile, std::function<void()> onCancel)
{
    // The painting in hand is undone, but not ended for whoever started it: the catalogue has already chosen the new
    // tile, which the old painting's end would unchoose.
    if (_isPainting) {
        UndoLaid();
        StopPainting();
        if (_currentFloorTile)
            _currentFloorTile->ResetBuyQuantity();
    }
    // The earlier painting's callback is replaced here without having been called.
    _onCancel = std::move(onCancel);
    // A null tile gets -1 and so fails the same check as an index out of range. Painting then
    // stays off.
    const int index = tile ? tile->TileIndex() : -1;
    if (index < 0 || index >= MaxTiles) {
        Log::Error("Error: Wrong brush index");
        Log::Error("Error: Failed to set brush.");
        return;
    }
    _currentFloorTile = tile;
    _rotation = 0;
    _laid.clear();
    _ledger = {};
    // Nothing is laid yet, so this sets the quantity to 1.
    UpdateDisplayPurchasePrice();
    _isPainting = true;
    if (_controller)
        _controller->SetEnabled(true);
}

// Null when the catalogue has no tile of that index.
Ptr<QoxaFloorTile> FloorTileService::TileAt(int tileIndex) const
{
    for (const auto& [id, tile] : _catalogue)
        if (tile->TileIndex() == tileIndex)
            return tile;
    return nullptr;
}

// Books one cell: `change` is 1 when the brush is laid and -1 when it is taken back. Laying tile 5
// over tile 3 adds 1 to tile 5 and takes 1 from tile 3; taking it back reverses both. Laying tile
// 3 over a differently turned tile 3 nets 0, so turning a tile that is already there costs
// nothing.
void FloorTileService::Account(const FloorPlan::Cell& covered, int change)
{
    const auto add = [&](const Ptr<QoxaFloorTile>& tile, int pieces) {
        if (tile)
            _ledger.insert_or_assign(tile, _ledger.ValueOr(tile) + pieces);
    };
    add(_currentFloorTile, change);
    // The palette's first tile is the bare floor, which nobody takes up.
    if (covered.Tile >= 1)
        add(TileAt(covered.Tile), -change);
}

// Lays the brush on a cell, or turns a cell already laid, and makes it the last in `_laid`, which
// is where the cursor and `Rotate` look.
void FloorTileService::Lay(TilePlace place)
{
    const auto found = std::ranges::find(_laid, place, &LaidTile::Place);
    if (found == _laid.end()) {
        // `_plan` is unchanged until the commit, so it still gives the cell being covered, which
        // `TakeBack` and `UndoLaid` need.
        _laid.push_back({place, _plan.At(place.Row, place.Column), _rotation, place});
        Account(_laid.back().Cell, 1);
    } else {
        found->Rotation = _rotation;
        // Moves the one cell to the end and keeps the order of the rest: A, B, C with B tapped
        // becomes A, C, B. It was booked when first laid, so it is not booked again.
        std::rotate(found, found + 1, _laid.end());
    }
    _controller->PaintTile(place, Brush());
}

void FloorTileService::TakeBack(TilePlace place)
{
    const auto found = std::ranges::find(_laid, place, &LaidTile::Place);
    if (found == _laid.end())
        return;
    _controller->PaintTile(place, found->Cell);
    Account(found->Cell, -1);
    // Erased last, since the paint and the booking above read the covered cell from this entry.
    _laid.erase(found);
}

void FloorTileService::OnTileSelected(int row, int column)
{
    const auto floor = _controller ? _controller->Floor : nullptr;
    // The plan is empty until a floor has been loaded, and there would be no cell to compare with
    // the brush.
    if (!_isPainting || !_currentFloorTile || !floor || !floor->InBounds(row, column) || _plan.Cells().empty())
        return;
    const TilePlace place{row, column};
    const auto found = std::ranges::find(_laid, place, &LaidTile::Place);
    if (found == _laid.end()) {
        // A cell that already shows the brush, turned as it is, stays out of the painting.
        if (_plan.At(row, column) == Brush())
            return;
        Lay(place);
    } else if (_rotation == found->Rotation || found->Cell == Brush()) {
        // A second tap with the brush unturned takes the cell back. So does a brush turned until
        // it matches the floor beneath, as laying it would change nothing.
        TakeBack(place);
    } else {
        // Tapped again with the brush turned since: the cell turns with it.
        Lay(place);
    }
    // The last cell laid may be a different one now: after a take-back the cursor returns to the
    // one before, or hides if none is left.
    UpdateCursor();
    UpdateDisplayPurchasePrice();
}

void FloorTileService::UpdateDisplayPurchasePrice()
{
    // Five laid cells ask for 5, and none for 1, so the price shown is never that of zero pieces.
    if (_currentFloorTile)
        _currentFloorTile->ChangeBuyQuantity(std::max(1, static_cast<int>(_laid.size())));
}

void FloorTileService::PaintAllTile()
{
    if (!_isPainting || !_controller || !_controller->Floor)
        return;
    // Every cell takes the brush as it is turned now, those laid before included; the bubble stays over the cell
    // that the player tapped last, and so do the cells that the fill lays, when one of them turns later.
    const std::optional<TilePlace> shown = _laid.empty() ? std::nullopt : std::optional(_laid.back().Shown);
    for (int row = 0; row < _controller->Floor->Rows(); ++row)
        for (int column = 0; column < _controller->Floor->Columns(); ++column) {
            const TilePlace place{row, column};
            const auto laid = std::ranges::find(_laid, place, &LaidTile::Place);
            // A cell whose floor already shows the brush so turned needs nothing laid.
            if (_plan.At(row, column) == Brush()) {
                // Taking the cell back also unbooks it. It erases the entry that `laid` points to,
                // so the loop must move on without using it.
                if (laid != _laid.end())
                    TakeBack(place);
                continue;
            }
            if (laid != _laid.end()) {
                // Turned in place rather than through `Lay`, which would reorder `_laid` during
                // the fill.
                laid->Rotation = _rotation;
            } else {
                // With nothing laid before the fill, each cell shows the cursor over itself.
                _laid.push_back({place, _plan.At(row, column), _rotation, shown.value_or(place)});
                Account(_laid.back().Cell, 1);
            }
            _controller->PaintTile(place, Brush());
        }
}

void FloorTileService::Rotate()
{
    // Runs 0, 1, 2, 3 and back to 0. Of the laid cells only the last one turns; the others keep
    // the rotation they were laid with.
    _rotation = (_rotation + 1) % 4;
    if (_laid.empty())
        return;
    Lay(_laid.back().Place);
    UpdateCursor();
}

// Makes the laid cells part of the floor and saves it. It does not end the painting;
// `CommitTileChanges` and `Confirm` do that after it.
void FloorTileService::CommitLaid()
{
    if (_currentFloorTile)
        for (const LaidTile& laid : _laid)
            _plan.At(laid.Place.Row, laid.Place.Column) = {_currentFloorTile->TileIndex(), laid.Rotation};
    // Emptied so that `CancelBrush`, which `Confirm` calls next, finds nothing to undo and the new
    // floor stays in view.
    _laid.clear();
    _ledger = {};
    try {
        SaveTileGrid();
    } catch (...) {
        // The failed commit read the boutique's row back: the floor, and its counts, show again what the save holds.
        // Saved alone, a floor that failed stayed laid in play, where the row's next save wrote it after all.
        if (_currentFloorTile)
            _currentFloorTile->ResetBuyQuantity();
        LoadBoutiqueFloor();
        // Passed on so that `Confirm` stops here, before the statistics, the sound and the quests
        // take the floor as painted.
        throw;
    }
    if (_currentFloorTile)
        _currentFloorTile->ResetBuyQuantity();
}

// Saves and ends the painting quietly: unlike `Confirm`, it calls no cancel callback and reports
// nothing to quests, contests or statistics.
void FloorTileService::CommitTileChanges()
{
    if (!_isPainting)
        return;
    CommitLaid();
    StopPainting();
}

void FloorTileService::Confirm()
{
    // Worked out first, because `CommitLaid` empties the ledger that it is read from.
    const FloorTileDecorateCost cost = CalculateCost();
    CommitLaid();
    if (const auto stats = _data->UserStatLogger())
        stats->TilePainted += cost.Qty;
    // Ends the painting and runs the callback; with `_laid` already empty, nothing is undone.
    CancelBrush();
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("UnlockSomething");
    // The contests and quests hear of it only after the commit, when the counts already include
    // the new tiles.
    if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
        game->ContestRequirementService->OnFloorChanged();
    if (const auto game = GameController::Instance(); game && game->QuestService())
        game->QuestService()->UpdatePlaceFloorTile();
    if (const auto events = EventController::Instance())
        events->UpdatePlaceFloorTile();
    const auto player = _data->UserData();
    QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("Decorate_FloorTile",
                                                               player ? player->UserLevel.Get() : 0);
}

// Paints back the cell recorded under each laid tile. `_plan` needs no undoing, since only
// `CommitLaid` writes laid cells to it.
void FloorTileService::UndoLaid()
{
    if (_controller)
        for (const LaidTile& laid : std::vector(_laid.rbegin(), _laid.rend()))
            _controller->PaintTile(laid.Place, laid.Cell);
    _laid.clear();
    _ledger = {};
}

void FloorTileService::CancelBrush()
{
    if (_isPainting) {
        UndoLaid();
        StopPainting();
    }
    // A copy: the callback may choose another tile.
    if (const auto onCancel = _onCancel)
        onCancel();
    if (_currentFloorTile)
        _currentFloorTile->ResetBuyQuantity();
}

void FloorTileService::StopPainting()
{
    // Only the call that ends a running painting touches the controller; further calls do nothing.
    if (!std::exchange(_isPainting, false))
        return;
    if (_controller) {
        _controller->HideCursor();
        _controller->SetEnabled(false);
    }
}

void FloorTileService::UpdateCursor()
{
    if (!_controller)
        return;
    if (_laid.empty() || !_currentFloorTile)
        _controller->HideCursor();
    else
        _controller->ShowCursor(_currentFloorTile, _laid.back().Shown);
}

FloorTileDecorateCost FloorTileService::CalculateCost() const
{
    FloorTileDecorateCost cost;
    for (const auto& [tile, laid] : _ledger) {
        // Tiles taken up have a negative count and earn nothing back; they do not lower the cost
        // of those laid.
        if (laid > 0) {
            if (tile->IsGemItem())
                cost.TotalGemCost += laid * tile->GetGemCost();
            else
                cost.TotalCoinCost += laid * tile->GetCoinCost();
        }
        cost.FloorTileId = tile->Cover->FloorTileId;
        cost.FloorTileName = tile->Cover->DisplayName;
        cost.FloorTileUnlockLevel = tile->Cover->UnlockLevel;
    }
    cost.Qty = static_cast<int>(_ledger.size());
    if (const auto player = _data->UserData()) {
        // What the player is short of, never below 0: a cost of 200 with 120 coins in hand needs
        // 80, and with 300 needs 0.
        cost.CoinsNeeded = std::max(0, cost.TotalCoinCost - player->UserCoin.Get());
        cost.GemsNeeded = std::max(0, cost.TotalGemCost - player->UserGem.Get());
    }
    cost.CanPurchase = _data->CanSpendCoin(cost.TotalCoinCost) && _data->CanSpendGem(cost.TotalGemCost);
    return cost;
}

// Counts

std::vector<int> FloorTileService::StoredTiles(int boutiqueId) const
{
    // The current boutique, also meant by 0, is read from the plan in memory. Others are parsed
    // from their saved grid, and one the player does not own gives no cells.
    if (boutiqueId == 0 || boutiqueId == _boutiqueId) {
        std::vector<int> tiles;
        for (const auto& cell : _plan.Cells())
            tiles.push_back(cell.Tile);
        return tiles;
    }
    const auto owned = _data->GetUserBoutiqueByBoutiqueId(boutiqueId);
    return owned ? FloorPlan::StoredTiles(owned->FloorTileIdGrid) : std::vector<int>{};
}

int FloorTileService::GetFloorTileCount(int floorTileId) const
{
    return GetFloorTileCount(0, floorTileId);
}

int FloorTileService::GetFloorTileCount(int boutiqueId, int floorTileId, int /*manufacturer*/) const
{
    const int boutique = boutiqueId == 0 ? _boutiqueId : boutiqueId;
    // Tile indexes mean the tiles of the boutique whose floor it is: another boutique's tile of the same order is
    // not on this floor.
    const auto palette = _data->GetFloorTileListByBoutiqueId(boutique);
    const auto tileAt = [&](int index) -> Ptr<DB::FloorTile> {
        for (const auto& tile : palette)
            if (tile->TileOrder - 1 == index)
                return tile;
        return nullptr;
    };
    int count = 0;
    for (const int index : StoredTiles(boutique)) {
        // The id 0 counts every cell that is not bare floor. For the cells 0, 2, 2, 5 that gives
        // 3, while the id of the tile with order 3, index 2, gives 2.
        if (floorTileId == 0 ? index > 0 : tileAt(index) && tileAt(index)->FloorTileId == floorTileId)
            ++count;
    }
    return count;
}

int FloorTileService::GetFloorTileCountByTagAndBrand(int boutiqueId, const std::string& tag, int brandId,
                                                     int /*manufacturer*/) const
{
    const int boutique = boutiqueId == 0 ? _boutiqueId : boutiqueId;
    const auto palette = _data->GetFloorTileListByBoutiqueId(boutique);
    const auto owned = _data->GetBoutique(boutique);
    // Without a default tile nothing is left out under the tag "0", and every cell with a known
    // tile counts.
    const auto fallback = owned ? _data->GetFloorTile(owned->DefaultTileId) : nullptr;
    const TagExpression expression(tag);
    int count = 0;
    for (const int index : StoredTiles(boutique)) {
        Ptr<DB::FloorTile> tile;
        for (const auto& each : palette)
            if (each->TileOrder - 1 == index)
                tile = each;
        // An index with no tile in this boutique's palette is not counted, whatever the tag.
        if (!tile)
            continue;
        // The tag "0" counts whatever is not the default tile, of any brand; an expression, only the floor tiles'
        // brand, or any with the brand 0.
        if (tag == "0" ? fallback && tile == fallback
                       : !expression.Matches(*tile) || (brandId != 0 && tile->GetBrandId() != brandId))
            continue;
        ++count;
    }
    return count;
}

// Counts the cells of the current floor by tile, leaving out the boutique's default tile. Tiles
// that lie nowhere have no entry rather than a 0.
OrderedMap<Ptr<IAssetTag>, int> FloorTileService::GetFloorTileDict() const
{
    OrderedMap<Ptr<IAssetTag>, int> counts;
    const auto owned = _data->GetBoutique(_boutiqueId);
    for (const auto& cell : _plan.Cells())
        for (const auto& [id, tile] : _catalogue)
            if (tile->TileIndex() == cell.Tile && (!owned || id != owned->DefaultTileId)) {
                const Ptr<IAssetTag> key = tile->Cover;
                counts.insert_or_assign(key, counts.ValueOr(key) + 1);
            }
    return counts;
}

}
