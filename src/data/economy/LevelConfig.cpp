/*
 * Maps the level_config table to LevelConfig, one row for a player level.
 */
#include "data/economy/LevelConfig.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& LevelConfig::Schema()
{
    using enum SQLite::ColumnFlags;
    // The level number is itself the key, so there is no separate id. The experience for leaving
    // level 3 stands in the row whose user_level is 3, not in that of level 4.
    static const std::vector<SQLite::Column> Columns{
        {"user_level", &LevelConfig::UserLevel, PrimaryKey},
        {"require_xp", &LevelConfig::RequireXp},
        {"reward_coin", &LevelConfig::RewardCoin},
        {"reward_gem", &LevelConfig::RewardGem},
        {"customers_per_minute", &LevelConfig::CustomersPerMinute},
        {"level_up_message", &LevelConfig::LevelUpMessage},
        {"max_views_per_session", &LevelConfig::MaxViewsPerSession},
        {"video_cash_reward", &LevelConfig::VideoCashReward},
        {"video_gem_reward", &LevelConfig::VideoGemReward},
        {"max_assist_cap", &LevelConfig::MaxAssistCap},
        {"challenge_cash_multiplier", &LevelConfig::ChallengeCashMultiplier},
        {"base_vote_cash", &LevelConfig::BaseVoteCash},
    };
    static const SQLite::TableMapping Table("level_config", Columns);
    return Table;
}

}
