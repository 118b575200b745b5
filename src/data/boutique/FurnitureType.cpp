#include "data/boutique/FurnitureType.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FurnitureType::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"furniture_type_id", &FurnitureType::FurnitureTypeId, PrimaryKey},
        {"name", &FurnitureType::Name},
        {"display_name", &FurnitureType::DisplayName},
        {"order", &FurnitureType::Order},
        {"parent_furniture_type_id", &FurnitureType::ParentFurnitureTypeId, Indexed},
        {"meta_category_id", &FurnitureType::MetaCategoryId},
        {"ui_tab_group", &FurnitureType::UITabGroup},
        {"is_stockable", &FurnitureType::IsStockable},
        {"stock_sound", &FurnitureType::StockSound},
        {"min_unlock_level", &FurnitureType::MinUnlockLevel},
    };
    static const SQLite::TableMapping Table("furniture_type", Columns);
    return Table;
}

}
