/*
 * Runs the cross-promotion engine against a real local back end and checks both what the game sees
 * and what the back end's own database records. The fixture seeds that database, points the game
 * at it and builds the services. A test then either leaves the engine off or calls SwitchOn to
 * make the handshake. Requests are answered over later frames, so a test calls Answered before it
 * looks at a result. The engine keeps its switch, database and resume list in static GlobalData,
 * which is why the fixture resets or detaches them around a test.
 */
#include "backend/Server.h"
#include "data/quests/Slide.h"
#include "engine/RealTimeHold.h"
#include "features/quests/QuestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/io/File.h"
#include "services/platform/SystemInfo.h"
#include "social/QoxaCrossPromoService.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/CrossPromoService.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OrblyQuest.h"
#include "social/orbly/QuestManager.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

using Korrin::Services::QoxaCrossPromoService;
using namespace Vessa::Orbly;

namespace {

/// A quest of another app that leads to a quest of this game, offered by a real back end on loopback.
class CrossPromoTest : public PlayerDataTest {
protected:
    // The quest's number in this game, as the back end stores it in target_client_quest_id. It
    // differs from the back end's own number for the same quest, which is 11.
    static constexpr int TargetQuest = 4101;

    CrossPromoTest() : PlayerDataTest(GameData::Starter) {}

    void SetUp() override
    {
        PlayerDataTest::SetUp();
        // What a handshake told lives for the process, as a launch starts it: off until one is made.
        GlobalData::CrossPromoEnable = false;
        GlobalData::ServerTime = 0;
        StartPlayer();
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
        LocalBackend::Store server(_server / "backend.db");
        // App 1 carries this game's bundle and app 2 is the other app. A quest with belong_app 2
        // and target_app 1 therefore arrives here as accepted, and one the other way round is an
        // initial quest of this game.
        server.Run("INSERT INTO cp_app (app_id, app_name, app_short_form, priority, state, android_path, last_update, "
                   "bundle) VALUES ('1', 'Qoxa', 'qoxa', '1', 'active', 'store://qoxa', '3', ?), ('2', 'Atelier', "
                   "'atelier', '2', 'active', 'store://atelier', '4', 'atelier.app')",
                   {Details->AppId()});
        // The JSON mixes good and bad values on purpose: "Mina" is a known character while
        // "Nobody" is not, and coins "50" reads as 50 while gems "lots" reads as 0.
        server.Run(
            "INSERT INTO cp_quest (quest_id, belong_app, target_app, target_client_quest_id, next_quest_id, quest_seq, "
            "greeting_slide_json, farewell_slide_json, reward_json, last_update, offered) VALUES ('11', '2', '1', ?, "
            "'0', '1', ?, ?, ?, '5', 'true')",
            {std::to_string(TargetQuest),
             R"({"slides": [{"content": "Hello from the Atelier!", "avatar": "Mina", "animation_set": [[["7", "9"]]]},
                {"content": "Tidy up your boutique for us.", "avatar": "Nobody"}]})",
             R"({"slides": [{"content": "Thank you!", "avatar": "Theo"}]})", R"({"coins": "50", "gems": "lots"})"});
        // A quest this game offers, which the player has done in the other app.
        server.Run("INSERT INTO cp_quest (quest_id, belong_app, target_app, target_client_quest_id, next_quest_id, "
                   "quest_seq, reward_json, last_update) VALUES ('12', '1', '2', '300', '0', '1', "
                   "'{\"gems\": \"5\"}', '6')");
        // The row carries this device's identifier, the same one the handshakes below pass. Its
        // state "completed" is what makes quest 12 ready for a reward.
        server.Run("INSERT INTO cp_state (device_id, orb_ly_user_id, quest_id, state, is_completed_by_right_iq, "
                   "last_update, device) VALUES ('1', '1', '12', 'completed', '1', '7', ?)",
                   {Vessa::SystemInfo::DeviceUniqueIdentifier()});
        Service = New<QoxaCrossPromoService>();
        Quests = New<Korrin::Services::QuestService>(Data);
        Quests->Preload();
    }

    void TearDown() override
    {
        QoxaCrossPromoService::DetachOrblyDB();
        PlayerDataTest::TearDown();
    }

    /// Makes the engine's handshake as a caller of the facade would; the game itself never does.
    void SwitchOn()
    {
        Service->Init();
        Service->Facade()->Init(Vessa::SystemInfo::DeviceUniqueIdentifier(), Details->AppId(), true, nullptr);
        Answered();
        ASSERT_TRUE(Service->Facade()->HasToken());
        ASSERT_TRUE(GlobalData::CrossPromoEnable);
    }

    // Runs frames until no RealTimeHold is left, then a few more so that work set off by an answer
    // can finish. It returns void because gtest's ASSERT macros need that.
    void Answered()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(4);
    }

    // Opens the store anew for each query, so a test reads what the back end has written up to
    // that moment.
    std::vector<Json> Server(std::string_view sql) { return LocalBackend::Store(_server / "backend.db").Run(sql); }

    Ptr<QoxaCrossPromoService> Service;
    Ptr<Korrin::Services::QuestService> Quests;

private:
    // Declared before the back end so that it is destroyed after it: the server is gone before its
    // folder is.
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

// What the game does: it opens the database and makes no handshake, so with the back end offering a quest that leads
// here the engine stays off. Nothing greets, nothing joins the quest list, and nothing is reported.
TEST_F(CrossPromoTest, TheGameLeavesTheEngineOffThoughTheBackEndOffersAQuest)
{
    Service->Init();
    Answered();
    ASSERT_TRUE(Service->Facade());
    EXPECT_TRUE(GlobalData::GetDB()) << "the social database is open";
    EXPECT_FALSE(Service->Facade()->HasToken());
    EXPECT_FALSE(GlobalData::CrossPromoEnable);
    EXPECT_TRUE(Service->GetAcceptedQuestList().empty());
    EXPECT_TRUE(Service->GetInitialQuestList().empty());

    Service->CheckTargetQuestComeIn(Quests);
    RunFrames(2);
    ASSERT_TRUE(Quests->CrossPromoFinishQuest) << "the finish callback is hooked";
    EXPECT_TRUE(Data->GetSlideListBySlideshowId(QoxaCrossPromoService::SlideShowId).empty()) << "no greeting";
    EXPECT_FALSE(Quests->GetQuest(TargetQuest));
    int handedOn = 0;
    // The callback must run inside the call itself, since no frame passes before the count is
    // checked.
    Service->CheckHaveFinishData([&] { ++handedOn; });
    EXPECT_EQ(handedOn, 1) << "at once";

    // Tries the promoted quest's number and another one; with the engine off, neither may leave a
    // finished quest or an event behind.
    Quests->CrossPromoFinishQuest(TargetQuest);
    Quests->CrossPromoFinishQuest(1);
    Answered();
    EXPECT_EQ(Service->FinishTargetQuestId(), 0);
    EXPECT_TRUE(Data->GetSlideListBySlideshowId(QoxaCrossPromoService::SlideShowId).empty()) << "no farewell";
    EXPECT_TRUE(Server("SELECT * FROM cp_event").empty());
    EXPECT_EQ(Server("SELECT * FROM cp_state").size(), 1u) << "only the row the back end began with";
    EXPECT_TRUE(GlobalData::GetQuestStateResumeList().empty());
    const auto database = GlobalData::GetDB();
    for (const auto* table : {"initial_quest", "new_quest_state_record", "player_state_record", "new_apps_priority"})
        EXPECT_EQ(database->ExecuteScalar<int>(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
}

TEST_F(CrossPromoTest, AnOfferedQuestGreetsJoinsTheQuestListIsReportedAndRewardedOnce)
{
    SwitchOn();
    // Both apps are active, yet only app 2 is listed: this game does not promote itself.
    EXPECT_THAT(AppsPriorityManager::Instance().SortedAppsPriorityList(), testing::ElementsAre(2))
        << "the other app takes turns in the slots";
    // A service made on the spot finds the quest, so the handshake's results live outside the
    // object that made it.
    const auto accepted = CrossPromoService().GetAcceptedQuestList(true);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0]->TargetClientQuestId(), TargetQuest);
    EXPECT_EQ(accepted[0]->RewardCoins(), 50);
    EXPECT_EQ(accepted[0]->RewardGems(), 0) << "a reward that is no number";
    EXPECT_EQ(accepted[0]->BelongApps(), "atelier");
    EXPECT_EQ(accepted[0]->TargetAppsURL(), "store://qoxa");
    EXPECT_EQ(CrossPromoService().GetTargetAppUrl("atelier"), "store://atelier");

    // The greeting: two lines spoken by the game's characters, and the target quest in the player's list.
    Service->CheckTargetQuestComeIn(Quests);
    const auto greeting = Data->GetSlideListBySlideshowId(QoxaCrossPromoService::SlideShowId);
    ASSERT_EQ(greeting.size(), 2u);
    EXPECT_EQ(greeting[0]->Content, "Hello from the Atelier!");
    EXPECT_EQ(greeting[0]->TargetCharacterId, 2);
    EXPECT_EQ(greeting[0]->FaceAnimationAssetId, 7);
    EXPECT_EQ(greeting[0]->BodyAnimationAssetId, 9);
    // Order counts from 1, so the second slide has 2.
    EXPECT_EQ(greeting[1]->Order, 2);
    EXPECT_EQ(greeting[1]->TargetCharacterId, 0) << "no character of that name";
    RunFrames(2);
    EXPECT_TRUE(Quests->GetQuest(TargetQuest)) << "added in a later frame";
    // The read mark may show on the object already held or only on one fetched again; either will
    // do.
    EXPECT_TRUE(accepted[0]->HasRead() || CrossPromoService().GetAcceptedQuestList(true)[0]->HasRead());

    // The target quest's end is reported, with its farewell ready.
    ASSERT_TRUE(Quests->CrossPromoFinishQuest);
    Quests->CrossPromoFinishQuest(TargetQuest);
    Answered();
    EXPECT_EQ(Service->FinishTargetQuestId(), TargetQuest);
    // Greeting and farewell share one slideshow id, so the first slide now being the farewell
    // shows that the greeting was replaced.
    EXPECT_EQ(Data->GetSlideListBySlideshowId(QoxaCrossPromoService::SlideShowId).at(0)->Content, "Thank you!");
    EXPECT_EQ(Server("SELECT state FROM cp_state WHERE quest_id = '11'").at(0)["state"].ToString(), "completed");
    EXPECT_EQ(Server("SELECT event_value FROM cp_event").at(0)["event_value"].ToString(), std::to_string(TargetQuest));
    EXPECT_TRUE(GlobalData::GetQuestStateResumeList().empty()) << "an answered submission is not sent again";

    // The quest this game offers and the player did elsewhere is rewarded once: a second reward finds nothing
    // completed.
    std::vector<bool> rewards;
    const auto promo = New<CrossPromoService>();
    promo->Init(Vessa::SystemInfo::DeviceUniqueIdentifier(), Details->AppId(), true, nullptr);
    Answered();
    const auto offered = promo->GetInitialQuestList();
    ASSERT_EQ(offered.size(), 1u) << "the quest that leads to the other app";
    EXPECT_EQ(offered[0]->QuestId(), 12);
    ASSERT_EQ(promo->GetCompletedQuestList().size(), 1u);
    EXPECT_EQ(promo->GetCompletedQuestList()[0]->RewardGems(), 5);
    // Waiting inside the loop lets the first reward turn the state from "completed" to "rewarded"
    // before the second is asked for, which gives true and then false.
    for (int i = 0; i < 2; ++i) {
        promo->RewardQuest(12, [&](bool success) { rewards.push_back(success); });
        Answered();
    }
    EXPECT_THAT(rewards, testing::ElementsAre(true, false));
    EXPECT_EQ(Server("SELECT state FROM cp_state WHERE quest_id = '12'").at(0)["state"].ToString(), "rewarded");
}

// The file holds only what the server sent, so damage to it is kept aside and all of it is fetched again.
TEST_F(CrossPromoTest, ADamagedStoreOfTheServersAnswersIsKeptAsideAndFilledAgain)
{
    const std::string path = Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath(GlobalData::DatabaseName);
    // Starts with the text of an SQLite header, but filler follows at once, so the file looks like
    // a database and cannot be read as one. It must be in place before SwitchOn, which opens the
    // database.
    const std::string damaged = "SQLite format 3" + std::string(5000, '\x5a');
    File::WriteAllText(path, damaged);
    SwitchOn();
    ASSERT_EQ(CrossPromoService().GetAcceptedQuestList(true).size(), 1u);
    EXPECT_EQ(CrossPromoService().GetAcceptedQuestList(true)[0]->TargetClientQuestId(), TargetQuest);
    // The copy set aside must equal the damaged bytes exactly.
    EXPECT_EQ(File::ReadAllText(Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("orb_ly_crash.db")), damaged);
}

TEST_F(CrossPromoTest, AnAnswerlessSubmissionWaitsOnTheResumeList)
{
    SwitchOn();
    const std::string token = OrblyQuest::Init(Vessa::SystemInfo::DeviceUniqueIdentifier(), 1, Details->AppId(), "0");
    // This is the number of the state record for quest 11, not the quest's number; submissions are
    // made by it.
    const int state = QuestManager::Instance().GetAcceptedQuestStateIdByInitialQuestId(11);
    ASSERT_GT(state, 0);
    // The address changes only after the handshake, token and state number have been obtained from
    // the working back end.
    SetBackend("http://127.0.0.1:9");
    OrblyQuest::UpdateQuestStateRecord(token, state, 1, nullptr);
    // Repeats the same submission, so two unanswered calls must still leave one entry on the list.
    OrblyQuest::UpdateQuestStateRecord(token, state, 1, nullptr);
    Answered();
    EXPECT_EQ(GlobalData::GetQuestStateResumeList().size(), 1u) << "kept once, to be sent again";
}

}
