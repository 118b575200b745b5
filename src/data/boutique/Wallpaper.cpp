#include "data/boutique/Wallpaper.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Wallpaper::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Table = Columns(
        {
            {"wallpaper_id", &Wallpaper::WallpaperId, PrimaryKey},
            {"wallpaper_name", &Wallpaper::WallpaperName},
        },
        {
            {"bundle_name", &Wallpaper::BundleName},
            {"resource_path", &Wallpaper::ResourcePath},
            {"streaming_bundle_filename", &Wallpaper::StreamingBundleFilename},
            {"boutique_id", &Wallpaper::BoutiqueId, Indexed},
        });
    static const SQLite::TableMapping Mapping("wallpaper", Table);
    return Mapping;
}

}
