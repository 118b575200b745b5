#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/catalogue/MetaCategory.h"

namespace Korrin::Models::DB {

/// A wallpaper of the catalogue.
class Wallpaper : public Vessa::Data::ActiveRecord<Wallpaper>, public IAssetTag, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int WallpaperId = 0;
    std::string WallpaperName;
    std::string DisplayName;
    int CollectionId = 0;
    int DealId = 0;
    int CoinCost = 0;
    int GemCost = 0;
    int UnlockLevel = 0;
    int UnlockQuestId = 0;
    std::string BundleName;
    std::string ResourcePath;
    std::string StreamingBundleFilename;
    /// 0 for every boutique.
    int BoutiqueId = 0;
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

    std::string Thumbnail() const { return fmt::format("Wallpaper/icon/{}.png", WallpaperId); }
    std::string WallpaperThumbnail() const { return "Images/2x/" + Thumbnail(); }
    std::string StreamingBundleIos() const { return fmt::format("{}.ios.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundleGgl() const { return fmt::format("{}.ggl.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundlePath() const { return StreamingBundleGgl(); }
    bool IsObjectDownloaded() const;

    ColorTagIds GetColorTagIds() const override { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const override
    {
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }
    int GetMetaCategoryId() const override { return MetaCategory::WallOrFloorId; }
    int GetBrandId() const override { return Manufacturer::WallpaperId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return WallpaperId; }
    int GetTypeId() const override { return FurnitureType::WallpaperId; }

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Wallpaper; }
    int GetUnlockId() const override { return WallpaperId; }
    bool GetIsHidden() const override { return IsHidden; }

private:
    mutable bool _isDownloaded = false;
};

}
