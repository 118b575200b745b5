#pragma once

#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/SurfaceCover.h"

namespace Korrin::Models::DB {

/// A floor tile of the catalogue. Its model comes in the floor bundle of its boutique.
class FloorTile : public SurfaceCover<FloorTile> {
public:
    static const SQLite::TableMapping& Schema();

    int FloorTileId = 0;
    int BoutiqueId = 0;
    /// Its place in the boutique's palette, from 1; the floor grid stores one less.
    int TileOrder = 0;
    int DisplayOrder = 0;
    std::string ThumbnailId;

    std::string Thumbnail() const { return fmt::format("FloorTile/icon/{}.png", ThumbnailId); }
    std::string FloorTileThumbnail() const { return "Images/2x/" + Thumbnail(); }
    /// The thumbnail only.
    std::vector<std::string> Files() const { return {FloorTileThumbnail()}; }

    int GetBrandId() const override { return Manufacturer::FloorTileId; }
    int GetTypeId() const override { return FurnitureType::FloorTileId; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::FloorTile; }
    int GetUnlockId() const override { return FloorTileId; }
};

}
