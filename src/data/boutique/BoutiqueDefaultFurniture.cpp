/*
 * Ties the boutique_default_furniture columns to the properties of the row class, in one mapping
 * built on first use and shared afterwards.
 */
#include "data/boutique/BoutiqueDefaultFurniture.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& BoutiqueDefaultFurniture::Schema()
{
    using enum SQLite::ColumnFlags;
    // The member pointers lead to properties, except for the key, which is a plain int. The
    // boutique and both furniture ids are indexed.
    static const std::vector<SQLite::Column> Columns{
        {"boutique_default_furniture_id", &BoutiqueDefaultFurniture::BoutiqueDefaultFurnitureId, AutoKey},
        {"furniture_id", &BoutiqueDefaultFurniture::FurnitureId, Indexed},
        {"furniture_color_id", &BoutiqueDefaultFurniture::FurnitureColorId, Indexed},
        {"position_x", &BoutiqueDefaultFurniture::PositionX},
        {"position_z", &BoutiqueDefaultFurniture::PositionZ},
        {"rotation_y", &BoutiqueDefaultFurniture::RotationY},
        {"boutique_id", &BoutiqueDefaultFurniture::BoutiqueId, Indexed},
        {"is_wall_attached_to", &BoutiqueDefaultFurniture::IsWallAttachedTo},
    };
    static const SQLite::TableMapping Table("boutique_default_furniture", Columns);
    return Table;
}

}
