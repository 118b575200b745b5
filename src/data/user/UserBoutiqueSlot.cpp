/*
 * Binds saved layouts to the user_boutique_slot table. The row holds the path of a layout's file,
 * not the layout itself, under the slot's id.
 */
#include "data/user/UserBoutiqueSlot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserBoutiqueSlot::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"boutique_slot_id", &UserBoutiqueSlot::BoutiqueSlotId, PrimaryKey},
        {"boutique_id", &UserBoutiqueSlot::BoutiqueId},
        {"meta_str", &UserBoutiqueSlot::MetaStr},
    };
    static const SQLite::TableMapping Table("user_boutique_slot", Columns);
    return Table;
}

}
