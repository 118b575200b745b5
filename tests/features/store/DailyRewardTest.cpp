/*
 * Runs daily reward claims against a real save and checks what is granted, what is counted and
 * when the next claim falls due. A claim raises the day count by one and grants the rows listed
 * for that new day, and the grant and the count reach the save together. The tests first set two
 * clocks, the device's and the server's, because a claim is refused until the server's time is
 * known. The last tests drive the same claim through typed console commands and read the printed
 * answers.
 */
#include "features/store/DailyRewardService.h"

#include "devtools/gui/DevCommands.h"
#include "devtools/gui/DevConsole.h"
#include "engine/scene/SceneObject.h"
#include "support/game/ScreenTest.h"

#include "data/UnlockType.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Korrin::Services::DailyRewardService;
using Type = DailyRewardService::DailyRewardType;

namespace {

/// The daily reward over a real save and real settings, the device's clock and the server's moving together.
class DailyRewards : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Service = New<DailyRewardService>(Data);
        // Each row is day, type, item id and amount. Day 1 has two rows, 250 coins and pose 7, so
        // a single claim must grant both; day 2 has 5 gems, which shows that rows of different
        // days stay apart.
        Service->DailyRewardList = {{1, Type::COIN, 0, 250}, {1, Type::POSE, 7, 1}, {2, Type::GEM, 0, 5}};
    }

    // Sets both clocks to one moment. Moving the device's clock alone is not enough for a claim,
    // since GetDailyReward returns false while the server's time is unset.
    void At(DateTime utc)
    {
        Clock::UseVirtual(utc);
        Vessa::GameTime::SetStartGameServerTime(utc);
    }

    Ptr<DailyRewardService> Service;
};

TEST_F(DailyRewards, TheFirstClaimGrantsDayOneInOneCommitAndCountsIt)
{
    At(DateTime(2030, 5, 17, 9, 0, 0));
    const int coins = Player()->UserCoin;
    std::vector<bool> told;
    std::vector<std::set<std::string>> written;
    {
        // Lives only for this block, so the recorded commits are those made while Init runs.
        const Commits commits(Data);
        // Init makes the claim itself and reports the result through the callback, here once with
        // true.
        Service->Init([&](bool granted) { told.push_back(granted); });
        written = commits.Tables();
    }
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(DailyRewardService::DayCount(), 1);
    EXPECT_EQ(DailyRewardService::LastClaim(), DateTime(2030, 5, 17, 9, 0, 0));
    EXPECT_EQ(Player()->UserCoin, coins + 250);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Pose, 7));
    ASSERT_EQ(written.size(), 1u) << "the coins and the pose reach the save together";
    EXPECT_TRUE(written.front().contains("user_data"));
    EXPECT_TRUE(written.front().contains("user_unlock_item"));

    // The day is counted in the save: a kill that loses the preferences' last writes leaves it counted.
    UserConfigService::Instance()->DeleteKey(UserConfigKey::DailyRewardDayCount);
    // With both preferences gone, the count of 1 and the refusal below can come only from the
    // save.
    UserConfigService::Instance()->DeleteKey(UserConfigKey::LastRecieveDailyRewardDate);
    EXPECT_EQ(DailyRewardService::DayCount(), 1);
    EXPECT_FALSE(Service->CanGetReward());

    // The next launch reads the count back from the save.
    Reopen();
    EXPECT_EQ(DailyRewardService::DayCount(), 1);
}

TEST_F(DailyRewards, AClaimIsDueAgainAfterTheResetHourOrAfterADay)
{
    // When a claim was made, and when another is tried.
    struct Case {
        DateTime Claimed, Tried;
        bool Due;
    };
    // A claim made before 15:00 is due again at 15:00 the same day: 09:00 is refused at 14:59 and
    // allowed at 15:00. One made at 15:00 or later must be more than 24 hours old: exactly 24
    // hours is refused and one second more is enough. The 23:30 claim is 16.5 hours old at the
    // next day's 16:00, so passing the reset hour does not help it, while at 32.5 hours it is due.
    const Case cases[] = {
        {DateTime(2030, 5, 17, 9, 0, 0), DateTime(2030, 5, 17, 14, 59, 0), false},
        {DateTime(2030, 5, 17, 9, 0, 0), DateTime(2030, 5, 17, 15, 0, 0), true},
        {DateTime(2030, 5, 17, 15, 0, 0), DateTime(2030, 5, 18, 15, 0, 0), false},
        {DateTime(2030, 5, 17, 15, 0, 0), DateTime(2030, 5, 18, 15, 0, 1), true},
        {DateTime(2030, 5, 17, 23, 30, 0), DateTime(2030, 5, 18, 16, 0, 0), false},
        {DateTime(2030, 5, 17, 23, 30, 0), DateTime(2030, 5, 20, 8, 0, 0), true},
    };
    for (const Case& each : cases) {
        // Writing the claim time directly grants nothing, and each case overwrites the one before.
        UserConfigService::Instance()->SetDateTime(UserConfigKey::LastRecieveDailyRewardDate, each.Claimed);
        Clock::UseVirtual(each.Tried);
        EXPECT_EQ(Service->CanGetReward(), each.Due) << each.Claimed.ToIso8601() << " then " << each.Tried.ToIso8601();
    }
}

TEST_F(DailyRewards, ARepeatedClaimGrantsNothingUntilItIsDueAndTheNextDayGrantsItsOwnRows)
{
    At(DateTime(2030, 5, 17, 16, 0, 0));
    ASSERT_TRUE(Service->GetDailyReward());
    const int gems = Player()->UserGem;
    const int coins = Player()->UserCoin;
    EXPECT_FALSE(Service->GetDailyReward()) << "claimed after the reset: a day must pass";
    EXPECT_EQ(DailyRewardService::DayCount(), 1);

    // One second past the 24 hours that a claim made at 16:00 has to wait.
    At(DateTime(2030, 5, 18, 16, 0, 1));
    ASSERT_TRUE(Service->GetDailyReward());
    EXPECT_EQ(DailyRewardService::DayCount(), 2);
    EXPECT_EQ(Player()->UserGem, gems + 5);
    EXPECT_EQ(Player()->UserCoin, coins) << "day one's coins are not granted again";
}

TEST_F(DailyRewards, TheServersClockDecidesWhenTheDevicesStandsDaysAway)
{
    Clock::UseVirtual(DateTime(2030, 5, 17, 16, 0, 0));
    // The server stands more than three years behind the device. The claim must be stamped and
    // compared by the same clock: a 2026 stamp held against the device's 2030 would look long
    // overdue and be paid twice.
    Vessa::GameTime::SetStartGameServerTime(DateTime(2026, 12, 31, 16, 0, 0));
    ASSERT_TRUE(Service->GetDailyReward());
    EXPECT_FALSE(Service->CanGetReward());
    EXPECT_FALSE(Service->GetDailyReward()) << "claimed a moment ago by the server's clock";
    EXPECT_EQ(DailyRewardService::DayCount(), 1);
}

TEST_F(DailyRewards, NothingIsClaimedBeforeTheServersTimeOrWhenTheSaveRefusesTheGrant)
{
    Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
    bool called = false;
    Service->Init([&](bool) { called = true; });
    EXPECT_FALSE(called) << "the server's time has not come";
    EXPECT_FALSE(Service->GetDailyReward());
    EXPECT_EQ(DailyRewardService::DayCount(), 0);

    // A negative stored count reads as none.
    UserConfigService::Instance()->SetInt(UserConfigKey::DailyRewardDayCount, -4);
    EXPECT_EQ(DailyRewardService::DayCount(), 0);

    At(DateTime(2030, 5, 17, 9, 0, 0));
    // The trigger aborts updates of user_data, which the day's coins need. The claim then returns
    // false instead of throwing, and neither the count nor the claim date moves.
    Data->Connection()->Execute("create temp trigger refuse before update on user_data begin select raise(abort, "
                                "'refused'); end");
    EXPECT_FALSE(Service->GetDailyReward());
    Faults::Take();
    EXPECT_EQ(DailyRewardService::DayCount(), 0) << "the day is not counted when its grant was not saved";
    EXPECT_EQ(DailyRewardService::LastClaim(), DateTime::MinValue());
}

/// The developer console's command over the running game's save.
class DailyRewardConsole : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        const auto host = SceneObject::Create("DevConsole");
        Console = host->AddComponent<DevConsole>();
        host->AddComponent<ExtendCommand>();
        host->AddComponent<DevCommands>();
        // Gives the new components their first frames before a command is submitted.
        RunFrames();
    }

    std::vector<std::string> Run(const std::string& line)
    {
        const auto before = Console->Output().size();
        Console->Submit(line);
        RunFrames();
        // Skips the first line added after the submit and returns the rest, so the command has to
        // add at least one line.
        return {Console->Output().begin() + static_cast<std::ptrdiff_t>(before) + 1, Console->Output().end()};
    }

    Handle<DevConsole> Console;
};

TEST_F(DailyRewardConsole, AddsRowsAndClaimsTheDay)
{
    using testing::ElementsAre;
    // Only the device's clock is set here, so the first claim meets the missing server time.
    Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
    EXPECT_THAT(Run("dailyreward claim"), ElementsAre("The server's time has not come yet"));
    Vessa::GameTime::SetStartGameServerTime(DateTime(2030, 5, 17, 9, 0, 0));
    EXPECT_THAT(Run("dailyreward add 1 gem 0"), testing::SizeIs(1)) << "a row needs its amount";
    // The answer gives the state and then the rows; the rejected line before it left no row
    // behind.
    EXPECT_THAT(Run("dailyreward add 1 Gem 0 7"),
                ElementsAre("Day 0, last claimed never; a claim is due", "day 1: GEM 0 x7"));
    const int gems = Player()->UserGem;
    EXPECT_THAT(Run("dailyreward claim"), ElementsAre("Day 1 is claimed"));
    EXPECT_EQ(Player()->UserGem, gems + 7);
    // The clocks still stand at 09:00, before the reset hour, so the second claim is refused.
    EXPECT_THAT(Run("dailyreward claim"), ElementsAre("No daily reward is due"));
    EXPECT_THAT(Run("dailyreward"),
                ElementsAre("Day 1, last claimed 2030-05-17T09:00:00; no claim is due", "day 1: GEM 0 x7"));
}

}
