/*
 * Maps a meta_category row to its class: the key, the label to show and the sprite name from which
 * ImagePath() is built.
 */
#include "data/catalogue/MetaCategory.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& MetaCategory::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"meta_category_id", &MetaCategory::MetaCategoryId, PrimaryKey},
        {"display_name", &MetaCategory::DisplayName},
        {"sprite_name", &MetaCategory::SpriteName},
    };
    static const SQLite::TableMapping Table("meta_category", Columns);
    return Table;
}

}
