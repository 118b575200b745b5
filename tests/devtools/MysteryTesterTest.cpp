/*
 * Runs the mystery box tester against a service and a game set up by hand, then counts the draws
 * that were recorded. The fixture fills the tables, starts the player on them, and only then makes
 * the service and the tester. Drawn adds up the tally held by the service in Game, so both the
 * drawing and the clearing done through the tester have to reach that service to be seen.
 */
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "devtools/testers/MysteryServiceTester.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

namespace {

using Korrin::Services::MysteryService;

/// A started player whose nine boxes draw experience alone, in a game that has finished its start.
class MysteryTesterTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        // Only the first entry spells out std::pair: it fixes the element type, and the bare
        // braces after it convert to that type.
        for (const auto& [key, value] : {std::pair{"MysteryBoxUnlockLevel", "2"},
                                         {"MysteryBoxFirstPickItem", "700"},
                                         {"MysteryBoxFirstPickGems", "7"},
                                         {"MysteryBoxPickPerPeriodBase", "9"},
                                         {"MysteryBoxRefreshPeriod", "8"}})
            Add<DB::GeneralConfig>([&](auto& row) { row.Key = key, row.Value = value; });
        Add<DB::MysteryBoxRewardType>([](auto& row) { row.Name = "xp", row.Weight = 1; });
        Add<DB::Item>([](auto& row) { row.ItemId = 700; });
        StartPlayer();
        Vessa::GameTime::SetStartGameServerTime(DateTime(2025, 6, 4));
        Data->AddUserUnlockItem(UnlockTypeEnum::Item, 700);
        UserConfigService::Instance()->SetBool(UserConfigKey::FirstGachaGem, true);

        Game = SceneObject::Create("GameController")->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->MysteryService = New<MysteryService>(Data);
        // Equal counts stand for a finished start; the test later sets InitCount back to 0 against
        // a maximum of 1.
        Game->MaxInitCount = Game->InitCount = 1;
        Tester = SceneObject::Create("Tester")->AddComponent<MysteryServiceTester>();
    }

    int Drawn() const
    {
        int drawn = 0;
        for (const auto& [type, count] : Game->MysteryService->TypeCountHistory)
            drawn += count;
        return drawn;
    }

    Handle<GameController> Game;
    Handle<MysteryServiceTester> Tester;
};

}

TEST_F(MysteryTesterTest, OpensWholeBatchesOfItsPicksAndNoneForPicksBelowOne)
{
    Tester->Types = {DB::MysteryBoxTypeEnum::XP};
    Tester->RefreshBoxesTime = 10;
    Tester->picks = 3;
    Tester->GenerateReward();
    EXPECT_EQ(Drawn(), 9) << "three batches of three";
    EXPECT_EQ(Game->MysteryService->CheatMysteryBoxType, Tester->Types);

    // The nine draws from above would still be counted, so each round clears them first.
    for (const int picks : {0, -2}) {
        Tester->ClearHistory();
        Tester->picks = picks;
        Tester->GenerateReward();
        EXPECT_EQ(Drawn(), 0) << picks;
    }
    RunFrames();
    EXPECT_TRUE(Tester->TypeCountHistory.empty() && Tester->TypeItemHistory.empty()) << "the cleared tally shows";

    // The game not yet started: nothing happens.
    Game->InitCount = 0;
    // A valid number of picks again, so only the start count can hold the draw back.
    Tester->picks = 1;
    Tester->GenerateReward();
    EXPECT_EQ(Drawn(), 0);
}
