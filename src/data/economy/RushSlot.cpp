/*
 * Maps the rush_slot table, which sets gem prices for finishing orders against the seconds left.
 */
#include "data/economy/RushSlot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& RushSlot::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key is a plain PrimaryKey, where the similar quick_sell table has an AutoKey.
    static const std::vector<SQLite::Column> Columns{
        {"rush_slot_id", &RushSlot::RushSlotId, PrimaryKey},
        {"seconds_left", &RushSlot::SecondsLeft},
        {"required_gem", &RushSlot::RequiredGem},
    };
    static const SQLite::TableMapping Table("rush_slot", Columns);
    return Table;
}

}
