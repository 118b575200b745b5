#pragma once

#include "data/boutique/FloorTile.h"
#include "world/surfaces/SurfaceElement.h"

namespace Korrin::Services {

/// A floor tile as the catalogue shows it.
class QoxaFloorTile : public SurfaceElement {
public:
    explicit QoxaFloorTile(Ptr<DB::FloorTile> row) : FloorTile(std::move(row)) {}

    const Ptr<DB::FloorTile> FloorTile;

    DecorationTypeEnum GetDecorationType() const override { return DecorationTypeEnum::FloorTile; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::FloorTile; }
    int GetId() const override { return FloorTile->FloorTileId; }
    std::string GetName() const override { return FloorTile->DisplayName; }
    std::string GetThumbnail() const override { return FloorTile->FloorTileThumbnail(); }
    int GetManufacturerId() const override { return FloorTile->GetBrandId(); }
    bool GetIsHidden() const override { return FloorTile->IsHidden; }
    int GetUnlockLevel() const override { return FloorTile->UnlockLevel; }
    int GetUnlockQuestId() const override { return FloorTile->UnlockQuestId; }
    int GetGemCost() const override { return FloorTile->GemCost; }
    int GetCoinCost() const override { return FloorTile->CoinCost; }
    ColorTagIds GetColorTagIds() const override { return FloorTile->GetColorTagIds(); }
    FeatureTagIds GetFeatureTagIds() const override { return FloorTile->GetFeatureTagIds(); }
    int GetDisplayOrder() const override { return FloorTile->DisplayOrder; }
    int GetBoutiqueId() const override { return 0; }
    std::string GetFurnitureSubSubType() const override { return "floor_tile"; }
    bool IsObjectDownloaded() const override;

    /// Its brush, and what the floor stores for it.
    int TileIndex() const { return FloorTile->TileOrder - 1; }

private:
    mutable bool _isDownloaded = false;
};

}
