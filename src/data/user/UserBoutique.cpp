/*
 * Binds the player's boutiques to the user_boutique table. Each of the two grids is stored whole,
 * as text in one column.
 */
#include "data/user/UserBoutique.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserBoutique::Schema()
{
    using enum SQLite::ColumnFlags;
    // Apart from the key, these members are observable properties and not plain fields; the
    // mapping takes pointers to both kinds.
    static const std::vector<SQLite::Column> Columns{
        {"user_boutique_id", &UserBoutique::UserBoutiqueId, AutoKey},
        {"boutique_id", &UserBoutique::BoutiqueId, Indexed},
        {"wallpaper_id_grid", &UserBoutique::WallpaperIdGrid},
        {"floor_tile_id_grid", &UserBoutique::FloorTileIdGrid},
        {"rack_capacity", &UserBoutique::RackCapacity},
        {"table_capacity", &UserBoutique::TableCapacity},
        {"boutique_level", &UserBoutique::BoutiqueLevel},
    };
    static const SQLite::TableMapping Table("user_boutique", Columns);
    return Table;
}

}
