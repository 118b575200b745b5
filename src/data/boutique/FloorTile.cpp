/*
 * Ties the floor_tile columns to the fields of FloorTile.
 */
#include "data/boutique/FloorTile.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& FloorTile::Schema()
{
    using enum SQLite::ColumnFlags;
    // Columns is a function here, given this class's own columns in two lists. Table holds its
    // result, and Mapping is the table's mapping.
    static const std::vector<SQLite::Column> Table = Columns(
        {
            {"floor_tile_id", &FloorTile::FloorTileId, PrimaryKey},
            {"boutique_id", &FloorTile::BoutiqueId, Indexed},
            {"tile_order", &FloorTile::TileOrder},
        },
        {
            {"display_order", &FloorTile::DisplayOrder},
            {"thumbnail_id", &FloorTile::ThumbnailId},
        });
    static const SQLite::TableMapping Mapping("floor_tile", Table);
    return Mapping;
}

}
