/*
 * Holds one row of the props table and shows it to tag-based code through IAssetTag. The row is
 * flat: each model slot is three numbered fields, and the tags are numbered fields too. The
 * methods gather these into arrays or a Model, while the IAssetTag overrides pass on the ids, with
 * the category standing for the type and PropsId for the specific item.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IAssetTag.h"
#include "data/Rows.h"
#include "engine/math/Color.h"

#include <array>

namespace Korrin::Models::DB {

/// The 3D objects that show a product which is not worn: up to four typed models and the graphic on its display.
class Props : public Vessa::Data::ActiveRecord<Props>, public IAssetTag {
public:
    static const SQLite::TableMapping& Schema();

    int PropsId = 0;
    int MetaCategoryId = 0;
    int CategoryId = 0;
    int ParentCategoryId = 0;
    int BrandId = 0;
    int CollectionId = 0;
    int DealId = 0;
    std::string PropsName;
    std::string DisplayGraphicsBundleName;
    std::string DisplayGraphicsResourcePath;
    // A type, a bundle and a path with the same number belong together; an empty type makes
    // GetPropsOfType skip the slot.
    std::string PropsType1;
    std::string PropsBundleName1;
    std::string PropsResourcePath1;
    std::string PropsType2;
    std::string PropsBundleName2;
    std::string PropsResourcePath2;
    std::string PropsType3;
    std::string PropsBundleName3;
    std::string PropsResourcePath3;
    std::string PropsType4;
    std::string PropsBundleName4;
    std::string PropsResourcePath4;
    /// Groups of the form #rrggbb.
    std::string PropsColors;
    int ColorTagId1 = 0;
    int ColorTagId2 = 0;
    int ColorTagId3 = 0;
    int FeatureTagId1 = 0;
    int FeatureTagId2 = 0;
    int FeatureTagId3 = 0;
    int FeatureTagId4 = 0;
    int FeatureTagId5 = 0;
    int FeatureTagId6 = 0;

    // Owns its strings, so it stays usable after the Props it came from is gone.
    struct Model {
        std::string BundleName;
        std::string ResourcePath;
    };

    std::string Thumbnail() const { return fmt::format("Images/2x/Props/icon/{}.png", PropsId); }
    // Keeps the slot order and includes the empty names of unused slots, so a caller must skip
    // those itself.
    std::array<std::string, 4> BundleNames() const
    {
        return {PropsBundleName1, PropsBundleName2, PropsBundleName3, PropsBundleName4};
    }
    /// Malformed groups are left out.
    std::vector<Color> GetPropsColors() const;
    /// The first model of that type, whatever its case.
    std::optional<Model> GetPropsOfType(std::string_view propsType) const;

    // Tags that the row does not set are passed on as 0.
    ColorTagIds GetColorTagIds() const override { return {ColorTagId1, ColorTagId2, ColorTagId3}; }
    FeatureTagIds GetFeatureTagIds() const override
    {
        return {FeatureTagId1, FeatureTagId2, FeatureTagId3, FeatureTagId4, FeatureTagId5, FeatureTagId6};
    }
    int GetMetaCategoryId() const override { return MetaCategoryId; }
    int GetBrandId() const override { return BrandId; }
    int GetCollectionId() const override { return CollectionId; }
    int GetDealId() const override { return DealId; }
    int GetSpecificId() const override { return PropsId; }
    int GetTypeId() const override { return CategoryId; }
    int GetParentTypeId() const override { return ParentCategoryId; }
};

}
