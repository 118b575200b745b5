/*
 * Ties the color_tag table to its class: a key, a label and one column for each colour component,
 * held in a mapping built once.
 */
#include "data/catalogue/ColorTag.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ColorTag::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"color_tag_id", &ColorTag::ColorTagId, PrimaryKey},
        {"display_name", &ColorTag::DisplayName},
        {"red", &ColorTag::Red},
        {"green", &ColorTag::Green},
        {"blue", &ColorTag::Blue},
    };
    static const SQLite::TableMapping Table("color_tag", Columns);
    return Table;
}

}
