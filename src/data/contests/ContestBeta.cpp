/*
 * Maps the contest_beta table, whose columns all appear in the contest table too, except for
 * last_update. It has no repeat_days, so its rows cannot describe a contest that comes back, and
 * there is no counterpart here to the runs of Contest.
 */
#include "data/contests/ContestBeta.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& ContestBeta::Schema()
{
    using enum SQLite::ColumnFlags;
    // The key is flagged AutoKey, where the contest table has PrimaryKey. The indexed columns are
    // the same as there: the contest type, the three reward types and the brand.
    static const std::vector<SQLite::Column> Columns{
        {"contest_id", &ContestBeta::ContestId, AutoKey},
        {"title", &ContestBeta::Title},
        {"detail", &ContestBeta::Detail},
        {"contest_type", &ContestBeta::ContestType, Indexed},
        {"start_time", &ContestBeta::StartTime},
        {"end_time", &ContestBeta::EndTime},
        {"start_timestamp", &ContestBeta::StartTimestamp},
        {"end_timestamp", &ContestBeta::EndTimestamp},
        {"max_voting", &ContestBeta::MaxVoting},
        {"max_voting_per_player", &ContestBeta::MaxVotingPerPlayer},
        {"already_voted", &ContestBeta::AlreadyVoted},
        {"reward_participant_type", &ContestBeta::RewardParticipantType, Indexed},
        {"reward_participant_value", &ContestBeta::RewardParticipantValue},
        {"reward_good_type", &ContestBeta::RewardGoodType, Indexed},
        {"reward_good_value", &ContestBeta::RewardGoodValue},
        {"reward_great_type", &ContestBeta::RewardGreatType, Indexed},
        {"reward_great_value", &ContestBeta::RewardGreatValue},
        {"reward_extra", &ContestBeta::RewardExtra},
        {"good_result_percent", &ContestBeta::GoodResultPercent},
        {"great_result_percent", &ContestBeta::GreatResultPercent},
        {"table_name", &ContestBeta::TableName},
        {"base_percent", &ContestBeta::BasePercent},
        {"req_key", &ContestBeta::ReqKey},
        {"reward_key", &ContestBeta::RewardKey},
        {"reward_coins", &ContestBeta::RewardCoins},
        {"unlock_coins", &ContestBeta::UnlockCoins},
        {"unlock_gems", &ContestBeta::UnlockGems},
        {"reward_item_name", &ContestBeta::RewardItemName},
        {"unlock_level", &ContestBeta::UnlockLevel},
        {"brand", &ContestBeta::Brand, Indexed},
        {"moodboard_bg_id", &ContestBeta::MoodboardBgId},
        {"fashion_bg_id", &ContestBeta::FashionBgId},
        {"last_update", &ContestBeta::LastUpdate},
    };
    // The table's name sets it apart from contest; since the two share so many column names, a
    // mapping under the wrong name would be easy to overlook.
    static const SQLite::TableMapping Table("contest_beta", Columns);
    return Table;
}

}
