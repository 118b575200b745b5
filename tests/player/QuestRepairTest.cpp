/*
 * Checks the repairs that give ended quests their time back, either for a whole quest event or for
 * one quest with a duration. The fixture stores the quests and the player's rows first and starts
 * the game controller last. The tests then call a repair on Data, take its result as whether it
 * ran, and read the rows back through Progress.
 */
#include "data/quests/Quest.h"
#include "data/quests/QuestEvent.h"
#include "data/user/UserQuest.h"
#include "foundation/config/UserConfigService.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"

namespace {

using DB::UserQuest;

class QuestRepairs : public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::QuestEvent>([](auto& row) { row.QuestEventId = 3, row.Duration = 1; });
        // Quests 7 and 9 belong to event 3 and its duration of 1, while 8 and 10 have a duration
        // of 2 of their own. Quest 10 gets no row of the player's.
        for (const int id : {7, 9})
            Add<DB::Quest>([&](auto& row) { row.QuestId = id, row.QuestEventId = 3; });
        Add<DB::Quest>([](auto& row) { row.QuestId = 8, row.Duration = 2; });
        Add<DB::Quest>([](auto& row) { row.QuestId = 10, row.Duration = 2; });
        for (const auto& [id, state] :
             {std::pair(7, UserQuest::Finished), {9, UserQuest::Outdated}, {8, UserQuest::Outdated}})
            Add<UserQuest>([&](auto& row) { row.QuestId = id, row.State = state; });
        StartGameController(Data);
    }

    Ptr<UserQuest> Progress(int questId) const
    {
        return Data->Table<UserQuest>().Where(&UserQuest::QuestId, questId).First();
    }
};

}

TEST_F(QuestRepairs, AnEventsEndedQuestsGetTheirTimeAgainOnceUnlessForced)
{
    EXPECT_TRUE(Data->UDS_HackRestartQuestEvent(3, false));
    const DateTime earliest = Game->StartGameTimeInUTC() + TimeSpan(1, 0, 0);
    // A finished quest keeps its state, though its end time moves like that of the outdated one.
    EXPECT_EQ(Progress(7)->State.Get(), UserQuest::Finished);
    EXPECT_GE(Progress(7)->EndTime.Get(), earliest);
    EXPECT_EQ(Progress(9)->State.Get(), UserQuest::NewQuest);
    EXPECT_GE(Progress(9)->EndTime.Get(), earliest);

    // Outdated again, quest 9 gives the second call something to repair, so its false comes from
    // the earlier run and not from a lack of work.
    Data->Connection()->Execute("update user_quest set state = ? where quest_id = 9", {UserQuest::Outdated});
    EXPECT_FALSE(Data->UDS_HackRestartQuestEvent(3, false));
    EXPECT_EQ(Progress(9)->State.Get(), UserQuest::Outdated);
    EXPECT_TRUE(Data->UDS_HackRestartQuestEvent(3, true));
    EXPECT_EQ(Progress(9)->State.Get(), UserQuest::NewQuest);
}

TEST_F(QuestRepairs, AnOutdatedDurationQuestIsOfferedAgainOnceAndOneNotStartedWaits)
{
    EXPECT_TRUE(Data->UDS_HackRestartQuestDuration(8, false));
    EXPECT_EQ(Progress(8)->State.Get(), UserQuest::NewQuest);
    EXPECT_GE(Progress(8)->EndTime.Get(), Game->StartGameTimeInUTC() + TimeSpan(2, 0, 0));
    EXPECT_FALSE(Data->UDS_HackRestartQuestDuration(8, false));

    // Without a row of the player's the key stays unset, so the repair runs when the quest has one.
    EXPECT_TRUE(Data->UDS_HackRestartQuestDuration(10, false));
    EXPECT_FALSE(UserConfigService::Instance()->GetBool("restarted_duration_quest_first_10"));
    EXPECT_TRUE(UserConfigService::Instance()->GetBool("restarted_duration_quest_first_8"));
}
