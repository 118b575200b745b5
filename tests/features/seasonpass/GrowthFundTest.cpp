#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "features/seasonpass/GrowthFundService.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "support/game/PlayerDataTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using SeasonPass::RewardState;

namespace {

/// Three tiers with a reward at levels 2, 3 and 5 each: coins, gems and tickets.
class GrowthFundTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Service = New<GrowthFundService>();
        for (int tier = 1; tier <= 3; ++tier) {
            Tiers.Add(Json::Table({{"TierLevel", tier},
                                   {"isFree", tier == 1},
                                   {"Price", tier == 1 ? 0.0 : tier * 2 - 0.01},
                                   {"SKU", tier == 1 ? "" : "growth_fund_tier" + std::to_string(tier) + "_4.99"}}));
            for (const int level : {2, 3, 5})
                Rewards.Add(Json::Table(
                    {{"TierLevel", tier}, {"UnlockLevel", level}, {"RewardAmount", 100 * tier}, {"RewardType", tier}}));
        }
    }

    void Load()
    {
        const auto write = [](const char* name, const Json& json) {
            const std::string path = Paths()->GetStreamingAssetsPath(std::string("GrowthFund/1/") + name);
            Directory::Create(Path::DirectoryName(path));
            File::WriteAllText(path, json.Serialize());
        };
        write(GrowthFundTierData::JsonName, Tiers);
        write(GrowthFundRewardData::JsonName, Rewards);
        Service->Load(1);
    }

    std::vector<RewardState> States(const std::vector<Ptr<GrowthFundRewardData>>& rewards) const
    {
        std::vector<RewardState> states;
        for (const auto& reward : rewards)
            states.push_back(reward->RewardState);
        return states;
    }

    Ptr<GrowthFundService> Service;
    Json Tiers = Json::List(), Rewards = Json::List();
};

}

TEST_F(GrowthFundTest, ANewPlayerOwnsTheFreeTierAndAListOfClaimsAsLongAsTheLevels)
{
    Player()->UserLevel = 1;
    Load();
    EXPECT_EQ(Player()->EventGrowthFundTier, 1);
    EXPECT_EQ(Player()->EventGrowthFundClaimedRewards, "[0,0,0,0,0,0]");
    EXPECT_THAT(States(Service->Tier1Rewards), testing::Each(RewardState::Locked));
    EXPECT_FALSE(Service->HasClaimableRewards());
}

TEST_F(GrowthFundTest, ARewardIsClaimableOnceReachedInAnOwnedTierAndOnlyOnce)
{
    Player()->UserLevel = 5;
    Player()->EventGrowthFundTier = 5;
    Player()->EventGrowthFundClaimedRewards = "[0,0,0,0,0,4]";
    Load();
    using enum RewardState;
    EXPECT_EQ(States(Service->Tier1Rewards), (std::vector{Claim, Claim, Claim}));
    EXPECT_EQ(States(Service->Tier2Rewards), (std::vector{Locked, Locked, Locked})) << "tier 2 is not owned";
    EXPECT_EQ(States(Service->Tier3Rewards), (std::vector{Claim, Claim, Claimed}));

    const int coins = Player()->UserCoin;
    ASSERT_TRUE(Service->Claim(Service->Tier1Rewards[0]));
    EXPECT_EQ(Player()->UserCoin, coins + 100);
    EXPECT_FALSE(Service->Claim(Service->Tier1Rewards[0]));
    EXPECT_EQ(Player()->UserCoin, coins + 100);
    Service->CheckAndUpdateGrowthFund();
    EXPECT_EQ(Service->Tier1Rewards[0]->RewardState, Claimed) << "kept in the player's row";

    Service->UnlockTier(1);
    EXPECT_EQ(Player()->EventGrowthFundTier, 5);
    Service->UnlockTier(2);
    EXPECT_EQ(Player()->EventGrowthFundTier, 7);
    EXPECT_EQ(Service->Tier2Rewards[0]->RewardState, Claim);
}

/// A claim whose grant cannot be written is not kept either, in the file or in memory; once the save works again it
/// pays once.
TEST_F(GrowthFundTest, AClaimWhoseGrantCannotBeSavedIsNotKept)
{
    Player()->UserLevel = 5;
    Load();
    const auto reward = Service->Tier1Rewards[0];
    const int coins = Player()->UserCoin;
    const auto stored = [] {
        return New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath())
            ->ExecuteScalar<std::string>("select user_coin || ' ' || event_growth_fund_claimed_rewards from user_data");
    };
    const std::string before = stored();

    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_FALSE(Service->Claim(reward));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(reward->RewardState, RewardState::Claim);
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Service->EventGrowthFundClaimedRewards()[2], 0);

    Data->Connection()->Execute("drop trigger full");
    ASSERT_TRUE(Service->Claim(reward));
    EXPECT_EQ(stored(), fmt::format("{} [0,0,1,0,0,0]", coins + 100));
}

TEST_F(GrowthFundTest, ANewUnlockLevelIsNewsUntilTheNextRefresh)
{
    Player()->UserLevel = 4;
    Load();
    EXPECT_EQ(Service->PreviousUnlockLevel, 3);
    EXPECT_FALSE(Service->HasNewTierUnlocked());
    Player()->UserLevel = 5;
    EXPECT_TRUE(Service->HasNewTierUnlocked());
    Service->CheckAndUpdateGrowthFund();
    EXPECT_FALSE(Service->HasNewTierUnlocked());
}

TEST_F(GrowthFundTest, WithoutItsFilesTheFundIsNotInitialised)
{
    EXPECT_FALSE(Service->initialized);
    Service->ClaimReward(2, 1);
    EXPECT_EQ(Player()->EventGrowthFundClaimedRewards, "");
    Load();
    const std::string path = Paths()->GetStreamingAssetsPath("GrowthFund/1/GrowthFundRewards.json");
    File::WriteAllText(path, "[{\"TierLevel\":");
    EXPECT_ANY_THROW(New<GrowthFundService>()->Load(1));
    EXPECT_FALSE(File::Exists(path)) << "fetched again at the next start";
}
