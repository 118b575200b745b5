#pragma once

#include "data/boutique/FloorTile.h"
#include "data/user/UserFloorTileInventory.h"
#include "world/surfaces/SurfaceCoverElement.h"

namespace Korrin::Services {

/// A floor tile as the catalogue shows it.
class QoxaFloorTile : public SurfaceCoverElement<DB::FloorTile, DB::UserFloorTileInventory> {
public:
    using SurfaceCoverElement::SurfaceCoverElement;

    DecorationTypeEnum GetDecorationType() const override { return DecorationTypeEnum::FloorTile; }
    std::string GetThumbnail() const override { return Cover->FloorTileThumbnail(); }
    int GetDisplayOrder() const override { return Cover ? Cover->DisplayOrder : NoRowId; }
    /// Its thumbnail and the floor bundle of its boutique, which holds its model; once found, for the rest of the run.
    bool IsObjectDownloaded() const override;
    int GetBoutiqueId() const override { return 0; }
    std::string GetFurnitureSubSubType() const override { return "floor_tile"; }
    /// Gems are asked for only as many cells as are changed.
    bool IsGemItem() const override { return GetGemCost() * BuyQuantity > 0; }

    /// Its brush, and what the floor stores for it.
    int TileIndex() const { return Cover->TileOrder - 1; }

private:
    mutable bool _isObjectDownloaded = false;
};

}
