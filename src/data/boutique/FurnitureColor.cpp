#include "data/boutique/FurnitureColor.h"

#include "runtime/io/Path.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FurnitureColor::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"furniture_color_id", &FurnitureColor::FurnitureColorId, AutoKey},
        {"furniture_id", &FurnitureColor::FurnitureId, Indexed},
        {"color_name", &FurnitureColor::ColorName},
        {"color_material_name", &FurnitureColor::ColorMaterialName},
        {"red", &FurnitureColor::Red},
        {"green", &FurnitureColor::Green},
        {"blue", &FurnitureColor::Blue},
        {"color_tag_id_1", &FurnitureColor::ColorTagId1},
        {"color_tag_id_2", &FurnitureColor::ColorTagId2},
        {"color_tag_id_3", &FurnitureColor::ColorTagId3},
        {"feature_tag_id_1", &FurnitureColor::FeatureTagId1},
        {"feature_tag_id_2", &FurnitureColor::FeatureTagId2},
        {"feature_tag_id_3", &FurnitureColor::FeatureTagId3},
        {"feature_tag_id_4", &FurnitureColor::FeatureTagId4},
        {"feature_tag_id_5", &FurnitureColor::FeatureTagId5},
        {"feature_tag_id_6", &FurnitureColor::FeatureTagId6},
        {"meta_category_id", &FurnitureColor::MetaCategoryId},
    };
    static const SQLite::TableMapping Table("furniture_color", Columns);
    return Table;
}

std::string FurnitureColor::FurnitureColorMaterialName(const std::string& furnitureResourcePath,
                                                       const std::string& colorName)
{
    return fmt::format("{}_{}", Path::FileName(furnitureResourcePath), colorName);
}

}
