#include "data/boutique/Slot.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Slot::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"slot_id", &Slot::SlotId, PrimaryKey},      {"boutique_id", &Slot::BoutiqueId, Indexed},
        {"unlock_coin_cost", &Slot::UnlockCoinCost}, {"unlock_gem_cost", &Slot::UnlockGemCost},
        {"unlock_level", &Slot::UnlockLevel},
    };
    static const SQLite::TableMapping Table("slot", Columns);
    return Table;
}

}
