/*
 * Binds a quest to the quest table and works out its two time limits. One comes from the row's own
 * Duration, the other from the quest event that QuestEventId points to. The event is looked up
 * anew on each call, so the user data lookup must exist before QuestEventTimeSpan is used.
 */
#include "data/quests/Quest.h"

#include "data/HoursAndTenths.h"
#include "data/IUserDataLookup.h"
#include "data/quests/QuestEvent.h"
#include "runtime/Numbers.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& Quest::Schema()
{
    using enum SQLite::ColumnFlags;
    // The text is the column's name in the database and need not match the member: reward_ticket
    // fills RewardTickets.
    static const std::vector<SQLite::Column> Columns{
        {"quest_id", &Quest::QuestId, PrimaryKey},
        {"code", &Quest::Code},
        {"required_level", &Quest::RequiredLevel},
        {"min_vip_level", &Quest::MinVipLevel},
        {"max_vip_level", &Quest::MaxVipLevel},
        {"min_days", &Quest::MinDays},
        {"max_days", &Quest::MaxDays},
        {"reward_gem", &Quest::RewardGem},
        {"reward_coin", &Quest::RewardCoin},
        {"reward_ticket", &Quest::RewardTickets},
        {"reward_xp", &Quest::RewardXp},
        {"reward_booster", &Quest::RewardBooster},
        {"unlock_type", &Quest::UnlockType, Indexed},
        {"unlock_id", &Quest::UnlockId},
        {"title", &Quest::Title},
        {"description", &Quest::Description},
        {"hashtags", &Quest::Hashtags},
        {"open_dialog_id", &Quest::OpenDialogId},
        {"close_dialog_id", &Quest::CloseDialogId},
        {"quest_owner_id", &Quest::QuestOwnerId, Indexed},
        {"boutique_id", &Quest::BoutiqueId, Indexed},
        {"start_time", &Quest::StartTime},
        {"end_time", &Quest::EndTime},
        {"duration", &Quest::Duration},
        {"show_reward_item", &Quest::ShowRewardItem},
        {"shopper_action", &Quest::ShopperAction},
        {"shopper_id", &Quest::ShopperId},
        {"shopper_boutique_id", &Quest::ShopperBoutiqueId},
        {"shopper_duration", &Quest::ShopperDuration},
        {"shopper_end_date", &Quest::ShopperEndDate},
        {"quest_event_id", &Quest::QuestEventId},
    };
    static const SQLite::TableMapping Table("quest", Columns);
    return Table;
}

TimeSpan Quest::DurationTimeSpan() const
{
    // Duration is in hours with a fraction, so it is counted in seconds: 1.5 hours becomes 5400
    // seconds, or 1:30:00.
    return TimeSpan(0, 0, Truncate(Duration * 3600));
}

TimeSpan Quest::QuestEventTimeSpan() const
{
    const auto event = IUserDataLookup::Instance()->GetQuestEvent(QuestEventId);
    // A quest without an event gets a zero span. The event's Duration is in hours and tenths, not
    // in plain hours like the quest's own, so it needs the conversion and not a factor of 3600.
    return event ? FromHoursAndTenths(event->Duration) : TimeSpan::Zero();
}

}
