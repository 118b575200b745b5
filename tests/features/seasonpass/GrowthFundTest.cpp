/*
 * Checks the growth fund from its JSON records to the panel: which rewards are locked, claimable
 * or claimed, what a claim pays and stores, and how the cells show it. The records are built in
 * memory, written out as files and read by the service, which works out the states from the
 * player's level, owned tiers and earlier claims. Owned tiers are bits of one number, and claims
 * are a list indexed by unlock level whose entries hold the same tier bits. The player's fields
 * therefore have to be set before the records are loaded or the fund is refreshed.
 */
#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/store/IapPackage.h"
#include "features/store/QoxaIapService.h"
#include "foundation/common/TextHelpers.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

using SeasonPass::RewardState;
using SeasonPass::RewardType;

namespace {

/// Three tiers with a reward at levels 2, 3 and 5 each: coins, gems and tickets.
class GrowthFundTest : public PlayerDataTest {
protected:
    // Fills the records in memory but writes no file, so a test can still change them, or the
    // player, before it calls Load.
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Service = New<GrowthFundService>();
        for (int tier = 1; tier <= 3; ++tier) {
            // Only tier 1 is free; the price formula gives 3.99 for tier 2 and 5.99 for tier 3.
            // The tier's number also serves as its reward type below, and its amount is 100, 200
            // or 300.
            Tiers.Add(Json::Table({{"TierLevel", tier},
                                   {"isFree", tier == 1},
                                   {"Price", tier == 1 ? 0.0 : tier * 2 - 0.01},
                                   {"SKU", tier == 1 ? "" : "growth_fund_tier" + std::to_string(tier) + "_4.99"}}));
            for (const int level : {2, 3, 5})
                Rewards.Add(Json::Table(
                    {{"TierLevel", tier}, {"UnlockLevel", level}, {"RewardAmount", 100 * tier}, {"RewardType", tier}}));
        }
    }

    // Writes both files where the service looks for fund 1 and then loads them. Calling it again
    // replaces the files, which is how a test brings in changed records.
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

    // Keeps the order of the rewards, so with the records of SetUp the three entries stand for
    // levels 2, 3 and 5.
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

/// The panel of the game's own fund, in its real template, over a player of level 6 who owns every tier.
class GrowthFundPanelTest : public ScreenTest, public GrowthFundTest {
protected:
    // The order matters: the player's level and tiers come before Load, which derives the states
    // from them, and the records come before Show, which builds the panel. The shared service
    // takes the place of the fixture's own because Show is not handed one.
    void SetUp() override
    {
        GrowthFundTest::SetUp();
        ShowBackdrop();
        Service = GrowthFundService::Instance();
        Rewards = Json::List();
        for (int tier = 1; tier <= 3; ++tier)
            for (const auto& [level, kind, amount] : {std::tuple{2, RewardType::Cash, 100},
                                                      {3, RewardType::Ticket, 2},
                                                      {5, RewardType::Product, 987654},
                                                      {6, LastingKind, 1}})
                Rewards.Add(Json::Table({{"TierLevel", tier},
                                         {"UnlockLevel", level},
                                         {"RewardAmount", amount},
                                         {"RewardType", static_cast<int>(kind)}}));
        Player()->UserLevel = 6;
        // 7 is 1 + 2 + 4, the bits of tiers 1, 2 and 3. Level 6 reaches the highest reward of
        // these records, so nothing in the panel starts out locked.
        Player()->EventGrowthFundTier = 7;
        Load();
        ASSERT_TRUE(EventGrowthFundView::Show());
        RunFrames(15);
    }

    // Finds a cell by its object's name, such as FundTier2Level5, and gives null when there is
    // none. The panel must be open. The search runs anew on each call, so after the columns are
    // rebuilt it returns the new cell.
    static Handle<GrowthFundRewardItem> Cell(int tier, int level)
    {
        const auto cell = Scene::FindFirst<EventGrowthFundView>()->GetTransform()->FindDescendant(
            fmt::format("FundTier{}Level{}", tier, level));
        return cell ? cell->GetObject()->GetComponent<GrowthFundRewardItem>() : nullptr;
    }

    // A part counts as shown only if its parents are active too, so a picture inside a hidden
    // background is not shown.
    static bool Shown(const Handle<SceneObject>& object) { return object->IsActiveInHierarchy(); }
    static bool Shown(const Handle<Component>& part) { return Shown(part->GetObject()); }

    static constexpr auto LastingKind = static_cast<RewardType>(15);
};

}

TEST_F(GrowthFundTest, ANewPlayerOwnsTheFreeTierAndAListOfClaimsAsLongAsTheLevels)
{
    Player()->UserLevel = 1;
    Load();
    EXPECT_EQ(Player()->EventGrowthFundTier, 1);
    // Six entries for a highest level of 5, since the list is indexed by the level itself and
    // starts at 0. The owned tier 1 is the bit of the free tier, given without a purchase.
    EXPECT_EQ(Player()->EventGrowthFundClaimedRewards, "[0,0,0,0,0,0]");
    EXPECT_THAT(States(Service->Tier1Rewards), testing::Each(RewardState::Locked));
    EXPECT_FALSE(Service->HasClaimableRewards());
}

TEST_F(GrowthFundTest, EachPaidTierIsAStoreProductAtItsPlaceInTheFileWithItsPriceAsDecimalText)
{
    // The list belongs to the service and outlives a single test, so it is taken by reference and
    // emptied both before and after.
    auto& packages = Korrin::Services::QoxaIapService::IapGrowthFundPackages();
    packages.clear();
    Tiers = Json::List();
    for (const auto& [tier, price] : {std::pair{1, 0.0}, {2, 4.99}, {3, 5.0}})
        Tiers.Add(Json::Table(
            {{"TierLevel", tier}, {"isFree", tier == 1}, {"Price", price}, {"SKU", "tier" + std::to_string(tier)}}));
    Load();
    ASSERT_EQ(packages.size(), 2U) << "the free tier is sold by nobody";
    // The free tier's row is skipped but still counted, so the first product has number 2. A price
    // of 5.0 becomes 5, without trailing zeros.
    const std::vector<std::tuple<int, std::string, std::string>> expected{{2, "4.99", "tier2"}, {3, "5", "tier3"}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        const auto& [position, cost, sku] = expected[index];
        EXPECT_EQ(packages[index]->IapPackageId, position);
        EXPECT_EQ(packages[index]->Type, Korrin::Services::IapPackage::StoreProduct);
        EXPECT_EQ(packages[index]->Cost, cost);
        EXPECT_EQ(packages[index]->Sku, sku);
    }
    packages.clear();
}

TEST_F(GrowthFundTest, ARewardIsClaimableOnceReachedInAnOwnedTierAndOnlyOnce)
{
    Player()->UserLevel = 5;
    // 5 is 1 + 4, so tiers 1 and 3 are owned and tier 2, whose bit is 2, is not. In the claims the
    // entry at index 5 is 4, the bit of tier 3: its reward at level 5 has been taken, while the
    // one of tier 1 at the same level is still open.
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
    // The refresh works the states out again from the player's row; a claim noted only on the
    // reward object would turn claimable here.
    Service->CheckAndUpdateGrowthFund();
    EXPECT_EQ(Service->Tier1Rewards[0]->RewardState, Claimed) << "kept in the player's row";

    // Unlocking sets a bit and does not add: tier 1 leaves 5 as it is, where a sum would give 6,
    // and tier 2 makes it 7. The rewards of tier 2 become claimable without a separate refresh.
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
    // Opens a connection of its own, so it reads what has really reached the file and not the row
    // in memory or a change still pending on the game's connection.
    const auto stored = [] {
        return New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath())
            ->ExecuteScalar<std::string>("select user_coin || ' ' || event_growth_fund_claimed_rewards from user_data");
    };
    const std::string before = stored();

    // The trigger refuses just those updates that change the coins. A claim list saved by a
    // statement of its own would get through, and the comparison of the stored text would reveal
    // it.
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_FALSE(Service->Claim(reward));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(reward->RewardState, RewardState::Claim);
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Service->EventGrowthFundClaimedRewards()[2], 0);

    Data->Connection()->Execute("drop trigger full");
    ASSERT_TRUE(Service->Claim(reward));
    // Index 2 stands for level 2 and the 1 is the bit of tier 1. Coins rise by a single 100, so
    // the failed attempt left nothing behind to be paid later.
    EXPECT_EQ(stored(), fmt::format("{} [0,0,1,0,0,0]", coins + 100));
}

TEST_F(GrowthFundTest, ANewUnlockLevelIsNewsUntilTheNextRefresh)
{
    Player()->UserLevel = 4;
    Load();
    // At level 4 the highest unlock level reached is 3, and Load notes it. Level 5 reaches the
    // next one, which stays news until a refresh moves the note on; asking does not move it.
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
    // Before any load a claim has to leave the player's list untouched.
    Service->ClaimReward(2, 1);
    EXPECT_EQ(Player()->EventGrowthFundClaimedRewards, "");
    Load();
    const std::string path = Paths()->GetStreamingAssetsPath("GrowthFund/1/GrowthFundRewards.json");
    // The good files are written first, so only the rewards file is broken, cut off in the middle
    // of a record. A fresh service reads it, which keeps the loaded one out of the matter.
    File::WriteAllText(path, "[{\"TierLevel\":");
    EXPECT_ANY_THROW(New<GrowthFundService>()->Load(1));
    EXPECT_FALSE(File::Exists(path)) << "fetched again at the next start";
}

/// What each kind shows in the free look and in the premium one: coins and tickets their sprite and amount, a product
/// that the catalogue lacks the fund's own picture, and any other kind its amount alone, with the infinite mark and its
/// duration for a kind that lasts a time.
TEST_F(GrowthFundPanelTest, EachKindOfRewardShowsItsPictureAndAmountInTheLookOfItsTier)
{
    Shot("fund-cells");
    for (const int tier : {1, 2}) {
        SCOPED_TRACE(tier);
        const bool free = tier == 1;
        const auto amountOf = [&](const Handle<GrowthFundRewardItem>& cell) {
            // The two looks have separate captions, so the text must be read from the one that
            // belongs to the tier.
            return (free ? cell->FreeAmountCaption : cell->PremiumAmountCaption)->Text();
        };
        const auto coins = Cell(tier, 2);
        ASSERT_TRUE(coins);
        EXPECT_EQ(Shown(coins->FreeBG), free);
        EXPECT_EQ(Shown(coins->PremiumBG), !free);
        EXPECT_FALSE(Shown(coins->PremiumOutfitBG));
        EXPECT_TRUE(Shown(coins->CurrencyIcon));
        EXPECT_EQ(coins->CurrencyIcon->SpriteName(), "coin");
        EXPECT_EQ(amountOf(coins), "X 100");
        EXPECT_FALSE(Shown(coins->InfiniteIcon));

        const auto tickets = Cell(tier, 3);
        EXPECT_TRUE(Shown(tickets->CurrencyIcon)) << "a ticket is no empty cell";
        EXPECT_EQ(tickets->CurrencyIcon->SpriteName(), "ticket");
        EXPECT_FALSE(Shown(tickets->Icon));
        EXPECT_EQ(amountOf(tickets), "X 2");
        EXPECT_FALSE(Shown(tickets->InfiniteIcon));

        const auto product = Cell(tier, 5);
        const auto picture = free ? product->Icon : product->OutfitIcon;
        EXPECT_TRUE(Shown(picture));
        EXPECT_EQ(picture->MainTexture(), product->OutfitTexture);
        // Without this check the comparison above would also hold if both textures were missing.
        EXPECT_TRUE(product->OutfitTexture);
        EXPECT_FALSE(Shown(product->LoadingObject));
        // In the premium look a product takes the outfit background in place of the plain premium
        // one.
        EXPECT_EQ(Shown(product->PremiumOutfitBG), !free);
        EXPECT_FALSE(Shown(product->PremiumBG));

        const auto lasting = Cell(tier, 6);
        EXPECT_TRUE(Shown(lasting->InfiniteIcon));
        EXPECT_FALSE(Shown(lasting->CurrencyIcon));
        // The expected text comes from the kind's name; the record's amount of 1 is not part of
        // it.
        EXPECT_EQ(amountOf(lasting), TextHelpers::GetDurationFromName(EnumName(LastingKind)));
    }
}

/// A claim shows on its own cell; the columns, the marker and where the player has scrolled to stay as they were.
TEST_F(GrowthFundPanelTest, AClaimLeavesTheColumnsWhereThePlayerScrolledThem)
{
    // Levels enough that the columns run past the window; records read anew build the columns again.
    for (int tier = 1; tier <= 3; ++tier)
        for (const int level : {8, 10, 12, 14, 16, 18})
            Rewards.Add(
                Json::Table({{"TierLevel", tier}, {"UnlockLevel", level}, {"RewardAmount", 5}, {"RewardType", 1}}));
    Load();
    RunFrames(15);
    // The cell of the last level proves that the columns were built from the new records. Those
    // added levels lie above the player's 6 and stay locked.
    ASSERT_TRUE(Cell(3, 18));
    const auto scroll = Scene::FindFirst<EventGrowthFundView>()->RewardScrollRect;
    const Vector2 atMarker = scroll->ContentPosition();
    scroll->SetContentPosition(atMarker - Vector2{160, 0});
    scroll->RestrictWithinBounds(true);
    // Read back after the bounds are applied, since they may shorten the move of 160. If they
    // undid it altogether, the later comparison would prove nothing, hence the check that the
    // position has changed.
    const Vector2 scrolled = scroll->ContentPosition();
    ASSERT_NE(scrolled.X, atMarker.X) << "the columns can be scrolled away from the marker";

    const auto coins = Cell(1, 2);
    ASSERT_EQ(coins->Reward()->RewardState, RewardState::Claim);
    const int before = Player()->UserCoin;
    coins->OnPressClaim();
    RunFrames(15);

    EXPECT_EQ(Player()->UserCoin, before + 100);
    EXPECT_EQ(scroll->ContentPosition().X, scrolled.X);
    const auto claimed = Cell(1, 2);
    // The same object is expected, not an equal one: rebuilding the columns for a claim would
    // create new cells and could lose the scroll position.
    EXPECT_EQ(claimed, coins) << "the cell itself shows the claim";
    EXPECT_TRUE(Shown(claimed->RewardStatesObject[static_cast<int>(RewardState::Claimed)]));
    EXPECT_FALSE(Shown(claimed->RewardStatesObject[static_cast<int>(RewardState::Claim)]));
}
