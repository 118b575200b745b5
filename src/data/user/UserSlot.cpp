/*
 * Maps an order slot to its table. SlotState and Slot have no column, so they must be set again
 * after loading.
 */
#include "data/user/UserSlot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserSlot::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"slot_id", &UserSlot::SlotId, PrimaryKey},
        {"product_id", &UserSlot::ProductId, Indexed},
        {"receive_time", &UserSlot::ReceiveTime},
        {"requires_purchasing", &UserSlot::RequiresPurchasing},
    };
    static const SQLite::TableMapping Table("user_slot", Columns);
    return Table;
}

}
