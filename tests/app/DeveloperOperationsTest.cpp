/*
 * Runs two developer shortcuts of the game controller on a started player: one moves the mystery
 * box's due date against a pinned server start time, the other adds VIP points.
 */
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "support/game/PlayerDataTest.h"

namespace {

class DeveloperOperationsTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
    }

    void TearDown() override
    {
        // The start time is static state that would outlast the test.
        Vessa::GameTime::Clear();
        PlayerDataTest::TearDown();
    }

    Handle<GameController> Game;
};

TEST_F(DeveloperOperationsTest, TheNextMysteryBoxFallsDueHoursFromTheServersStartAndVipPointsComeInFiveHundreds)
{
    const DateTime start = DateTime(2030, 5, 17, 9);
    Vessa::GameTime::SetStartGameServerTime(start);
    Vessa::GameTime::ClearTimeSinceReturn();
    Game->AddTime();
    EXPECT_EQ(Player()->NextMysteryBoxDate.Get(), start.AddHours(-20)) << "due twenty hours ago at first";
    // The hours count from the server start, not from the date already stored: 9:00 plus 3 is
    // 12:00, whereas adding to the earlier 13:00 of the day before would give 16:00.
    Game->_time = 3;
    Game->AddTime();
    EXPECT_EQ(Player()->NextMysteryBoxDate.Get(), start.AddHours(3));

    const int before = Player()->UserVIP_Pt;
    Game->AddVIP500XP();
    Game->AddVIP500XP();
    EXPECT_EQ(Player()->UserVIP_Pt, before + 1000);
}

}
