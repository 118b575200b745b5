/*
 * Runs the whole data build on a copy of the starter sheets and checks what it makes of the season
 * pass and growth fund sheets. Tests of good input read the exported JSON back into records
 * through Read, and tests of bad input look at the result of Run and at the text gathered in
 * Logged. A test changes its sheets before it calls Run, because the build reads them from disk at
 * that moment.
 */
#include "SheetsTest.h"

#include "data/quests/Task.h"
#include "features/seasonpass/SeasonPassRecords.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "runtime/formats/TypedJson.h"

using namespace SeasonPass;

namespace {

class SeasonSheets : public SheetsTest {
protected:
    // Needs a finished Run, which writes the file. The callers pass the JsonName of the record
    // type that they ask for, so file and type stay matched.
    template <class T> T Read(const char* name) const
    {
        return TypedJson::Deserialize<T>(
            File::ReadAllText(Folder / (std::string("server/files/SeasonPass/1/") + name)));
    }
};

}

TEST_F(SeasonSheets, TheBuildWritesASeasonThatRunsOnTheStarterClock)
{
    ASSERT_TRUE(Run());
    const Json switches = Json::Parse(File::ReadAllText(Folder / "server/remote-config.json"));
    // Both switches are compared as the text "1", not as a number or a boolean.
    EXPECT_EQ(switches["enable_seasonpass"], Json("1"));
    EXPECT_EQ(switches["seasonpass_version"], Json("1"));

    const auto seasons = Read<std::vector<Ptr<SeasonsData>>>(SeasonsData::JsonName);
    // The season must have begun by 9:00 on 17 May 2030 and must last at least until 9:00 on 14
    // June, 28 days later. Both limits are inclusive.
    const DateTime start(2030, 5, 17, 9);
    ASSERT_FALSE(seasons.empty());
    EXPECT_LE(seasons[0]->startTime, start);
    EXPECT_GE(seasons[0]->endTime, start.AddDays(28));
    const auto config = Read<Ptr<SeasonPassConfig>>(SeasonPassConfig::JsonName);
    EXPECT_GE(config->maxOnGoingTaskCount, 4);
    const auto levels = Read<std::vector<Ptr<SeasonLevelData>>>(SeasonLevelData::JsonName);
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels)
        EXPECT_EQ(level->XPRequire, levels[0]->XPRequire) << "the level is the share of all points";

    const auto tasks = Read<std::vector<Ptr<SeasonTaskData>>>(SeasonTaskData::JsonName);
    int daily = 0;
    for (const auto& task : tasks) {
        EXPECT_NE(task->TaskTypeEnum(), DB::TaskCode::None) << task->SeasonPassTaskId;
        EXPECT_EQ(task->taskDifficulty, TaskDifficulty::Normal);
        EXPECT_EQ(task->VariableS, "0");
        daily += task->isDailyTask ? 1 : 0;
    }
    EXPECT_GE(daily, 3);
    // What is not daily must come to four or more: 7 tasks with 3 daily ones just pass.
    EXPECT_GE(static_cast<int>(tasks.size()) - daily, 4);

    const auto rewards = Read<std::vector<Ptr<SeasonRewardData>>>(SeasonRewardData::JsonName);
    // The free and the premium track must hold equally many rewards.
    const auto free = SeasonPassDB::SplitRewardsAsPremium(rewards, false);
    EXPECT_EQ(free.size(), SeasonPassDB::SplitRewardsAsPremium(rewards, true).size());
}

TEST_F(SeasonSheets, KindsAndFlagsReadInAnyCase)
{
    // Cells not given here are copied from the first reward line, so only the lower-case spellings
    // are unusual.
    Add("Rewards",
        {{"SeasonPassRewardId", "900"}, {"IsPremium", "y"}, {"RewardType", "furniture"}, {"ProductId", "2"}});
    ASSERT_TRUE(Run());
    const auto rewards = Read<std::vector<Ptr<SeasonRewardData>>>(SeasonRewardData::JsonName);
    // Add appends to the end of the sheet, so its reward is expected last in the export.
    const auto added = rewards.back();
    EXPECT_EQ(added->rewardID, 900);
    EXPECT_TRUE(added->isPremium);
    EXPECT_EQ(added->rewardType, RewardType::Furniture);
    EXPECT_EQ(added->productID, 2);
}

TEST_F(SeasonSheets, ASettingNamedTwiceFailsTheBuild)
{
    Add("Rules", {{"ConfigName", "DailyTaskPerDay"}});
    EXPECT_FALSE(Run());
}

TEST_F(SeasonSheets, ARewardOfNoKindFailsTheBuild)
{
    Add("Rewards", {{"RewardType", "Sticker"}});
    EXPECT_FALSE(Run());
}

TEST_F(SeasonSheets, ASettingThatIsMissingIsNamed)
{
    const std::string rules = File::ReadAllText(SheetPath("Rules"));
    // Drops this line and all that follow it. If the text were not found, the sheet would stay
    // whole and the expected failure would not come.
    File::WriteAllText(SheetPath("Rules"), rules.substr(0, rules.find("Y,6,TaskAutoRefillMinute")));
    EXPECT_FALSE(Run());
    EXPECT_THAT(Logged, testing::HasSubstr("Rules.csv: the configuration has no line named TaskAutoRefillMinute"));
}

// Each bad line of the growth fund is told by its tier and level, and the lines after it are still read.
TEST_F(SeasonSheets, EveryBadLineOfTheGrowthFundIsToldByItsTier)
{
    Add("Tiers", {{"TierLevel", "7"}, {"isFree", ""}});
    Add("Tiers", {{"TierLevel", "8"}, {"Price", ""}});
    Add("Track Rewards", {{"TierLevel", "2"}, {"UnlockLevel", "9"}, {"RewardType", "Sticker"}});
    // A tier that is not a number spoils the reading of the whole line, so it is told with 0 for
    // both numbers, although its unlock level is 9.
    Add("Track Rewards", {{"TierLevel", "two"}, {"UnlockLevel", "9"}});
    EXPECT_FALSE(Run());
    for (const char* told :
         {"GrowthFundTier: 7", "GrowthFundTier: 8", "GrowthFundReward: Tier level: 2 Unlock Level: 9",
          "GrowthFundReward: Tier level: 0 Unlock Level: 0"})
        EXPECT_THAT(Logged, testing::HasSubstr(told));
    // Bad lines keep the tier export from being written at all.
    EXPECT_FALSE(File::Exists(Folder / "server/files/GrowthFund/1/GrowthFundTier.json"));
}

// The kinds of reward have no "None": such a line is told by its tier and level and left out, as one of no kind is.
TEST_F(SeasonSheets, AGrowthFundRewardOfKindNoneIsLeftOut)
{
    Add("Track Rewards", {{"TierLevel", "2"}, {"UnlockLevel", "41"}, {"RewardType", "NONE"}});
    // A good line after the bad one, in lower case: it must raise no complaint, which the last
    // check shows by the absence of level 42.
    Add("Track Rewards", {{"TierLevel", "2"}, {"UnlockLevel", "42"}, {"RewardType", "gem"}});
    EXPECT_FALSE(Run());
    EXPECT_THAT(Logged, testing::HasSubstr("GrowthFundReward: Tier level: 2 Unlock Level: 41"));
    EXPECT_THAT(Logged, testing::HasSubstr("No reward kind is named \"NONE\""));
    EXPECT_THAT(Logged, testing::Not(testing::HasSubstr("Unlock Level: 42")));
}
