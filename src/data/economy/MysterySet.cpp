/*
 * Maps the mystery_set table and answers whether a player's level and quests open a collection.
 * The two checks are separate and ignore the set's dates and duration, so a caller that needs all
 * the conditions has to combine them.
 */
#include "data/economy/MysterySet.h"

#include "data/HoursAndTenths.h"
#include "data/IUserDataLookup.h"
#include "data/RowServices.h"
#include "data/user/UserData.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& MysterySet::Schema()
{
    using enum SQLite::ColumnFlags;
    static const std::vector<SQLite::Column> Columns{
        {"mystery_set_id", &MysterySet::MysterySetId, PrimaryKey},
        {"display_name", &MysterySet::DisplayName},
        {"start_time", &MysterySet::StartTime},
        {"end_time", &MysterySet::EndTime},
        {"duration", &MysterySet::Duration},
        {"required_quest_id", &MysterySet::RequiredQuestId},
        {"unlock_level", &MysterySet::UnlockLevel},
        {"weight", &MysterySet::Weight},
        {"reward_content_type", &MysterySet::RewardContentTypeName},
        {"reward_content_id", &MysterySet::RewardContentId},
        {"reward_gem", &MysterySet::RewardGem},
    };
    static const SQLite::TableMapping Table("mystery_set", Columns);
    return Table;
}

TimeSpan MysterySet::DurationTimeSpan() const
{
    return FromHoursAndTenths(Duration);
}

bool MysterySet::IsLevelUnlocked(IUserDataLookup& userDataService) const
{
    // The unlock level itself is enough: with UnlockLevel 5, a player of level 5 passes and one of
    // level 4 does not.
    return userDataService.UserData()->UserLevel >= UnlockLevel;
}

bool MysterySet::IsQuestUnlocked(Services::QuestService& questService) const
{
    // 0 means that no quest is required.
    if (RequiredQuestId == 0)
        return true;
    const auto& isQuestDone = RowServices::Get().IsQuestDone;
    // The check is a replaceable function held in RowServices. While none is set, a collection
    // that requires a quest counts as locked.
    return isQuestDone && isQuestDone(questService, RequiredQuestId);
}

}
