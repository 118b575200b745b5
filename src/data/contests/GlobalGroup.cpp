/*
 * Maps the table global_group to the members of GlobalGroup through a mapping that is built on the
 * first call of Schema and handed out by reference afterwards.
 */
#include "data/contests/GlobalGroup.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& GlobalGroup::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"global_group_id", &GlobalGroup::GlobalGroupId, PrimaryKey},
        {"game_browser", &GlobalGroup::GameBrowser},
        {"title", &GlobalGroup::Title},
        {"url", &GlobalGroup::Url},
        {"country1", &GlobalGroup::Country1},
        {"country2", &GlobalGroup::Country2},
        {"country3", &GlobalGroup::Country3},
        {"country4", &GlobalGroup::Country4},
    };
    // Built from Columns, so it has to stay below it.
    static const SQLite::TableMapping Table("global_group", Columns);
    return Table;
}

}
