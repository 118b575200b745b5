/*
 * Maps the player's history with a special deal to its table, one row per deal, so repeated views
 * and purchases add to counters instead of adding rows.
 */
#include "data/user/UserSpecialDeal.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserSpecialDeal::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"special_deal_id", &UserSpecialDeal::SpecialDealId, PrimaryKey},
        {"bought_qty", &UserSpecialDeal::BoughtQty},
        {"total_seen", &UserSpecialDeal::TotalSeen},
        {"last_seen_date", &UserSpecialDeal::LastSeenDate},
        {"stop_date_time", &UserSpecialDeal::StopDateTime},
    };
    static const SQLite::TableMapping Table("user_special_deal", Columns);
    return Table;
}

}
