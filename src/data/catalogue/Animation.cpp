#include "data/catalogue/Animation.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Animation::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"animation_id", &Animation::AnimationId, PrimaryKey},
        {"animation_name", &Animation::AnimationName},
        {"asset_library_animation_id", &Animation::AssetLibraryAnimationId, Indexed},
    };
    static const SQLite::TableMapping Table("animation", Columns);
    return Table;
}

}
