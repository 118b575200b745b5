/*
 * Maps the table style_group to the members of StyleGroup on first use.
 */
#include "data/contests/StyleGroup.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& StyleGroup::Schema()
{
    using enum SQLite::ColumnFlags;
    // Apart from the key these are the columns of GlobalGroup, but the lists are separate, so a
    // column added here does not appear there.
    static const std::vector<SQLite::Column> Columns{
        {"style_group_id", &StyleGroup::StyleGroupId, PrimaryKey},
        {"game_browser", &StyleGroup::GameBrowser},
        {"title", &StyleGroup::Title},
        {"url", &StyleGroup::Url},
        {"country1", &StyleGroup::Country1},
        {"country2", &StyleGroup::Country2},
        {"country3", &StyleGroup::Country3},
        {"country4", &StyleGroup::Country4},
    };
    static const SQLite::TableMapping Table("style_group", Columns);
    return Table;
}

}
