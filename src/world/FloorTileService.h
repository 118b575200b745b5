#pragma once

#include "kits/grids/TileMatrix.h"
#include "runtime/OrderedMap.h"
#include "world/surfaces/FloorPlan.h"
#include "world/surfaces/QoxaFloorTile.h"

namespace Vessa::Loader {
class PrefabLoader;
}
class TileController;
class UserDataService;

namespace Korrin::Services {

/// What the tiles laid in a painting would cost, were they bought; laying is free, so this is for showing and
/// counting. The tile is the one that came into the count last.
struct FloorTileDecorateCost {
    int TotalGemCost = 0;
    int TotalCoinCost = 0;
    int GemsNeeded = 0;
    int CoinsNeeded = 0;
    bool CanPurchase = false;
    /// The kinds of tile that the painting has laid or taken up, a cell given back since included.
    int Qty = 0;
    int FloorTileId = 0;
    std::string FloorTileName;
    int FloorTileUnlockLevel = 0;
};

/// Keeps and paints the floor of the boutique on show, runs the mode in which the player lays tiles, and counts tiles
/// for the quests. Laying costs nothing. A boutique id of 0 is the one on show.
class FloorTileService : public Object {
public:
    static constexpr int MaxTiles = 100;

    FloorTileService(Ptr<::UserDataService> userDataService, Handle<TileController> tileController);
    const Ptr<::UserDataService>& UserDataService() const { return _data; }

    /// For each boutique shown, in this order. The callback comes in a later frame, with false when the brushes did
    /// not load.
    void SetFloor(Handle<TileMatrix> floor);
    void Init(int boutiqueId);
    void PreloadTiles(std::function<void(bool)> callback);
    void Destroy();

    /// The tiles of the boutique on show, in the order of its palette.
    const std::vector<int>& QoxaFloorTileListIds() const { return _tileIds; }
    Ptr<QoxaFloorTile> GetQoxaFloorTile(int floorTileId) const { return _catalogue.ValueOr(floorTileId); }
    /// A new row of what the player holds of a tile, beside any that there is.
    Ptr<DB::UserFloorTileInventory> CreateUserFloorTileInventory(int floorTileId, int quantity);

    /// Taps on the floor now lay this tile. `onCancel` runs at every cancel and confirm until another tile is chosen.
    void SelectBrush(const Ptr<QoxaFloorTile>& tile, std::function<void()> onCancel);
    const Ptr<QoxaFloorTile>& CurrentFloorTile() const { return _currentFloorTile; }
    bool IsPainting() const { return _isPainting; }
    /// The name of the tile being laid; empty before any.
    std::string GetCurrentSelectedTileName() const
    {
        return _currentFloorTile ? _currentFloorTile->GetName() : std::string();
    }
    /// Lays the tile, turns it to the present rotation or takes it back.
    void OnTileSelected(int row, int column);
    void PaintAllTile();
    /// Turns the brush, and the cell laid last.
    void Rotate();
    void Confirm();
    /// Undoes what was not confirmed, and tells the one who chose the tile.
    void CancelBrush();
    /// Keeps what was laid, without a word to the quests, the player or the one who chose the tile, and ends the
    /// painting.
    void CommitTileChanges();
    FloorTileDecorateCost CalculateCost() const;

    /// The tile id 0 counts the cells that differ from the palette's first tile; the tag "0", from the default tile.
    int GetFloorTileCount(int floorTileId) const;
    int GetFloorTileCount(int boutiqueId, int floorTileId, int manufacturer = 0) const;
    int GetFloorTileCountByTagAndBrand(int boutiqueId, const std::string& tag, int brandId, int manufacturer = 0) const;
    /// Cells by tile, without the default one.
    OrderedMap<Ptr<IAssetTag>, int> GetFloorTileDict() const;

private:
    struct LaidTile {
        TilePlace Place;
        /// What the floor held there before.
        FloorPlan::Cell Cell;
        /// How the brush was turned when it was laid there.
        int Rotation = 0;
        /// The cell over which the cursor and its bubble stand while this one was laid last: its own, for a cell laid
        /// by a tap; the cell laid last before a fill, for every cell that the fill laid.
        TilePlace Shown;
    };

    Routine LoadBrushes(std::function<void(bool)> callback);
    void LoadBoutiqueFloor();
    void SaveTileGrid();
    std::vector<int> StoredTiles(int boutiqueId) const;
    FloorPlan::Cell Brush() const { return {_currentFloorTile->TileIndex(), _rotation}; }
    /// The tile of the palette at that place; none past its end.
    Ptr<QoxaFloorTile> TileAt(int tileIndex) const;
    /// The brush laid on a cell (or, with -1, taken off it again) takes one of its tile and gives back the one that
    /// the cell held.
    void Account(const FloorPlan::Cell& covered, int change);
    void Lay(TilePlace place);
    void TakeBack(TilePlace place);
    /// Paints back what the floor held under every cell laid, and forgets them.
    void UndoLaid();
    void StopPainting();
    void UpdateCursor();
    /// Writes what was laid into the floor and saves it.
    void CommitLaid();
    /// The brush's price shows for as many cells as it was laid on.
    void UpdateDisplayPurchasePrice();

    Ptr<::UserDataService> _data;
    Handle<TileController> _controller;
    Ptr<Vessa::Loader::PrefabLoader> _loader;
    int _boutiqueId = 0;
    OrderedMap<int, Ptr<QoxaFloorTile>> _catalogue;
    std::vector<int> _tileIds;
    FloorPlan _plan;

    bool _isPainting = false;
    Ptr<QoxaFloorTile> _currentFloorTile;
    int _rotation = 0;
    /// The latest comes last.
    std::vector<LaidTile> _laid;
    /// The tiles that this painting has taken (more than 0) or given back (less), in the order they came into it.
    OrderedMap<Ptr<QoxaFloorTile>, int> _ledger;
    std::function<void()> _onCancel;
};

}
