#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A furniture of the catalogue. Its tags are those of its first colour.
class Furniture : public Vessa::Data::ActiveRecord<Furniture>, public IAssetTag, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int FurnitureId = 0;
    std::string FurnitureName;
    std::string DisplayName;
    int ManufacturerId = 0;
    int CollectionId = 0;
    int DealId = 0;
    int FurnitureTypeId = 0;
    std::string FurnitureType;
    int OccupiedLayer = 0;
    bool HasPodium = false;
    bool CanAttachToPodium = false;
    bool HasWall = false;
    bool CanAttachToWall = false;
    int CoinCost = 0;
    /// When above 0 it is sold for gems, otherwise for coins.
    int GemCost = 0;
    int XpGain = 0;
    int CleanUpCoinGain = 0;
    int CleanUpXpGain = 0;
    int CleanUpTime = 0;
    int UnlockLevel = 0;
    int UnlockQuestId = 0;
    int SizeX = 0;
    int SizeZ = 0;
    std::string BundleName;
    std::string ResourcePath;
    std::string StreamingBundleFilename;
    int BoutiqueId = 0;
    /// How many are sold at the rising price; 0 stands for 5.
    int MaxQty = 0;
    /// 0 stands for 1.
    float PriceEscalateFactor = 0;
    /// The price beyond MaxQty; 0 stands for 12.
    int MaxQtyGemUnlockCost = 0;
    bool IsHidden = false;
    int QuestEventId = 0;

    /// Not stored; filled only on the rows that UserDataService keeps.
    std::vector<Ptr<FurnitureColor>> FurnitureColorList;

    std::string Thumbnail() const { return fmt::format("Furniture/icon/{}.png", FurnitureName); }
    std::string GetThumbnail() const { return "Images/2x/" + Thumbnail(); }
    std::string StreamingBundleIos() const { return fmt::format("{}.ios.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundleGgl() const { return fmt::format("{}.ggl.assetbundle", StreamingBundleFilename); }
    std::string StreamingBundlePath() const { return StreamingBundleGgl(); }
    bool IsObjectDownloaded() const;

    bool CanCleanUp() const;
    /// That colour when it is one of this furniture's, else its first; empty when it has none.
    Ptr<FurnitureColor> GetNowColor(int furnitureColorId) const;
    /// The categories of the products that a display of this type shows.
    std::vector<int> GetDisplaySellCategoryIds() const;

    int GetMetaCategoryId() const override;
    ColorTagIds GetColorTagIds() const override;
    FeatureTagIds GetFeatureTagIds() const override;
    int GetBrandId() const override { return ManufacturerId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return FurnitureId; }
    int GetTypeId() const override { return FurnitureTypeId; }

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Furniture; }
    int GetUnlockId() const override { return FurnitureId; }
    bool GetIsHidden() const override { return IsHidden; }

private:
    mutable bool _isDownloaded = false;
};

}
