/*
 * Maps the achievement table to Achievement, including the id text for Google's game service.
 */
#include "data/quests/Achievement.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Achievement::Schema()
{
    using enum SQLite::ColumnFlags;
    // variable_n depends on trigger_type for its meaning: 10 is level 10 under "level_up" but
    // quest 10 under "quest_complete", so the two must be read together.
    static const std::vector<SQLite::Column> Columns{
        {"achievement_id", &Achievement::AchievementId, AutoKey},
        {"trigger_type", &Achievement::TriggerType},
        {"variable_n", &Achievement::VariableN},
        {"achievement_name", &Achievement::AchievementName},
        {"description", &Achievement::Description},
        {"list_order", &Achievement::ListOrder},
        {"google_achievement_id_str", &Achievement::GoogleAchievementIdStr},
    };
    static const SQLite::TableMapping Table("achievement", Columns);
    return Table;
}

}
