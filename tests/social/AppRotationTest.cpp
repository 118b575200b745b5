#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Error.h"
#include "runtime/io/File.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/CrossPromoRecords.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/PlayerStateManager.h"
#include "social/orbly/QuestManager.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa::Orbly;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace ::Orbly::Models::DB;

namespace {

/// A server table: the column names, then one row of texts for each app, quest or state.
using Rows = std::vector<std::vector<std::string>>;

Json Table(const std::vector<std::string>& title, const Rows& rows)
{
    Json data = Json::List();
    for (const auto& row : rows)
        data.Add(Json::ListOf(row));
    return Json::Table({{"title", Json::ListOf(title)}, {"data", data}});
}

Json Apps(const Rows& rows)
{
    return Table({"app_id", "app_short_form", "priority", "state", "android_path", "last_update"}, rows);
}

/// The family this game belongs to: itself (1), four apps in its state, one of them of priority 0, and one app
/// that is not live. Each live app but the master has one quest that this game offers, the first step of its chain.
class AppRotationTest : public FoundationTest {
protected:
    void Open()
    {
        GlobalData::InitOrblyDB();
        Rotation().SetApp("qoxa");
        Rotation().Update(Apps({
                              {"1", "qoxa", "1", "active", "store://qoxa", "3"},
                              {"12", "atelier", "3", "active", "store://atelier", "4"},
                              {"7", "salon", "2", "active", "store://salon", "9"},
                              {"9", "studio", "0", "active", "store://studio", "2"},
                              {"15", "loft", "5", "active", "store://loft", "2"},
                              {"20", "old", "1", "retired", "store://old", "2"},
                          }),
                          false);
        Quests().UpdateInitQuest(
            Table({"quest_id", "belong_app", "target_app", "quest_seq", "last_update"},
                  {{"101", "1", "12", "1", "1"}, {"102", "1", "7", "1", "1"}, {"103", "1", "15", "1", "1"}}),
            false);
        Quests().ResetInTarList();
        GlobalData::CrossPromoEnable = true;
        GlobalData::SetAppsLiftTimeValue(3);
        GlobalData::ServerTime = 1000;
    }
    ~AppRotationTest() override { GlobalData::DetachOrblyDB(); }

    static AppsPriorityManager& Rotation() { return AppsPriorityManager::Instance(); }
    static QuestManager& Quests() { return QuestManager::Instance(); }

    /// The target app of each quest offered.
    static std::vector<int> Offered(bool withMyTargetQuest)
    {
        std::vector<int> apps;
        for (const auto& view : Quests().GetQuestList(withMyTargetQuest))
            apps.push_back(view->QuestRecord() ? view->QuestRecord()->TargetApp : 0);
        return apps;
    }
};

// The family of apps and the quests are the save's: the next launch in the process, on a save that holds none of them,
// starts with none rather than with those that the last run read.
TEST_F(AppRotationTest, TheNextLaunchReadsTheAppsAndQuestsOfItsOwnSave)
{
    Open();
    ASSERT_FALSE(Rotation().SortedAppsPriorityList().empty());
    ASSERT_FALSE(Offered(true).empty());
    GlobalData::DetachOrblyDB();
    Relaunch([] { File::Delete(Paths()->GetSecureDocumentPath(GlobalData::DatabaseName)); });
    GlobalData::InitOrblyDB();
    EXPECT_THAT(Rotation().SortedAppsPriorityList(), IsEmpty());
    EXPECT_THAT(Offered(true), IsEmpty());
}

TEST_F(AppRotationTest, TheRotationHoldsTheLiveAppsByPriorityAndGoesRoundWithoutTheIgnoredOnes)
{
    Open();
    EXPECT_EQ(Rotation().AppId(), 1);
    EXPECT_THAT(Rotation().SortedAppsPriorityList(), ElementsAre(7, 12, 15)) << "not itself, not the retired app";
    EXPECT_EQ(Rotation().GetPriorityZeroAppId(), 9);
    EXPECT_EQ(Rotation().GetPriorityIndexByAppId(15), 2);
    EXPECT_EQ(Rotation().GetPriorityIndexByAppId(9), -1) << "the master slot's app takes no turn";
    EXPECT_THAT(Rotation().GetPriorityList(), ElementsAre(7, 12, 15)) << "three beside a master slot";
    EXPECT_EQ(Rotation().LastestUpdate(), 9);

    struct Case {
        int start;
        std::vector<int> ignored;
        std::optional<std::pair<int, int>> next;
    };
    const Case cases[] = {
        {0, {}, {{7, 1}}},
        {5, {}, {{15, 0}}},
        {5, {15}, {{7, 1}}},
        {1, {12, 15}, {{7, 1}}},
        {0, {7, 12, 15}, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto next = Rotation().GetNextPriorityAppId(test.start, test.ignored);
        ASSERT_EQ(next.has_value(), test.next.has_value()) << "from " << test.start;
        if (next) {
            EXPECT_EQ(next->appId, test.next->first) << "from " << test.start;
            EXPECT_EQ(next->nextPriorityIndex, test.next->second) << "from " << test.start;
        }
    }

    // Two apps of priority 0: the one met last holds the master slot. A new state takes an app out of the rotation
    // until it is built again; a row alone does not rebuild it.
    Rotation().Update(Apps({{"3", "boutique", "0", "active", "store://b", "2"}}), true);
    Rotation().Update(Table({"app_id", "state"}, {{"12", "active"}}), true);
    EXPECT_THAT(Rotation().SortedAppsPriorityList(), ElementsAre(7, 15));
    Rotation().ResetSortList();
    EXPECT_THAT(Rotation().SortedAppsPriorityList(), ElementsAre(7, 12, 15));
    EXPECT_EQ(Rotation().GetPriorityZeroAppId(), 9) << "met after app 3";
    EXPECT_EQ(GlobalData::GetDB()->Table<AppsPriorityManager::AppRow>().ToList().size(), 7u) << "every app stored";

    Rotation().SetApp("unknown");
    EXPECT_EQ(Rotation().AppId(), 1) << "an unknown name keeps the id";
}

TEST_F(AppRotationTest, AChangedOrderStartsTheRotationAgain)
{
    Open();
    GlobalData::SetNextAppPriorityIndex(2);
    Rotation().UpdateLastAppsPriority();
    EXPECT_EQ(GlobalData::AppsPriorityString(), "_7_12_15");
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 0);
    GlobalData::SetNextAppPriorityIndex(2);
    Rotation().UpdateLastAppsPriority();
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 2) << "the same order goes on where it was";
    Rotation().Update(Table({"app_id", "priority"}, {{"15", "1"}}), false);
    Rotation().UpdateLastAppsPriority();
    EXPECT_EQ(GlobalData::AppsPriorityString(), "_15_7_12");
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 0);
}

// A cell that should hold a whole number and does not, or a row longer than its columns, stops the merge, and the
// answer's transaction keeps none of the rows that came before it.
TEST_F(AppRotationTest, ANumberThatIsNoneStopsTheMergeOfTheAnswer)
{
    Open();
    const auto database = GlobalData::GetDB();
    const std::function<void()> merges[] = {
        [] { Rotation().Update(Table({"app_id", "priority"}, {{"30", "4"}, {"31", "high"}}), false); },
        [] { Rotation().Update(Table({"app_id", "priority"}, {{"30", "4"}, {"31", "5", "active"}}), false); },
        [] { Quests().UpdateInitQuest(Table({"quest_id", "quest_seq"}, {{"301", "1"}, {"302", "first"}}), false); },
        [] {
            Quests().UpdateQuestStateGen(Table({"quest_state_record_id", "quest_id"}, {{"401", "101"}, {"x", "101"}}),
                                         false);
        },
        [] { PlayerStateManager::Instance().Update(Table({"psr_id", "level"}, {{"501", "2"}, {"502", ""}}), false); },
    };
    for (const auto& merge : merges)
        EXPECT_THROW(database->RunInTransaction(merge), FormatError);
    EXPECT_FALSE(database->Table<NewAppsPriority>().Where(&NewAppsPriority::AppId, 30).FirstOrDefault());
    EXPECT_FALSE(database->Table<InitialQuest>().Where(&InitialQuest::QuestId, 301).FirstOrDefault());
    EXPECT_FALSE(
        database->Table<NewQuestStateRecord>().Where(&NewQuestStateRecord::QuestStateRecordId, 401).FirstOrDefault());
    EXPECT_FALSE(database->Table<PlayerStateRecord>().Where(&PlayerStateRecord::PsrId, 501).FirstOrDefault());
    EXPECT_FALSE(PlayerStateManager::Instance().GetPlayerStateRecord(502)) << "a record whose reading stopped";
}

TEST_F(AppRotationTest, TheSlotsKeepTheirAppsForTheirLifetimeThenTakeTheNextOnes)
{
    Open();
    GlobalData::CrossPromoEnable = false;
    EXPECT_THAT(Offered(false), IsEmpty());
    GlobalData::CrossPromoEnable = true;

    EXPECT_THAT(Offered(false), ElementsAre(7, 12)) << "the master's app offers no quest of this game";
    EXPECT_EQ(GlobalData::CrossPromoAppSlot1(), 7);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot2AssignTime(), 1000);
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 2);

    GlobalData::ServerTime = 1000 + 3 * 86400 - 1;
    EXPECT_THAT(Offered(false), ElementsAre(7, 12)) << "within the lifetime";
    GlobalData::ServerTime = 1000 + 3 * 86400;
    // Slot 1 takes the next app; for slot 2 every app is in a slot or was just tried, so the pick ends there.
    EXPECT_THAT(Offered(false), ElementsAre(15));
    EXPECT_EQ(GlobalData::CrossPromoAppSlot1(), 15);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot1AssignTime(), GlobalData::ServerTime);
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 0);

    // A quest of another app under way here takes slot 2's place.
    Quests().UpdateInitQuest(
        Table({"quest_id", "belong_app", "target_app", "quest_seq", "last_update"}, {{"201", "12", "1", "1", "1"}}),
        false);
    Quests().UpdateQuestStateGen(
        Table({"quest_state_record_id", "quest_id", "state", "last_update"}, {{"301", "201", "accepted", "8"}}), false);
    const auto offered = Quests().GetQuestList(true);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0]->QuestStateId(), 301);
    EXPECT_EQ(offered[1]->QuestRecord()->TargetApp, 15) << "slot 1 keeps its app";
    EXPECT_EQ(GlobalData::CrossPromoAppSlot2(), 0);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot2AssignTime(), 0);
}

// The player's reset forgets the states, on disk and in memory, and their stamp, so that the server sends them all
// again; an id left in a list without its record is offered nowhere meanwhile.
TEST_F(AppRotationTest, AResetForgetsTheStatesUntilTheServerSendsThemAgain)
{
    Open();
    const auto completed = [] {
        std::vector<int> ids;
        for (const auto& view : Quests().GetCompletedQuestList())
            ids.push_back(view->QuestStateId());
        return ids;
    };
    const std::vector<std::string> title{"quest_state_record_id", "quest_id", "state", "last_update"};
    Quests().UpdateQuestStateGen(Table(title, {{"401", "101", "completed", "5"}, {"402", "102", "completed", "6"}}),
                                 false);
    ASSERT_THAT(completed(), ElementsAre(401, 402));

    Quests().ResetAllData();
    EXPECT_THAT(completed(), IsEmpty());
    EXPECT_EQ(Quests().QuestStateLastestUpdate(), 0);
    EXPECT_EQ(GlobalData::GetDB()->Table<NewQuestStateRecord>().Count(), 0);
    EXPECT_EQ(Quests().GetCompletedQuestStateIdByInitialQuestId(101), -1);

    Quests().UpdateQuestStateGen(Table(title, {{"402", "102", "completed", "7"}, {"401", "101", "completed", "8"}}),
                                 false);
    EXPECT_THAT(completed(), ElementsAre(402, 401)) << "each filed again as it comes";
    EXPECT_EQ(Quests().QuestStateLastestUpdate(), 8);
}

// A state that a merge changed before a bad row stopped it owes its quest's greeting again. An answer after it that
// brings no state table changes nothing, so the next reset of the read marks still clears that quest's.
TEST_F(AppRotationTest, AnAnswerWithoutStatesKeepsTheGreetingsThatAStoppedMergeOwes)
{
    Open();
    const std::vector<std::string> title{"quest_state_record_id", "quest_id", "state"};
    Quests().UpdateQuestState(Table(title, {{"401", "101", "accepted"}}));
    ClientQuestData::SetQuestHasRead(101, true);
    EXPECT_THROW(GlobalData::GetDB()->RunInTransaction([&] {
        Quests().UpdateQuestStateInThread(Table(title, {{"401", "101", "completed"}, {"x", "101", "completed"}}),
                                          false);
    }),
                 FormatError);
    for (const Json& missing : {Json(), Json::Table({{"title", Json::ListOf(title)}})})
        Quests().UpdateQuestStateInThread(missing, false);
    Quests().ResetQuestHasRead();
    EXPECT_FALSE(Quests().GetUserQuestByInitialQuest(101)->HasRead());
}

// The reset makes no save of its own: each deletion is on the disk when it returns, so the next launch starts the
// rotation afresh and sends nothing from the old resume list, and still knows the device.
TEST_F(AppRotationTest, AResetRotationAndResumeListStayForgottenAfterARelaunch)
{
    Open();
    EXPECT_THAT(Offered(false), ElementsAre(7, 12));
    GlobalData::AddToResumeList(GlobalData::MakeResumeString("token", 401, 2));
    GlobalData::SetHasRegDevice(true);

    GlobalData::ResetCrossPromoData();
    GlobalData::DetachOrblyDB();
    Relaunch();

    EXPECT_EQ(GlobalData::AppsPriorityString(), "");
    EXPECT_EQ(GlobalData::NextAppPriorityIndex(), 0);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot1(), 0);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot2(), 0);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot1AssignTime(), 0);
    EXPECT_EQ(GlobalData::CrossPromoAppSlot2AssignTime(), 0);
    EXPECT_THAT(GlobalData::GetQuestStateResumeList(), IsEmpty());
    EXPECT_TRUE(GlobalData::HasRegDevice());
}

TEST_F(AppRotationTest, AChainOffersItsFirstStepThatThePlayerHasNotDoneThere)
{
    Open();
    // A chain of 60 steps towards app 12, each asking for one more level there.
    Rows rows;
    for (int step = 1; step <= 60; ++step)
        rows.push_back({std::to_string(500 + step), "1", "12", std::to_string(step),
                        step < 60 ? std::to_string(501 + step) : "0", std::to_string(step),
                        R"({"level": ")" + std::to_string(step) + R"("})"});
    Quests().UpdateInitQuest(Table({"quest_id", "belong_app", "target_app", "quest_seq", "next_quest_id",
                                    "target_client_quest_id", "success_req_json"},
                                   rows),
                             false);
    const auto player = New<QuestManager::PlayerState>();
    EXPECT_EQ(Quests().GetSuitableClientQuestDataByQuestId(501, nullptr)->QuestId(), 501) << "no state: the first";
    player->Level = 10;
    EXPECT_EQ(Quests().GetSuitableClientQuestDataByQuestId(501, player)->QuestId(), 511) << "level 11 is above 10";
    player->Level = 100;
    EXPECT_FALSE(Quests().GetSuitableClientQuestDataByQuestId(501, player)) << "fifty fulfilled steps end the walk";
    player->ExtraParameter = R"({"target_quest": ["1", "2", 3]})";
    EXPECT_THAT(player->FinishedQuest(), ElementsAre(1, 2, 3));
    EXPECT_EQ(Quests().GetSuitableClientQuestDataByQuestId(501, player)->QuestId(), 504) << "finished quests count";
    EXPECT_FALSE(Quests().GetSuitableClientQuestDataByQuestId(999, player));
}

// Each JSON column of a quest reads as the object it holds, and as null for a text that is none or for no quest.
TEST_F(AppRotationTest, AQuestsJsonColumnsReadAsObjectsOrNull)
{
    Open();
    Quests().UpdateInitQuest(Table({"quest_id", "reward_json", "trigger_json", "opening_slide_json"},
                                   {{"601", R"({"coins": "50"})", "[1, 2]", R"({"title": "Hi", "slides": []})"}}),
                             false);
    const auto quest = Quests().GetUserQuestByInitialQuest(601);
    EXPECT_EQ(quest->Reward()["coins"].ToString(), "50");
    EXPECT_TRUE(quest->TriggerJson().IsNull()) << "a list is no object";
    EXPECT_EQ(quest->OpenJson()["title"].ToString(), "Hi");
    EXPECT_TRUE(quest->ButtonJson().IsNull()) << "an empty column";
    const auto none = Quests().GetUserQuestByInitialQuest(999);
    for (const Json& column : {none->OpenJson(), none->ClosingJson(), none->GreetingJson(), none->FarewellJson(),
                               none->ButtonJson(), none->Reward(), none->SuccessReqJson(), none->TriggerJson()})
        EXPECT_TRUE(column.IsNull());
}

TEST_F(AppRotationTest, TheSwitchFileShowsEveryAppAsActive)
{
    File::WriteAllText(Paths()->GetSecureDocumentPath("cross_promo_cheat_on.txt"), R"({"active_all_app": "1"})");
    Open();
    EXPECT_TRUE(GlobalData::IsCheatOn());
    EXPECT_TRUE(GlobalData::ActiveAllApp());
    EXPECT_FALSE(GlobalData::IsBeta());
    EXPECT_EQ(Rotation().GetAppsInfo(20)->State, "active");
    EXPECT_THAT(Rotation().SortedAppsPriorityList(), ElementsAre(20, 7, 12, 15));
    EXPECT_EQ(GlobalData::GetDB()
                  ->Table<AppsPriorityManager::AppRow>()
                  .Where(&AppsPriorityManager::AppRow::AppId, 20)
                  .First()
                  ->State,
              "retired")
        << "in memory only";
}

}
