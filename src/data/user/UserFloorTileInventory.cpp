/*
 * Maps one row for each floor tile, keyed by the tile's own id, to a table that is built once and
 * then shared.
 */
#include "data/user/UserFloorTileInventory.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserFloorTileInventory::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"floor_tile_id", &UserFloorTileInventory::FloorTileId, PrimaryKey},
        {"quantity", &UserFloorTileInventory::Quantity},
    };
    static const SQLite::TableMapping Table("user_floor_tile_inventory", Columns);
    return Table;
}

}
