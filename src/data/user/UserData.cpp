/*
 * Binds the player's own state to the user_data table: coins, gems, level, tickets and the dates
 * and counts of boxes, stashes and the growth fund. Schema builds the mapping on its first call
 * and returns the same object afterwards.
 */
#include "data/user/UserData.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& UserData::Schema()
{
    using enum SQLite::ColumnFlags;
    // A member without an entry here is neither read nor written through this mapping. The column
    // names must stay as they are in existing saves, even where the member is spelled otherwise:
    // next_clean_up_ticket_date fills NextCleanupTicketDate.
    static const std::vector<SQLite::Column> Columns{
        {"user_id", &UserData::UserId, AutoKey},
        {"user_coin", &UserData::UserCoin},
        {"user_gem", &UserData::UserGem},
        {"user_xp", &UserData::UserXp},
        {"user_level", &UserData::UserLevel},
        {"user_vip_pt", &UserData::UserVIP_Pt},
        {"user_vip_level", &UserData::UserVIP_Level},
        {"game_time", &UserData::GameTime},
        {"sign_out_time", &UserData::SignOutTime},
        {"is_first_launch", &UserData::IsFirstLaunch},
        {"user_key", &UserData::UserKey},
        {"user_max_key", &UserData::UserMaxKey},
        {"device_id", &UserData::DeviceId},
        {"user_ticket", &UserData::UserTicket},
        {"next_mystery_box_date", &UserData::NextMysteryBoxDate},
        {"next_vote_ticket_date", &UserData::NextVoteTicketDate},
        {"next_clean_up_ticket_date", &UserData::NextCleanupTicketDate},
        {"next_spend_gem_ticket_date", &UserData::NextSpendGemTicketDate},
        {"mystery_box_pick", &UserData::MysteryBoxPick},
        {"previous_version", &UserData::PreviousVersion},
        {"successful_assist_count", &UserData::SuccessfulAssistCount},
        {"bought_stylish_stash_before", &UserData::BoughtStylishStashBefore},
        {"stash_gem", &UserData::StashGem},
        {"current_stylish_stash_id", &UserData::CurrentStylishStashId},
        {"stylish_stash_bought_id_list", &UserData::StylishStashBoughtIdList},
        {"last_stylish_stash_start_date", &UserData::LastStylishStashStartDate},
        {"event_growth_fund_tier", &UserData::EventGrowthFundTier},
        {"event_growth_fund_claimed_rewards", &UserData::EventGrowthFundClaimedRewards},
    };
    // Must follow Columns, from which it is built. Both are static locals, so they are set up
    // once, in this order, even if several threads make the first call.
    static const SQLite::TableMapping Table("user_data", Columns);
    return Table;
}

}
