/*
 * Maps an outfit slot to its table, keeping the whole outfit as one string under the slot's id.
 */
#include "data/user/UserOutfitSlot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserOutfitSlot::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"outfit_slot_id", &UserOutfitSlot::OutfitSlotId, PrimaryKey},
        {"meta_str", &UserOutfitSlot::MetaStr},
    };
    static const SQLite::TableMapping Table("user_outfit_slot", Columns);
    return Table;
}

}
