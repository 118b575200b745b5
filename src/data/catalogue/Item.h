/*
 * Holds one row of the item table and presents it through two interfaces: IAssetTag for tags,
 * brand and category, and IEquipableAsset for what is needed to put it on a character. The getters
 * hand out the fields as loaded, apart from the conflict layers, which are filtered, and the
 * contest queries, which look elsewhere. File names are derived from the asset ids, each kind of
 * file using its own id.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/IEquipableAsset.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Something that a character wears or is made of: a 3D package, or a colour or shape described in JSON.
class Item : public Vessa::Data::ActiveRecord<Item>, public IAssetTag, public Vessa::CharacterSystem::IEquipableAsset {
public:
    static const SQLite::TableMapping& Schema();

    int ItemId = 0;
    std::string ItemName;
    int CategoryId = 0;
    /// "vorn" or "json".
    std::string AssetType;
    std::string JsonData;
    std::string JsonType;
    // Names the thumbnail of a JSON item.
    int AppLibraryJsonAssetId = 0;
    // Names the thumbnail of a 3D item; its texture and template packages go by the two ids below.
    int AppLibrary3DAssetId = 0;
    int AppLibrary3DTextureId = 0;
    // Also the key by which ShoeHeight() finds its answer.
    int AppLibrary3DTemplateId = 0;
    int MetaCategoryId = 0;
    int ColorTagId1 = 0;
    int ColorTagId2 = 0;
    int ColorTagId3 = 0;
    int FeatureTagId1 = 0;
    int FeatureTagId2 = 0;
    int FeatureTagId3 = 0;
    int FeatureTagId4 = 0;
    int FeatureTagId5 = 0;
    int FeatureTagId6 = 0;
    int RenderQueue = 0;
    /// Layers that cannot be worn with it; 0 or less for none.
    int ConflictLayerId1 = 0;
    int ConflictLayerId2 = 0;
    int ConflictLayerId3 = 0;
    int ConflictLayerId4 = 0;
    bool IsAwardItem = false;
    bool IsLimitedBrandItem = false;
    int BrandId = 0;
    /// The mystery set that it belongs to.
    int CollectionId = 0;
    int DealId = 0;
    int ParentCategoryId = 0;
    // Searched for a substring by IsChicChoiceItem(), so it may hold more than one bare word.
    std::string ItemType;
    int ChicChoiceId = 0;

    // Relative to the image folder: Thumbnail() puts "Images/2x/" in front, which a caller of this
    // method or the next must do itself.
    std::string JsonThumbnailFileName() const { return fmt::format("3DPackages/Json/{}.png", AppLibraryJsonAssetId); }
    std::string VornThumbnailFileName() const { return fmt::format("3DPackages/Asset/{}.png", AppLibrary3DAssetId); }
    std::string MaterialColorHdPackageFileName() const
    {
        return fmt::format("3DPackages/Material/texture_c_hd.{}.vorn", AppLibrary3DTextureId);
    }
    std::string MaterialColorHdPvrPackageFileName() const
    {
        return fmt::format("3DPackages/Material/texture_c_hd_pvr.{}.vorn", AppLibrary3DTextureId);
    }
    std::string MaterialColorHdPvretc1PackageFileName() const
    {
        return fmt::format("3DPackages/Material/texture_c_hd_pvretc1.{}.vorn", AppLibrary3DTextureId);
    }
    std::string TemplatePackageFileName() const
    {
        return fmt::format("3DPackages/Template/template.{}.vorn", AppLibrary3DTemplateId);
    }
    std::string Thumbnail() const;
    /// The package that the game loads for this item.
    std::string VornFileName() const;
    /// Whether the thumbnail and, for a 3D item, the package are on the device.
    bool HasFiles() const;

    // Found from the template id; 0 when the template has no listed height.
    float ShoeHeight() const;
    bool IsOldDefaultItem() const;
    // Matches anywhere in the type and minds the case: "ChicChoiceTop" counts, "chicchoice" does
    // not.
    bool IsChicChoiceItem() const { return ItemType.find("ChicChoice") != std::string::npos; }

    ColorTagIds GetColorTagIds() const override { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const override
    {
        // Returns all six slots, unset ones included, so a reader must expect zeros here, unlike
        // in GetConflictLayerIds().
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }
    int GetMetaCategoryId() const override { return MetaCategoryId; }
    int GetBrandId() const override { return BrandId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return ItemId; }
    // For an item, the type is its category, and the parent type below is the parent category.
    int GetTypeId() const override { return CategoryId; }
    int GetParentTypeId() const override { return ParentCategoryId; }
    bool GetIsAwardItem() const override { return IsAwardItem; }
    bool IsUsedItem() const override;
    int GetLastSubmitedContestId() const override;

    std::string GetAssetType() const override { return AssetType; }
    std::string GetJsonData() const override { return JsonData; }
    std::string GetJsonType() const override { return JsonType; }
    int GetAppLibraryJsonAssetId() const override { return AppLibraryJsonAssetId; }
    int GetAppLibrary3DAssetId() const override { return AppLibrary3DAssetId; }
    int GetAppLibrary3DTextureId() const override { return AppLibrary3DTextureId; }
    int GetAppLibrary3DTemplateId() const override { return AppLibrary3DTemplateId; }
    // Leaves out the empty slots, so the result has from none to four ids.
    std::vector<int> GetConflictLayerIds() const override;
};

}
