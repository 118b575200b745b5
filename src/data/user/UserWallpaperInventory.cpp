/*
 * Maps the record to the table user_wallpaper_inventory: the wallpaper's id is the primary key, so
 * a wallpaper has one row holding its quantity.
 */
#include "data/user/UserWallpaperInventory.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserWallpaperInventory::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"wallpaper_id", &UserWallpaperInventory::WallpaperId, PrimaryKey},
        {"quantity", &UserWallpaperInventory::Quantity},
    };
    static const SQLite::TableMapping Table("user_wallpaper_inventory", Columns);
    return Table;
}

}
