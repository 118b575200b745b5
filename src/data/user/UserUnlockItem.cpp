/*
 * Maps an owned element to its table and records when it was last used or submitted. Each update
 * changes its properties first and saves last, so the saved row holds the new values.
 */
#include "data/user/UserUnlockItem.h"

#include "runtime/time/Clock.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserUnlockItem::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"user_unlock_item_id", &UserUnlockItem::UserUnlockItemId, AutoKey},
        {"unlock_type", &UserUnlockItem::UnlockType, Indexed},
        {"unlock_id", &UserUnlockItem::UnlockId},
        {"dressup_last_update_game_time", &UserUnlockItem::DressupLastUpdateGameTime},
        {"order_decorate_last_update_game_time", &UserUnlockItem::OrderDecorateLastUpdateGameTime},
        {"last_submited_game_time", &UserUnlockItem::LastSubmitedGameTime},
        {"submited_count", &UserUnlockItem::SubmitedCount},
        {"last_submited_contest_id", &UserUnlockItem::LastSubmitedContestId},
    };
    static const SQLite::TableMapping Table("user_unlock_item", Columns);
    return Table;
}

void UserUnlockItem::UpdateDressupLastUpdateGameTime()
{
    DressupLastUpdateGameTime = Clock::UtcNow();
    Save();
}

void UserUnlockItem::UpdateOrderDecorateLastUpdateGameTime()
{
    OrderDecorateLastUpdateGameTime = Clock::UtcNow();
    Save();
}

// Time, count and contest are set together and written by one Save. The count does not depend on
// the contest: two calls with the same contestId take it from 0 to 2.
void UserUnlockItem::UpdateSubmitedGameTimeAndCount(int contestId)
{
    LastSubmitedGameTime = Clock::UtcNow();
    SubmitedCount += 1;
    LastSubmitedContestId = contestId;
    Save();
}

// Puts back only the time; the count and the last contest id are kept.
void UserUnlockItem::ResetSubmitedGameTime()
{
    LastSubmitedGameTime = DateTime::MinValue();
    Save();
}

}
