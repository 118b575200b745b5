/*
 * Maps the player's state in a mystery collection to its table, one row per collection, with an
 * index on the state.
 */
#include "data/user/UserMysterySet.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserMysterySet::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"mystery_set_id", &UserMysterySet::MysterySetId, PrimaryKey},
        {"state", &UserMysterySet::State, Indexed},
        {"end_time", &UserMysterySet::EndTime},
    };
    static const SQLite::TableMapping Table("user_mystery_set", Columns);
    return Table;
}

}
