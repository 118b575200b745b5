/*
 * Checks that group B's VIP order time is 5 only on a first launch and up to 120 seconds of game
 * time, and equals the ungrouped time otherwise.
 */
#include "foundation/config/ABTestService.h"
#include "player/MenuServices.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"

namespace {

using Korrin::Services::ABTestService;

class FirstOrder : public PlayerDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        StartGameController(Data, [](GameController& game) { game.ABTestService = New<ABTestService>(); });
    }

    void TearDown() override
    {
        // The services are set through a static call, so clearing them keeps a test's
        // IsFirstLaunch lambda from reaching the next test.
        MenuServices::Set({});
        PlayerDataTest::TearDown();
    }

    void JoinTest(const std::string& group) const
    {
        Game->ABTestService->SetTestEnable(ABTestGroup::NUXFirstOrderTime, true);
        Game->ABTestService->SaveUserTestGroup(ABTestGroup::NUXFirstOrderTime, group);
    }
};

}

TEST_F(FirstOrder, TakesFiveSecondsInTheFirstTwoMinutesOfGroupB)
{
    MenuServices::Set({.IsFirstLaunch = [] { return true; }});
    const int normal = Data->getVipOrderTime(0, 600);
    // Were the normal time also 5, the later comparisons could not tell the two cases apart.
    EXPECT_NE(normal, 5);

    JoinTest("B");
    for (const auto& [seconds, time] : {std::pair(0.0f, 5), {120.0f, 5}, {121.0f, normal}}) {
        Data->SetGameTime(seconds);
        EXPECT_EQ(Data->getVipOrderTime(0, 600), time) << seconds;
    }
    // 60 lies inside the window, so only the launch flag can bring back the normal time.
    Data->SetGameTime(60);
    MenuServices::Set({.IsFirstLaunch = [] { return false; }});
    EXPECT_EQ(Data->getVipOrderTime(0, 600), normal);
}
