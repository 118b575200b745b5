#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/catalogue/MetaCategory.h"

namespace Korrin::Models::DB {

/// A floor tile of the catalogue. Its model comes in the floor bundle of its boutique.
class FloorTile : public Vessa::Data::ActiveRecord<FloorTile>, public IAssetTag, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int FloorTileId = 0;
    int BoutiqueId = 0;
    /// Its place in the boutique's palette, from 1; the floor grid stores one less.
    int TileOrder = 0;
    std::string DisplayName;
    int CollectionId = 0;
    int DealId = 0;
    int CoinCost = 0;
    int GemCost = 0;
    int UnlockLevel = 0;
    int UnlockQuestId = 0;
    int DisplayOrder = 0;
    std::string ThumbnailId;
    bool IsHidden = false;
    int ColorTagId1 = 0;
    int ColorTagId2 = 0;
    int ColorTagId3 = 0;
    int FeatureTagId1 = 0;
    int FeatureTagId2 = 0;
    int FeatureTagId3 = 0;
    int FeatureTagId4 = 0;
    int FeatureTagId5 = 0;
    int FeatureTagId6 = 0;
    int QuestEventId = 0;

    std::string Thumbnail() const { return fmt::format("FloorTile/icon/{}.png", ThumbnailId); }
    std::string FloorTileThumbnail() const { return "Images/2x/" + Thumbnail(); }
    /// Looks at the thumbnail only.
    bool IsObjectDownloaded() const;

    ColorTagIds GetColorTagIds() const override { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const override
    {
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }
    int GetMetaCategoryId() const override { return MetaCategory::WallOrFloorId; }
    int GetBrandId() const override { return Manufacturer::FloorTileId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return FloorTileId; }
    int GetTypeId() const override { return FurnitureType::FloorTileId; }

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::FloorTile; }
    int GetUnlockId() const override { return FloorTileId; }
    bool GetIsHidden() const override { return IsHidden; }

private:
    mutable bool _isDownloaded = false;
};

}
