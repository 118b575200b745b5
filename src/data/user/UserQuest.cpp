/*
 * Maps quest progress to its table, one row per quest, and stamps rows with the current time.
 */
#include "data/user/UserQuest.h"

#include "runtime/time/Clock.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserQuest::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"quest_id", &UserQuest::QuestId, PrimaryKey},
        {"state", &UserQuest::State, Indexed},
        {"end_time", &UserQuest::EndTime},
        {"last_update_game_time", &UserQuest::LastUpdateGameTime},
    };
    static const SQLite::TableMapping Table("user_quest", Columns);
    return Table;
}

void UserQuest::UpdateLastUpdateGameTime()
{
    // Set before Save so that the new time is in the row that gets written.
    LastUpdateGameTime = Clock::UtcNow();
    Save();
}

}
