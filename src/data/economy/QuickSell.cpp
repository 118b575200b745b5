/*
 * Maps the quick_sell table, which sets gem prices against the estimated seconds left.
 */
#include "data/economy/QuickSell.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& QuickSell::Schema()
{
    using enum SQLite::ColumnFlags;
    // The thresholds are plain columns, so code that needs them in order must sort by seconds.
    static const std::vector<SQLite::Column> Columns{
        {"quick_sell_id", &QuickSell::QuickSellId, AutoKey},
        {"estimate_seconds_left", &QuickSell::EstimateSecondsLeft},
        {"required_gem", &QuickSell::RequiredGem},
    };
    static const SQLite::TableMapping Table("quick_sell", Columns);
    return Table;
}

}
