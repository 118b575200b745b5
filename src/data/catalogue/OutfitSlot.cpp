/*
 * Maps an outfit_slot row, whose price is split over two columns: unlock_currency_type says what
 * is paid and unlock_amount how much.
 */
#include "data/catalogue/OutfitSlot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& OutfitSlot::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"outfit_slot_id", &OutfitSlot::OutfitSlotId, PrimaryKey},
        {"unlock_currency_type", &OutfitSlot::UnlockCurrencyType},
        {"unlock_amount", &OutfitSlot::UnlockAmount},
    };
    static const SQLite::TableMapping Table("outfit_slot", Columns);
    return Table;
}

}
