/*
 * Maps the contest table, derives the separate runs of a repeating contest and remembers in the
 * preferences what the player has seen of each. Dated hands a row's dates to the calendar, and
 * RunOf takes one of the resulting runs and makes a full Contest of it. As the preference keys are
 * built from ContestId, and a run has an id of its own, each run starts with its own viewed mark
 * and tips.
 */
#include "data/contests/Contest.h"

#include "data/IUserDataLookup.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/Log.h"

namespace Korrin::Models::DB {

namespace {

std::string ViewedKey(int contestId)
{
    return fmt::format("contest_viewed_{}", contestId);
}

// Raises the stored count before answering: from 0 it stores 1 and returns true, from 1 it stores
// 2 and returns false. Asking without showing the tip therefore uses it up.
bool CountAndTellFirst(const std::string& key)
{
    const int count = UserConfigService::Instance()->GetInt(key) + 1;
    UserConfigService::Instance()->SetInt(key, count);
    return count < 2;
}

}

const SQLite::TableMapping& Contest::Schema()
{
    using enum SQLite::ColumnFlags;
    // RunOf copies a row through this same list, so a stored field that is missing here would also
    // be left at its default in every run.
    static const std::vector<SQLite::Column> Columns{
        {"contest_id", &Contest::ContestId, PrimaryKey},
        {"title", &Contest::Title},
        {"detail", &Contest::Detail},
        {"vote_description", &Contest::VoteDescription},
        {"image_keywords", &Contest::ImageKeywords},
        {"contest_type", &Contest::ContestType, Indexed},
        {"classification", &Contest::Classification},
        {"start_time", &Contest::StartTime},
        {"end_time", &Contest::EndTime},
        {"start_timestamp", &Contest::StartTimestamp},
        {"end_timestamp", &Contest::EndTimestamp},
        {"max_voting", &Contest::MaxVoting},
        {"max_voting_per_player", &Contest::MaxVotingPerPlayer},
        {"already_voted", &Contest::AlreadyVoted},
        {"reward_participant_type", &Contest::RewardParticipantType, Indexed},
        {"reward_participant_value", &Contest::RewardParticipantValue},
        {"reward_good_type", &Contest::RewardGoodType, Indexed},
        {"reward_good_value", &Contest::RewardGoodValue},
        {"reward_great_type", &Contest::RewardGreatType, Indexed},
        {"reward_great_value", &Contest::RewardGreatValue},
        {"reward_extra", &Contest::RewardExtra},
        {"participant_result_percent", &Contest::ParticipantResultPercent},
        {"good_result_percent", &Contest::GoodResultPercent},
        {"great_result_percent", &Contest::GreatResultPercent},
        {"top_low_value", &Contest::TopLowValue},
        {"top_mid_value", &Contest::TopMidValue},
        {"top_high_value", &Contest::TopHighValue},
        {"top_low_gems", &Contest::TopLowGems},
        {"top_mid_gems", &Contest::TopMidGems},
        {"top_high_gems", &Contest::TopHighGems},
        {"table_name", &Contest::TableName},
        {"base_percent", &Contest::BasePercent},
        {"req_key", &Contest::ReqKey},
        {"reward_key", &Contest::RewardKey},
        {"reward_coins", &Contest::RewardCoins},
        {"unlock_coins", &Contest::UnlockCoins},
        {"unlock_gems", &Contest::UnlockGems},
        {"reward_item_name", &Contest::RewardItemName},
        {"unlock_level", &Contest::UnlockLevel},
        {"brand", &Contest::Brand, Indexed},
        {"reward_item_bg", &Contest::RewardItemBg},
        {"optional_zoom_level", &Contest::OptionalZoomLevel},
        {"optional_rotate_angle", &Contest::OptionalRotateAngle},
        {"max_vote_level", &Contest::MaxVoteLevel},
        {"max_level", &Contest::MaxLevel},
        {"require_character_id", &Contest::RequireCharacterId},
        {"multi_avatar1", &Contest::MultiAvatar1},
        {"multi_avatar2", &Contest::MultiAvatar2},
        {"multi_avatar3", &Contest::MultiAvatar3},
        {"multi_avatar4", &Contest::MultiAvatar4},
        {"rerun_challenge_id", &Contest::RerunChallengeId},
        {"moodboard_bg_id", &Contest::MoodboardBgId},
        {"fashion_bg_id", &Contest::FashionBgId},
        {"bundle_id", &Contest::BundleId},
        {"repeat_days", &Contest::RepeatDays},
    };
    static const SQLite::TableMapping Table("contest", Columns);
    return Table;
}

Ptr<Item> Contest::GetRewardItem(IUserDataLookup& userDataService) const
{
    // Only an item that was found is kept; after a null result the next call asks again. Once
    // kept, the item no longer follows a change of RewardGreatValue. The value is used as an item
    // id, so the caller must know that the great reward is an item.
    if (!_rewardItem)
        _rewardItem = userDataService.GetItem(RewardGreatValue);
    return _rewardItem;
}

int Contest::RowId() const
{
    return RowIdOf(ContestId);
}

int64_t Contest::RunNumber() const
{
    // The number is worked out from the id alone; no field stores it.
    return RunNumberOf(ContestId);
}

DatedRow Contest::Dated() const
{
    // These values go by position, so their order matters.
    return {ContestId, StartTimestamp, EndTimestamp, RepeatDays, ContestType};
}

Ptr<Contest> Contest::RunOf(const Contest& row, const DatedRun& run)
{
    auto contest = New<Contest>();
    // Copies the mapped columns only, so the cached reward item and the flags learnt in play start
    // afresh. The run's own values must be set after this loop, or it would overwrite them.
    for (const SQLite::Column& column : Schema().Columns())
        column.SetValue(*contest, column.GetValue(row));
    contest->ContestId = run.Id;
    contest->StartTimestamp = run.Start;
    contest->EndTimestamp = run.End;
    // With a row start of 1000 and a run start of 605800 the shift is 604800 seconds, or 7 days.
    // StartTime and EndTime both move by it, so they keep the row's distance from each other.
    const TimeSpan shift = TimeSpan::FromSeconds(static_cast<double>(run.Start - row.StartTimestamp));
    contest->StartTime = row.StartTime + shift;
    contest->EndTime = row.EndTime + shift;
    // Makes ActualContestId of the run give the same id as the row's, so both use the same
    // pictures.
    contest->RerunChallengeId = row.ActualContestId();
    return contest;
}

int Contest::FirstViewGameTime() const
{
    try {
        return UserConfigService::Instance()->GetInt(ViewedKey(ContestId));
    } catch (const std::exception& error) {
        // Unread, the contest counts as not yet viewed.
        Log::Exception(error);
        return 0;
    }
}

void Contest::SetFirstViewGameTime(int gameTime)
{
    // Replaces any earlier value, so keeping the first time is up to the caller; a 0 would make
    // IsViewed false again. Unlike the getter, it lets an exception through.
    UserConfigService::Instance()->SetInt(ViewedKey(ContestId), gameTime);
}

bool Contest::CanShowEnterTip()
{
    return CountAndTellFirst(fmt::format("contest_entered_{}", ContestId));
}

bool Contest::CanShowVoteTip()
{
    return CountAndTellFirst(fmt::format("contest_entered_vote_{}", ContestId));
}

}
