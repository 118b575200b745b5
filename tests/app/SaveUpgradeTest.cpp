/*
 * Checks how SaveUpgrade repairs an old save by planting outdated rows in the test database,
 * booting, and reading the rows back. The fixture boots once during set-up, so each test's own
 * boots act on a save that already holds the shipped data. Some repairs run once and leave a mark
 * in Preferences, others run whenever a boot finds something to repair; the tests delete or set
 * those marks to choose which repairs are still due.
 */
#include "app/boot/SaveUpgrade.h"
#include "data/contests/Contest.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserContest.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "foundation/preferences/Preferences.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Korrin::Models::DB;
using testing::UnorderedElementsAre;
using Vessa::IO::Preferences;

/// A save that has been played, upgraded as each boot upgrades it.
class SaveUpgradeTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        Update([](UserData& player) { player.IsFirstLaunch = false; });
        // The first boot puts the shipped game data in place, which the later boots keep.
        Boot();
    }

    // Reads the row afresh, changes it and writes it back at once, so that the next Boot finds the
    // new value in the save itself.
    void Update(const std::function<void(UserData&)>& change)
    {
        const auto player = Save().Table<UserData>().First();
        change(*player);
        Save().Update(*player);
    }

    Ptr<UserData> Row() { return Save().Table<UserData>().First(); }

    void Boot() { SaveUpgrade::Upgrade(*Database); }

    SQLite::ISQLiteConnection& Save() { return *Database->Connection(); }

    std::vector<int> ItemUnlocks()
    {
        std::vector<int> ids;
        for (const auto& unlock : Save().Table<UserUnlockItem>().ToList())
            if (unlock->UnlockType == "item")
                ids.push_back(unlock->UnlockId);
        return ids;
    }

    /// A contest that the player won, with the reward item that an earlier release gave for it.
    void WonContest(int contestId, std::optional<int> oldItem)
    {
        // A mark left from an earlier boot would make the upgrade skip this contest, so it goes
        // first; a test that wants a fix counted as done sets the mark after this call.
        Preferences::Instance()->DeleteKey(fmt::format("fix_contest_{}", contestId));
        Save().Execute("delete from contest where contest_id = ?", {contestId});
        Add<Contest>([&](Contest& contest) {
            contest.ContestId = contestId, contest.BasePercent = 50, contest.GreatResultPercent = 90;
        });
        Add<UserContest>([&](UserContest& entry) {
            entry.ContestId = contestId, entry.Ranking = 1, entry.TotalUser = 100, entry.Rewarded = 1;
        });
        if (oldItem)
            Add<UserUnlockItem>(
                [&](UserUnlockItem& unlock) { unlock.UnlockType = "item", unlock.UnlockId = *oldItem; });
    }
};

TEST_F(SaveUpgradeTest, VipPointsBetweenOneAndOneAndAHalfThousandAreRaisedOnceToFifteenHundred)
{
    for (const auto& [points, after] : {std::pair{999, 999}, {1000, 1500}, {1250, 1500}, {1500, 1500}, {1501, 1501}}) {
        // Without this the mark of an earlier boot would stand and 1000 and 1250 would stay
        // unraised.
        Preferences::Instance()->DeleteKey("fix_vip_level_v63");
        Update([points](UserData& player) { player.UserVIP_Pt = points; });
        Boot();
        EXPECT_EQ(Row()->UserVIP_Pt.Get(), after) << points;
    }
    Update([](UserData& player) { player.UserVIP_Pt = 1200; });
    Boot();
    EXPECT_EQ(Row()->UserVIP_Pt.Get(), 1200) << "the fix has run already";
}

TEST_F(SaveUpgradeTest, ARenumberedWornItemIsTurnedOnEveryBoot)
{
    for (int boot = 0; boot < 2; ++boot) {
        Add<UserCharacterWornItem>([](UserCharacterWornItem& worn) { worn.UserCharacterId = 1, worn.ItemId = 1583; });
        Boot();
        for (const auto& worn : Save().Table<UserCharacterWornItem>().ToList())
            EXPECT_NE(worn->ItemId, 1583);
        // The row turned in the first pass stays, so the count is 1 and then 2; a repair that ran
        // only once would leave the second 1583 in place.
        EXPECT_EQ(Save().Table<UserCharacterWornItem>().Where(&UserCharacterWornItem::ItemId, 2885).Count(), boot + 1);
    }
}

TEST_F(SaveUpgradeTest, AGameTimeAboveTenMillionIsWoundBackWithTheTimesThatCountFromIt)
{
    // Due 60 after the game time of 10,000,040 set below, so 60 must remain once that time is
    // wound back to 0.
    const auto furniture = Add<UserFurniture>([](UserFurniture& piece) { piece.NextCleanUpTime = 10'000'100; });
    const auto stale = Add<UserFurniture>([](UserFurniture& piece) { piece.NextCleanUpTime = 5; });
    Add<UserSlot>([](UserSlot& order) { order.SlotId = 900, order.ReceiveTime = 10'000'050; });

    // This boot must leave the planted times alone as well: had it already wound them back, the
    // later 60 and 10 could not come out.
    Update([](UserData& player) { player.GameTime = 1e7f; });
    Boot();
    EXPECT_EQ(Row()->GameTime.Get(), 1e7f) << "exactly ten million is left alone";

    Update([](UserData& player) { player.GameTime = 10'000'040; });
    Boot();
    EXPECT_EQ(Row()->GameTime.Get(), 0);
    const auto timeOf = [&](const Ptr<UserFurniture>& piece) {
        return Save()
            .Table<UserFurniture>()
            .Where(&UserFurniture::UserFurnitureId, piece->UserFurnitureId)
            .First()
            ->NextCleanUpTime.Get();
    };
    EXPECT_EQ(timeOf(furniture), 60);
    EXPECT_EQ(timeOf(stale), 0) << "never below zero";
    EXPECT_EQ(Save().Table<UserSlot>().Where(&UserSlot::SlotId, 900).First()->ReceiveTime.Get(), 10);
}

TEST_F(SaveUpgradeTest, AContestRewardIsReplacedOnceAndTwoContestsOfOneNewItemGrantItOnce)
{
    // Both give item 13190 for 9434; a second fix of 21485 is asked for by its fix count of 2.
    WonContest(21958, 9434);
    WonContest(22270, 9434);
    WonContest(21485, std::nullopt);
    // One fix is on record both here and for 21313 below, yet only this contest is due a second,
    // which brings item 9492 although no old item was there.
    Preferences::Instance()->SetInt("fix_contest_21485", 1);
    WonContest(21313, 5265);
    Preferences::Instance()->SetInt("fix_contest_21313", 1);

    Boot();
    // Two 9434 rows went in: one gives way to 13190 and the other stays, since the new item is
    // granted once. 5265 survives because its contest was already marked.
    EXPECT_THAT(ItemUnlocks(), UnorderedElementsAre(13190, 9434, 9492, 5265));
    for (const auto& [contest, count] : {std::pair{21958, 1}, {22270, 1}, {21485, 2}, {21313, 1}})
        EXPECT_EQ(Preferences::Instance()->GetInt(fmt::format("fix_contest_{}", contest)), count) << contest;

    Boot();
    EXPECT_THAT(ItemUnlocks(), UnorderedElementsAre(13190, 9434, 9492, 5265)) << "each fix has run";
}

}
