/*
 * Maps the count of each owned furniture to its table, with the furniture id as primary key, so
 * one furniture has one row.
 */
#include "data/user/UserFurnitureInventory.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserFurnitureInventory::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"furniture_id", &UserFurnitureInventory::FurnitureId, PrimaryKey},
        {"quantity", &UserFurnitureInventory::Quantity},
    };
    static const SQLite::TableMapping Table("user_furniture_inventory", Columns);
    return Table;
}

}
