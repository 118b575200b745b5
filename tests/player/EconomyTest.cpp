/*
 * Runs the player's economy through UserDataService on an SQLite database: balances, levels, VIP,
 * prices, deals, daily items, boosters and ad offers. Tests first add game data with Add or plain
 * SQL, then change the player through Data and compare what Player() and Data answer. Where a
 * claim is about the save and not about memory, Reopen stands between the change and the check,
 * and rows are fetched anew after it. Triggers that raise an error make a chosen write fail, which
 * shows whether the file and the objects in memory go back together.
 */
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureLevelLimit.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Slot.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/downloads/CountryBundleLevel.h"
#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/RushSlot.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserSlot.h"
#include "data/user/UserSpecialDeal.h"
#include "device/Analytics.h"
#include "features/store/AdsOfferService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/GameTime.h"
#include "player/AdsOfferDraw.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"

#include <thread>

namespace {

using Price = UserDataService::Price;
using enum TransactionPlace;

// Data, Player() and Database come from the base fixture. The two helpers only prepare game data,
// so tests call them before the player's actions.
class Economy : public PlayerDataTest {
protected:
    // Sets the column on every row, as the statement has no where clause, so the perk holds at
    // whatever VIP level the player has. The number is a percentage for the price, bonus and time
    // columns but a plain count for user_extra_max_keys.
    void SetPerk(const std::string& column, int percent)
    {
        // An SQL parameter can stand for a value but not for a column's name, so the name is
        // joined into the text and only the number is bound.
        Database->Connection()->Execute("update vip_level_config set " + column + " = ?", {percent});
    }

    // Ties one reward to its owner by type and id together: under "vip" the id is a VIP level,
    // under "deal" a special deal's id. The quantity tells for furniture, which is counted in the
    // inventory; an item or a pose is either unlocked or not.
    void AddContent(const char* contentType, int dealId, const char* unlockType, int unlockId, int quantity = 1)
    {
        Add<DB::SpecialDealContent>([&](auto& row) {
            row.ContentTypeName = contentType;
            row.ContentDealId = dealId;
            row.UnlockType = unlockType;
            row.UnlockId = unlockId;
            row.Quantity = quantity;
        });
    }
};

using EconomyThreads = Economy;

}

// The player starts with 100 coins, so 50 earned and 200 spent leave -50: SpendCoin itself refuses
// nothing, and it is CanSpendCoin that turns down even a price of 0 while the balance is negative.
// Keys stop at their maximum of 12, so 20 more and then 5 fewer give 7.
TEST_F(Economy, EveryChangeOfABalanceIsSavedAtOnce)
{
    StartPlayer();
    Data->EarnCoin(50, REGISTER);
    Data->SpendCoin(200, ORDER);
    Data->BuyGem(INT_MAX, IAP);
    Data->EarnKey(20, QUEST);
    Data->SpendKey(5, CHALLENGE);
    Data->SpendTicket(3, MYSTERY_BOX);
    // The test makes no save call of its own before this, so the balances below must have been
    // stored by the calls that changed them.
    Reopen();
    EXPECT_EQ(Player()->UserCoin, -50);
    EXPECT_FALSE(Data->CanSpendCoin(0));
    EXPECT_EQ(Player()->UserGem, INT_MAX);
    EXPECT_EQ(Player()->UserKey, 7);
    EXPECT_EQ(Player()->UserTicket, 0);
}

// Each level here takes 100 XP and pays 100 coins times the level reached. 230 XP lifts the player
// from level 1 to 3 with 30 left over, and the coins go from 100 to 100 + 200 + 300 = 600.
TEST_F(Economy, ExperiencePassesLevelsWithTheirRewardsAndStopsAtTheLast)
{
    Add<DB::Slot>([](auto& row) { row.SlotId = 2, row.UnlockLevel = 3, row.UnlockCoinCost = 10; });
    StartPlayer();
    // Gathered with |= so that a later notice cannot wipe out an earlier true. The watch ends with
    // the block, which leaves the second one below alone on the level.
    bool slotWhenAnnounced = false;
    {
        // The slot bar rebuilds itself when it hears of a level, so the level's slots exist by then.
        const auto heard = Player()->UserLevel.Watch(
            [&] { slotWhenAnnounced |= Player()->UserLevel == 3 && Data->GetUserSlot(2) != nullptr; });
        Data->EarnXp(230);
    }
    EXPECT_TRUE(slotWhenAnnounced);
    EXPECT_EQ(Player()->UserLevel, 3);
    EXPECT_EQ(Player()->UserXp, 30);
    EXPECT_EQ(Player()->UserCoin, 600);
    // The slot has a coin cost, so reaching its level puts it up for sale and does not open it.
    EXPECT_EQ(Data->GetUserSlot(2)->SlotState.Get(), DB::SlotState::RequiresPurchasing);

    // A listener that earns more in the middle of a level-up.
    const auto watch = Player()->UserLevel.Watch([&] { Data->EarnXp(100); });
    // 30 + 70 reaches level 4; its notice earns 100, which reaches level 5, whose notice earns 100
    // more. Level 5 is the last, so those stay as XP. The coins grow by 400 and 500, from 600 to
    // 1500: a call from inside a level-up neither loses a reward nor pays one twice.
    Data->EarnXp(70);
    EXPECT_EQ(Data->GetUserData()->UserLevel, 5);
    EXPECT_EQ(Data->GetUserData()->UserXp, 100);
    EXPECT_EQ(Data->GetUserData()->UserCoin, 1500);
}

// A level, its slots and its coins and gems reach the save in one commit, whatever else the level-up sets off.
TEST_F(Economy, ALevelAndItsRewardsAreOneCommit)
{
    Add<DB::Slot>([](auto& row) { row.SlotId = 2, row.UnlockLevel = 3, row.UnlockCoinCost = 10; });
    Database->Connection()->Execute("update level_config set reward_gem = 2");
    StartPlayer();
    const int gems = Player()->UserGem;
    {
        // Starts listening after StartPlayer, so that its writes are not counted. The rise by two
        // levels, with a slot, coins and gems, is expected to leave a single entry.
        const Commits commits(Data);
        Data->EarnXp(230);
        EXPECT_EQ(commits.Tables().size(), 1U);
    }
    EXPECT_EQ(Player()->UserLevel, 3);
    Reopen();
    EXPECT_EQ(Player()->UserLevel, 3);
    EXPECT_EQ(Player()->UserGem, gems + 4) << "two levels' gems";
}

// A level's contents are granted against a record of what was already given, so repeating the
// grant must add nothing.
TEST_F(Economy, VipPointsRaiseTheLevelAndGrantItsContentsOnce)
{
    SetPerk("user_extra_max_keys", 2);
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
    AddContent("vip", 1, "furniture", 9, 5);
    AddContent("vip", 2, "pose", 4);
    StartPlayer();
    // The thresholds are 100 points for level 1 and 300 for level 2, each met by the exact number.
    // 9000 stays at 2, the last level of the table.
    for (const auto& [points, level] : {std::pair(99, 0), {100, 1}, {299, 1}, {300, 2}, {9000, 2}})
        EXPECT_EQ(Data->GetVIP_LevelConfigByPoint(points)->VipLevel, level) << points;

    Data->IsInitVipComplete = true;
    // Records 2 of the 5 pieces as given before the level is reached, so the next 100 points owe
    // only 3. The extra point and the check after Reopen owe nothing more, and the inventory holds
    // 3.
    Data->AddUserVIPRewardItem(1, "furniture", 9, 2);
    Data->EarnVIP_Pt(100, IAP);
    Data->EarnVIP_Pt(1, IAP);
    Reopen();
    Data->CheckAndUnlockVIPContents();
    EXPECT_EQ(Player()->UserVIP_Level, 1);
    // The usual 12 keys and the perk's 2.
    EXPECT_EQ(Player()->UserMaxKey, 14);
    EXPECT_EQ(Data->GetUserFurnitureInventory(9)->Quantity, 3);
    // The pose belongs to level 2, which 101 points do not reach.
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Pose, 4));
}

// The perk cuts the order's 400 seconds by 10% to 360, and the gem costs below are all looked up
// by what is left of those 360.
TEST_F(Economy, AnOrderBecomesReadyWithTimeOrGems)
{
    SetPerk("faster_order_time", 10);
    Add<DB::Slot>([](auto& row) { row.SlotId = 1, row.BoutiqueId = 1; });
    Add<DB::RushSlot>([](auto& row) { row.RushSlotId = 1, row.SecondsLeft = 60, row.RequiredGem = 1; });
    Add<DB::RushSlot>([](auto& row) { row.RushSlotId = 2, row.SecondsLeft = 300, row.RequiredGem = 5; });
    const auto product = Add<DB::Product>([](auto& row) { row.ProductId = 4, row.OrderTime = 400; });
    StartPlayer();
    const auto slot = Data->GetUserSlot(1);

    Data->AddAsset(slot, product);
    EXPECT_TRUE(Data->HasProductInSlot(4));
    // The times are points on the game's clock, not steps to add up. At 60 there are 300 seconds
    // left, which no row covers, so the cost is 999; 299 and 60 left cost 5, and 59.9 left costs
    // 1. A row thus covers only less time than its SecondsLeft, and the shortest row that fits is
    // taken.
    for (const auto& [time, gems] : {std::pair(60.0f, 999), {61, 5}, {300, 5}, {300.1f, 1}}) {
        Data->OfflineGameCalculations(time, 0);
        EXPECT_EQ(Data->RushSlotGemCost(slot), gems) << time;
        EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsFilled);
    }
    // 59.9 seconds are left at this point, so 100 seconds of speed-up are more than enough to end
    // the order.
    Data->SpeedUpSlot(slot, 100);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsReady);
    // The order's time has run out by now, yet a slot being stocked must not be turned back to
    // ready by the update.
    slot->SlotState = DB::SlotState::IsStocking;
    Data->UpdateSlotState(slot);
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsStocking);

    EXPECT_FALSE(Data->HasUserDesignedProduct(4));
    // Having the product in a slot does not count as having designed it. The first stock time
    // does, and it goes on counting after the slot is emptied and the save is read again.
    Data->UpdateFirstStockTime(4);
    Data->RemoveAsset(slot);
    Reopen();
    EXPECT_TRUE(Data->GetUserSlot(1)->IsEmpty());
    EXPECT_TRUE(Data->HasUserDesignedProduct(4));
}

TEST_F(Economy, FurnitureGetsDearerUntilItCostsGems)
{
    Add<DB::Furniture>(
        [](auto& row) { row.FurnitureId = 9, row.CoinCost = 100, row.PriceEscalateFactor = 1.5f, row.MaxQty = 3; });
    Add<DB::Furniture>(
        [](auto& row) { row.FurnitureId = 10, row.GemCost = 4, row.MaxQty = 2, row.MaxQtyGemUnlockCost = 30; });
    // The factor applies once for the piece to buy and once for each one owned: 100 × 1.5 = 150,
    // then 225, then 337.5 cut down to 337. With three owned, MaxQty is reached and the price
    // turns to gems, which the true in Price stands for.
    for (const Price price : {Price{150, false}, {225, false}, {337, false}, {12, true}}) {
        EXPECT_EQ(Data->GetFurniturePrice(9), price);
        Data->IncrementUserFurnitureInventory(9);
    }
    // Without a factor every piece costs the base; past the limit, the gem price that the row names.
    for (const Price price : {Price{4, true}, {4, true}, {30, true}}) {
        EXPECT_EQ(Data->GetFurniturePrice(10), price);
        Data->IncrementUserFurnitureInventory(10);
    }
}

TEST_F(Economy, AVipLevelPastTheTableIsTheTopOneAndOneBelowItIsNone)
{
    StartPlayer();
    // The table ends at VIP level 2, so 99 gets that row. Below the table there is no such
    // fallback: -1 gives null, which a caller has to expect.
    EXPECT_EQ(Data->GetVIPLevelConfig(99)->VipLevel, 2);
    EXPECT_EQ(Data->GetVIPLevelConfig(1)->VipLevel, 1);
    EXPECT_FALSE(Data->GetVIPLevelConfig(-1));
    EXPECT_TRUE(Data->IsVIPLevelReached(Data->GetVIPLevelConfig(1)));
    EXPECT_FALSE(Data->IsVIPLevelReached(Data->GetVIPLevelConfig(0)));
    // The level is written on the row directly instead of being earned. The contest opens at
    // exactly 5.
    Player()->UserLevel = 4;
    EXPECT_FALSE(Data->IsContestUnlocked());
    Player()->UserLevel = 5;
    EXPECT_TRUE(Data->IsContestUnlocked());
}

TEST_F(Economy, DirtAndHiddenElementsFollowThePlayersLevel)
{
    StartPlayer();
    // The chance falls by 0.005 a level: 4 gives 0.98 and 60 gives 0.7. At 400 the sum would be
    // -1, so it is held at 0. The greatest amount of dirt starts at 1 and is still growing at
    // level 400.
    for (const auto& [level, chance, dirt] :
         {std::tuple(0, 1.0f, 1), {3, 0.985f, 1}, {4, 0.98f, 2}, {30, 0.85f, 5}, {60, 0.7f, 9}, {400, 0.0f, 55}}) {
        Player()->UserLevel = level;
        EXPECT_FLOAT_EQ(Data->LevelCleanupChance(), chance) << level;
        EXPECT_EQ(Data->LevelDirtyMax(), dirt) << level;
    }
    Player()->UserLevel = 10;
    EXPECT_EQ(Data->HideAssetLevel(), 15);
    EXPECT_EQ(Data->GetFashionHideLevel(), 25);
}

TEST_F(Economy, ACategoryWithLooksOpensAtTheirLevelAndPosesAlwaysHaveOne)
{
    // A product finds its category through its item: product 1 is in category 7 and product 2 in
    // category 8. Product 3 names item 404, which has no row, so it must be passed over without
    // making an entry.
    for (const auto& [item, category] : {std::pair(1, 7), {2, 8}})
        Add<DB::Item>([&](auto& row) { row.ItemId = item, row.CategoryId = category; });
    for (const auto& [id, item, level] : {std::tuple(1, 1, 3), {2, 2, 4}, {3, 404, 1}})
        Add<DB::Product>([&](auto& row) { row.ProductId = id, row.ItemId = item, row.UnlockLevel = level; });
    for (const auto& [id, level] : {std::pair(1, 12), {2, 8}})
        Add<DB::YouCustomization>(
            [&](auto& row) { row.YouCustomizationId = id, row.ItemId = 1, row.UnlockLevel = level; });
    StartPlayer();

    // Category 7 takes 8, the lower of its looks' 12 and 8, although its product opens at 3.
    // Category 8 has no looks and takes its product's 4. Poses have an entry even without any pose
    // in the data, at LevelCap, and that is the third one.
    const auto levels = Data->GetProductCategoryMinLevelRequirementDict();
    EXPECT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels.ValueOr(7, 0), 8);
    EXPECT_EQ(levels.ValueOr(8, 0), 4);
    EXPECT_EQ(levels.ValueOr(DB::Category::PoseId, 0), UserDataService::LevelCap);
    EXPECT_EQ(Data->GetLookCategoryMinLevelRequirementDict().ValueOr(7, 0), 8);
}

TEST_F(Economy, ALevelWithoutItsOwnLimitTakesTheHighestOfTheFurniture)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 10; });
    for (const auto& [id, level] : {std::pair(1, 5), {2, 10}, {3, 10}})
        Add<DB::FurnitureLevelLimit>(
            [&](auto& row) { row.FurnitureLevelLimitId = id, row.FurnitureId = 9, row.UserLevel = level; });
    StartPlayer();
    // Gives 0 for a missing limit, so that null can be compared like an id; the rows' own ids
    // start at 1.
    const auto limitId = [&](int furnitureId, int level) {
        const auto limit = Data->GetFurnitureLevelLimit(Data->GetFurniture(furnitureId), level);
        return limit ? limit->FurnitureLevelLimitId : 0;
    };
    EXPECT_EQ(limitId(9, 5), 1);
    // No row is for level 12, so the highest level, 10, answers. Two rows share it, and the one
    // listed first, id 2, is taken.
    EXPECT_EQ(limitId(9, 12), 2);
    // Without any limit rows the answer is null, not some default limit.
    EXPECT_EQ(limitId(10, 5), 0);
    EXPECT_FALSE(Data->HasFurnitureLevelLimit(Data->GetFurniture(10)));
}

TEST_F(Economy, AFurnitureTabOpensAtItsTypesLevelAndSurfacesAtTheirLowestHere)
{
    Add<DB::FurnitureType>([](auto& row) { row.FurnitureTypeId = 1, row.MinUnlockLevel = 3; });
    // Wallpapers of every boutique count, floor tiles only of this one.
    for (const auto& [id, boutique, level] : {std::tuple(1, 0, 6), {2, 1, 8}, {3, 2, 2}})
        Add<DB::Wallpaper>(
            [&](auto& row) { row.WallpaperId = id, row.BoutiqueId = boutique, row.UnlockLevel = level; });
    Add<DB::FloorTile>([](auto& row) { row.FloorTileId = 1, row.BoutiqueId = 0, row.UnlockLevel = 1; });
    StartPlayer();

    // A wallpaper with BoutiqueId 0 belongs to every boutique, so rows 1 and 2 count here and the
    // lower of 6 and 8 is taken; row 3 belongs to boutique 2, and its level 2 must not show. The
    // same 0 on a floor tile does not count, which leaves no tile for this boutique and gives
    // LevelCap.
    auto levels = Data->GetFurnitureTypeMinLevelRequirementDict();
    EXPECT_EQ(levels.ValueOr(1, 0), 3);
    EXPECT_EQ(levels.ValueOr(DB::FurnitureType::WallpaperId, 0), 6);
    EXPECT_EQ(levels.ValueOr(DB::FurnitureType::FloorTileId, 0), UserDataService::LevelCap);
}

TEST_F(Economy, ABrandListsItsItemsThenItsMagazinesThenItsBeautyOnce)
{
    for (const auto& [id, brand] : {std::pair(1, 4), {2, 5}})
        Add<DB::Item>([&](auto& row) { row.ItemId = id, row.BrandId = brand; });
    for (const auto& [id, group] : {std::pair(2, 1), {60, 4}, {65, 4}})
        Add<DB::Category>([&](auto& row) { row.CategoryId = id, row.UITabGroup = group; });
    // Product 5 is both an item of the brand and a beauty product of it, and is listed twice.
    for (const auto& [id, item, category, brand] :
         {std::tuple(1, 1, 2, 0), {2, 2, 2, 4}, {3, 0, 70, 4}, {4, 0, 60, 4}, {5, 1, 65, 4}, {6, 0, 60, 5}})
        Add<DB::Product>(
            [&](auto& row) { row.ProductId = id, row.ItemId = item, row.CategoryId = category, row.BrandId = brand; });
    // For brand 4, products 1 and 5 come first through their item, then 3, then 4 and 5 through
    // categories of tab group 4. Product 2 names brand 4 itself, but its item is of brand 5 and
    // its category is of another group, so it is listed under 5 only.
    StartPlayer();
    const auto ids = [&](int brand) { return Mapped(Data->GetProductListByBrand(brand), &DB::Product::ProductId); };
    EXPECT_EQ(ids(4), (std::vector{1, 5, 3, 4, 5}));
    // Compares addresses, not contents: a second call must hand out the list already built, not an
    // equal copy.
    EXPECT_EQ(&Data->GetProductListByBrand(4), &Data->GetProductListByBrand(4));
    EXPECT_EQ(ids(5), (std::vector{2, 6}));
}

TEST_F(Economy, ABoutiqueExpandsLevelByLevelUpToItsLastRow)
{
    // Listed out of order: the levels count, not the rows.
    for (const auto& [id, level] : {std::pair(1, 3), {2, 1}, {3, 2}})
        Add<DB::ExpandBoutique>([&](auto& row) {
            // The levels to unlock them are 2, 4 and 6, so a player at level 5 has the second
            // expansion open but not the third.
            row.ExpandBoutiqueId = id, row.BoutiqueId = 1, row.BoutiqueLevel = level, row.UnlockLevel = level * 2;
        });
    Add<DB::CountryBundleLevel>([](auto& row) { row.CountryCode = "FR", row.BundleLevelAhead = 4; });
    StartPlayer();
    // Lets a missing row be compared as level 0, which none of the rows has.
    const auto levelOf = [](const Ptr<DB::ExpandBoutique>& row) { return row ? row->BoutiqueLevel : 0; };

    EXPECT_EQ(Mapped(Data->GetExpandBoutiqueByBoutiqueId(1), levelOf), (std::vector{1, 2, 3}));
    EXPECT_EQ(levelOf(Data->GetMaxLevelBoutiqueByBoutiqueId(1)), 3);
    Data->BoutiqueLevelUp(1, 2);
    EXPECT_TRUE(Data->HasNextExpandBoutiqueLevel(1));
    EXPECT_EQ(levelOf(Data->GetNextLevelBoutiqueByBoutiqueId(1)), 3);
    Data->BoutiqueLevelUp(1, 3);
    EXPECT_FALSE(Data->HasNextExpandBoutiqueLevel(1));
    EXPECT_FALSE(Data->GetNextLevelBoutiqueByBoutiqueId(1));

    // Boutique 2 has no expansion rows, which must read as no next level and no highest one. A
    // null row is accepted as well and counts as not unlocked, so the result of a lookup can be
    // passed on unchecked.
    EXPECT_FALSE(Data->HasNextExpandBoutiqueLevel(2));
    EXPECT_FALSE(Data->GetMaxLevelBoutiqueByBoutiqueId(2));
    EXPECT_FALSE(Data->HasExpandBoutiqueUnlocked(nullptr));
    Player()->UserLevel = 5;
    EXPECT_TRUE(Data->HasExpandBoutiqueUnlocked(Data->GetExpandBoutique(1, 2)));
    EXPECT_FALSE(Data->HasExpandBoutiqueUnlocked(Data->GetExpandBoutique(1, 3)));

    EXPECT_EQ(Data->GetCountryCodeBundleLevel("FR"), 4);
    // Country codes are matched with their case, so "fr" finds no row and gets the default of 15.
    EXPECT_EQ(Data->GetCountryCodeBundleLevel("fr"), 15);
}

TEST_F(Economy, ABoutiqueIsMadeOnceAndRisesByOneOrToTheLevelGiven)
{
    StartPlayer();
    const int capacity = Data->UserStatLogger()->TotalRackTablesCapacity;
    // The started player already owns boutique 1. Making it again must add neither a second row
    // nor its rack capacity to the statistics, which would otherwise count it twice.
    Data->CreateUserBoutique(1);
    EXPECT_EQ(Data->UserBoutiqueList().size(), 1u);
    EXPECT_EQ(Data->UserStatLogger()->TotalRackTablesCapacity, capacity);

    const auto boutique = Data->GetUserBoutiqueByBoutiqueId(1);
    // A target of 0 means one level up, so the boutique goes from 1 to 2 and then to 3. Any other
    // target is the level itself: 5 is reached at once, without stopping at 4.
    for (const auto& [to, level] : {std::pair(0, 2), {0, 3}, {5, 5}}) {
        Data->BoutiqueLevelUp(1, to);
        EXPECT_EQ(boutique->BoutiqueLevel, level);
    }
    Reopen();
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->BoutiqueLevel, 5);
}

TEST_F(Economy, VipPercentagesRoundATrueHalfAwayFromZero)
{
    SetPerk("rack_table_capacity_prices", 30);
    SetPerk("sold_bonus", 18);
    StartPlayer();
    // Both helpers take the VIP level as an argument, so the percentage comes from that level's
    // row, where SetPerk put it.
    const int level = Data->CurrentVipLevel();
    // 30% off 45 is 31.5 and 18% on 75 is 88.5: halves that a binary factor of 0.7 or 1.18 would miss.
    for (const auto& [price, charged] : {std::pair(45, 32), {500, 350}, {1, 1}, {0, 0}})
        EXPECT_EQ(Data->getVipUpgradeCapacityCost(level, price), charged) << price;
    // 1175 with 18% more is 1386.5, another true half, and becomes 1387; 10 gives 11.8 and becomes
    // 12.
    for (const auto& [amount, paid] : {std::pair(75, 89), {1175, 1387}, {10, 12}})
        EXPECT_EQ(Data->soldBonus(level, amount), paid) << amount;
}

TEST_F(Economy, UnlockPricesFollowTheKindAndTheLevelGap)
{
    SetPerk("look_item_prices", 10);
    // Sets the gap that the unlock prices depend on: the product opens at 12 and the pose at 8,
    // both above the player, while the look opens at the player's own level.
    Player()->UserLevel = 5;
    const auto product =
        Add<DB::Product>([](auto& row) { row.UnlockLevel = 12, row.GemDesignCost = 10, row.ItemId = 1; });
    const auto look = Add<DB::YouCustomization>([](auto& row) { row.UnlockLevel = 5, row.CoinCost = 55; });
    const auto pose = Add<DB::Pose>([](auto& row) { row.UnlockLevel = 8, row.GemCost = 2; });

    EXPECT_EQ(Data->GetUnlockItemCost(product), (Price{49, true}));
    // Half of the 49 gems is 24.5, which rounds up to 25.
    product->DiscountVideo = 0.5f;
    EXPECT_EQ(Data->GetUnlockItemCost(product), (Price{25, true}));
    // A cut so small that rounding up would undo it still takes a gem off.
    product->DiscountVideo = 0.99f;
    // 49 × 0.99 is 48.51 and would round up to 49 again, so the price goes down to 48.
    EXPECT_EQ(Data->GetUnlockItemCost(product), (Price{48, true}));
    // There is no level gap to pay for, so the price stays in coins and only the perk applies: 55
    // less 10% is 49.5, rounded to 50.
    EXPECT_EQ(Data->GetUnlockItemCost(look), (Price{50, false}));
    EXPECT_EQ(Data->GetUnlockItemCost(pose), (Price{27, true}));
    // A missing item still gets a price, 999 gems, and not an error.
    EXPECT_EQ(Data->GetUnlockItemCost(nullptr), (Price{999, true}));
    // A video's cut rounds up, and down where up would keep the price: 1 at 0.7 is free.
    for (const auto& [price, factor, cut] :
         {std::tuple(3, 0.9, 2), {10, 0.9, 9}, {10, 0.7, 7}, {15, 0.7, 11}, {3, 0.7, 2}, {1, 0.7, 0}})
        EXPECT_EQ(Data->getDesignCost(0, price, factor), cut) << price << " at " << factor;

    EXPECT_TRUE(Data->IsLocked(*product));
    Data->DesignProduct(product);
    EXPECT_FALSE(Data->IsLocked(*product));
    // An unlock without a kind is refused by the return value, not by an exception.
    EXPECT_FALSE(Data->AddUserUnlockItem(UnlockTypeEnum::NotSpecified, 1));
}

TEST_F(Economy, ADealGivesItsFurnitureEveryTimeAndIsGrantedWholeOrNotAtAll)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 1, row.Sku = "deal", row.CoinGain = 500; });
    AddContent("deal", 1, "item", 5);
    AddContent("deal", 1, "furniture", 9, 3);
    // The same deal bought by its SKU and then by its id. The item can be unlocked only once, but
    // coins, pieces and the bought count grow with both purchases.
    Data->UnlockSpecialDealContents("deal");
    Data->UnlockSpecialDealContents(1);
    // SQLite's raise(fail) stops the statement but leaves the transaction and its earlier changes
    // in place. So the third purchase's coins and count are gone only if the service rolls the
    // whole commit back.
    Database->Connection()->Execute(
        "create trigger fail before update on user_furniture_inventory begin select raise(fail, 'no'); end");
    EXPECT_THROW(Data->UnlockSpecialDealContents(1), SQLite::SQLiteException);
    // Gives the repair something to do. It must bring the item back without adding furniture
    // again, as that piece is still unlocked.
    Data->RemoveUserUnlockedItem(UnlockTypeEnum::Item, 5);

    Reopen();
    Data->CheckAndUnlockSpecialDealItems();
    // Two whole purchases, 2 × 500 coins and 2 × 3 pieces; the failed third one leaves nothing
    // behind.
    EXPECT_EQ(Player()->UserCoin, 1000);
    EXPECT_EQ(Data->GetUserSpecialDeal(1)->BoughtQty, 2);
    EXPECT_EQ(Data->GetUserFurnitureInventory(9)->Quantity, 6);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 5));
}

// The repair of a bought deal unlocks a piece and adds its pieces in one commit: after a failed one, the next repair
// still finds it locked and gives all of them.
TEST_F(Economy, TheRepairOfADealGivesAPieceWithItsUnlockOrNotAtAll)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 1, row.Sku = "deal"; });
    AddContent("deal", 1, "furniture", 9, 3);
    // Makes a deal that counts as bought while nothing of it was given, by saving the record alone
    // and never calling UnlockSpecialDealContents.
    const auto record = Data->GetUserSpecialDeal(1);
    record->BoughtQty = 1;
    record->Save();
    // Fires on updates only, so the test relies on the grant making the inventory row first and
    // then raising its quantity with an update. A grant that inserted all 3 pieces at once would
    // pass the trigger by, and the expected error would not come.
    Database->Connection()->Execute(
        "create trigger fail before update on user_furniture_inventory begin select raise(fail, 'no'); end");
    EXPECT_THROW(Data->CheckAndUnlockSpecialDealItems(), SQLite::SQLiteException);
    // Asked before Reopen, so it is memory that must have let go of the unlock. If it stayed, the
    // next repair would take the piece as given and add none.
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Furniture, 9));
    Database->Connection()->Execute("drop trigger fail");

    Reopen();
    Data->CheckAndUnlockSpecialDealItems();
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Furniture, 9));
    EXPECT_EQ(Data->GetUserFurnitureInventory(9)->Quantity, 3);
}

// A deal that comes back keeps the player's record of a later run under the run's id; the repair still finds the
// deal's contents by it.
TEST_F(Economy, TheRepairOfADealBoughtInALaterRunGivesTheDealsContents)
{
    Add<DB::Furniture>([](auto& row) { row.FurnitureId = 9; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 4, row.Sku = "again"; });
    AddContent("deal", 4, "item", 5);
    AddContent("deal", 4, "furniture", 9, 2);
    const auto record = New<DB::UserSpecialDeal>();
    // The record is stored under an id made from deal 4 and run 3, while the contents name deal 4.
    // The repair has to get from the one to the other, or it would find nothing to give.
    record->SpecialDealId = *RunId(4, 3);
    record->BoughtQty = 1;
    record->Create();

    Reopen();
    Data->CheckAndUnlockSpecialDealItems();
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 5));
    EXPECT_EQ(Data->GetUserFurnitureInventory(9)->Quantity, 2);
}

TEST_F(Economy, ADealWithoutContentsPaysItsCurrenciesButIsNoSale)
{
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 2, row.Sku = "empty", row.CoinGain = 70; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 3, row.Sku = "full"; });
    AddContent("deal", 3, "item", 5);
    // Analytics is started and given a few frames before the listener subscribes, so that events
    // of the start are not among those heard.
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const auto listening =
        Analytics::Reported().Subscribe([&](const Analytics::Event& event) { heard.push_back(event.Name); });
    const int coins = Player()->UserCoin;

    Data->UnlockSpecialDealContents("empty");
    Data->UnlockSpecialDealContents("full");
    RunFrames(3);
    // The empty deal pays its coins and is counted as bought; only the report of a sale depends on
    // contents. The second deal shows that the listener does hear such reports, without which the
    // missing one would prove nothing.
    EXPECT_EQ(Player()->UserCoin, coins + 70);
    EXPECT_EQ(Data->GetUserSpecialDeal(2)->BoughtQty, 1);
    EXPECT_FALSE(Contains(heard, std::string("PurchaseSuccess_SpecialDeal_2")));
    EXPECT_TRUE(Contains(heard, std::string("PurchaseSuccess_SpecialDeal_3")));
}

TEST_F(Economy, RewardDealsComeInTheirOrder)
{
    // The order is the negated id, so 8 comes first at -8 and 3 last at -3. Neither the order of
    // the ids nor that of insertion would give this result.
    for (const int id : {8, 3, 5})
        Add<DB::RewardDealSet>([&](auto& row) { row.RewardDealSetId = id, row.RewardDealSetOrder = -id; });
    std::vector<int> collected;
    // Ends when no set is left to collect. Reopen in each turn makes the next pick depend on the
    // saved list: a set not stored as collected would be offered again, and the loop would not
    // end.
    while (const auto deal = Data->GetNextRewardDeal()) {
        collected.push_back(deal->RewardDealSetId);
        Data->UnlockRewardDealContents(deal);
        Reopen();
    }
    EXPECT_EQ(collected, (std::vector{8, 5, 3}));
}

// A set's contents and its place among the collected sets are one commit, kept in the save.
TEST_F(Economy, ARewardSetIsCollectedWithItsContentsOrNotAtAll)
{
    Add<DB::RewardDealSet>([](auto& row) { row.RewardDealSetId = 3, row.RewardDealSetOrder = 1; });
    Add<DB::RewardDealSet>([](auto& row) { row.RewardDealSetId = 5, row.RewardDealSetOrder = 2; });
    Add<DB::RewardDealSetContent>([](auto& row) {
        row.RewardDealSetContentId = 1, row.RewardDealSetId = 3, row.ContentTypeName = "item", row.ContentId = 5;
    });
    // The set's only content is an item, whose unlock is an insert into this table, so the failure
    // comes while the contents are being given.
    Database->Connection()->Execute(
        "create trigger fail before insert on user_unlock_item begin select raise(fail, 'no'); end");
    EXPECT_THROW(Data->UnlockRewardDealContents(Data->GetNextRewardDeal()), SQLite::SQLiteException);
    EXPECT_TRUE(Data->UserRewardDealList().empty());
    // The set must still be on offer after the failure, or its contents would be lost to the
    // player.
    EXPECT_EQ(Data->GetNextRewardDeal()->RewardDealSetId, 3);
    Database->Connection()->Execute("drop trigger fail");

    Data->UnlockRewardDealContents(Data->GetNextRewardDeal());
    Reopen();
    // Takes away the list's key in the preferences, so that the 3 read below can only come from
    // the save.
    UserConfigService::Instance()->DeleteKey("user_reward_deal_list");
    EXPECT_EQ(Data->UserRewardDealList(), std::vector{3}) << "kept in the save";
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 5));
    EXPECT_EQ(Data->GetNextRewardDeal()->RewardDealSetId, 5);
}

// The daily calendar's cycle comes back every cycle after its first run: a dress of a day of the cycle is the dress of
// that day's place in every later run, with that run's date; on other days, and for a day outside the cycle, it is
// its own date. A day with a dress of its own date outside the cycle shows that one only.
TEST_F(Economy, ADressOfTheDailyCycleComesBackOnItsDayOfEveryRun)
{
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "DailyLimitedCycleStart", row.Value = "2026-12-28"; });
    // 364 days are 52 whole weeks, so a dress falls on the same weekday in every run. The first
    // run goes from 28 December 2026 to 26 December 2027.
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "DailyLimitedCycleDays", row.Value = "364"; });
    Add<DB::Product>(
        [](auto& row) { row.ProductId = 1, row.ItemId = 1, row.DailyLimitedDate = DateTime(2026, 12, 28); });
    Add<DB::Product>(
        [](auto& row) { row.ProductId = 2, row.ItemId = 2, row.DailyLimitedDate = DateTime(2027, 3, 14); });
    Add<DB::Product>(
        [](auto& row) { row.ProductId = 3, row.ItemId = 3, row.DailyLimitedDate = DateTime(2030, 5, 17); });
    // Its place in the cycle is that of 17 May 2030, which has a dress of its own date.
    Add<DB::Product>(
        [](auto& row) { row.ProductId = 4, row.ItemId = 4, row.DailyLimitedDate = DateTime(2027, 5, 21); });
    const struct {
        // The hours are there to show that only the date counts: 23:00 on 9 December 2041 is still
        // the dress's day, 01:00 on the next day is not.
        DateTime Day;
        int Product;
        bool Today;
        DateTime Shown;
    } cases[] = {
        {DateTime(2026, 12, 28, 9), 1, true, DateTime(2026, 12, 28)},
        {DateTime(2027, 12, 27, 9), 1, true, DateTime(2027, 12, 27)},
        {DateTime(2041, 12, 9, 23), 1, true, DateTime(2041, 12, 9)},
        {DateTime(2041, 12, 10, 1), 1, false, DateTime(2026, 12, 28)},
        {DateTime(2027, 3, 14, 9), 2, true, DateTime(2027, 3, 14)},
        {DateTime(2029, 3, 11, 9), 2, true, DateTime(2029, 3, 11)},
        {DateTime(2029, 3, 12, 9), 2, false, DateTime(2027, 3, 14)},
        {DateTime(2027, 3, 13, 9), 2, false, DateTime(2027, 3, 14)},
        {DateTime(2030, 5, 17, 9), 3, true, DateTime(2030, 5, 17)},
        {DateTime(2030, 5, 17, 9), 4, false, DateTime(2030, 5, 17)},
        {DateTime(2031, 5, 16, 9), 3, false, DateTime(2030, 5, 17)},
    };
    // 9 December 2041 is 5460 days, or 15 × 364, after the start, and 11 March 2029 is 728, or 2 ×
    // 364, after product 2's date. Product 3's date lies outside the first run, so it does not
    // come back 364 days later, on 16 May 2031.
    for (const auto& c : cases) {
        // The day moves on without a Reopen, so the answers have to follow the current date and
        // must not be kept from an earlier case.
        Vessa::GameTime::SetStartGameServerTime(c.Day);
        const auto product = Data->GetProduct(c.Product);
        EXPECT_EQ(Data->IsDailyItemForToday(*product), c.Today) << c.Day.ToString() << " " << c.Product;
        EXPECT_EQ(Data->IsOutDatedDailyTItem(*product), !c.Today) << c.Day.ToString() << " " << c.Product;
        // Product 4 on 17 May 2030 shows that the two questions differ. That day is 1092 days, or
        // 3 × 364, after its own date, so it is the date shown, yet the dress is not today's
        // because product 3 holds the day.
        EXPECT_EQ(Data->DailyDateOf(*product), c.Shown) << c.Day.ToString() << " " << c.Product;
    }
}

TEST_F(Economy, DailySpecialsStayTheSameAllDay)
{
    const DateTime evening(2025, 6, 1, 18);
    for (int id = 1; id <= 10; ++id)
        Add<DB::Product>([&](auto& row) {
            // Products 9 and 10 open above the player's level and must not be drawn, which leaves
            // eight products for the five places.
            row.ProductId = id, row.ItemId = id, row.DesignCost = 100, row.UnlockLevel = id > 8 ? 2 : 1;
        });
    // A dress with a date of its own is sold on that day by the calendar, so it must not turn up
    // among the specials as well.
    Add<DB::Product>([&](auto& row) { row.ProductId = 11, row.ItemId = 11, row.DailyLimitedDate = evening.Date(); });
    EXPECT_FALSE(Data->IsDailySpecialItemAvailable());

    Vessa::GameTime::SetStartGameServerTime(evening);
    const auto ids = Data->DailySpecialItems().Keys();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_FALSE(Contains(ids, 9) || Contains(ids, 10));
    EXPECT_FALSE(Data->IsDailyOnSaleItem(*Data->GetProduct(11)));
    // From 18:00 to midnight, when the day's specials end.
    EXPECT_EQ(Data->DailySpecialTimeRemaining(), TimeSpan::FromHours(6));
    // The discount is drawn, so the test checks its bounds: for a price of 100, from 30 to 90 in
    // steps of 5.
    const int cost = Data->GetDailySpecialCost(*Data->GetProduct(ids.front()), 100);
    EXPECT_TRUE(cost >= 30 && cost <= 90 && cost % 5 == 0) << cost;

    // Buying one of the specials must not change the day's draw. After Reopen the same ids come in
    // the same order and the bought one keeps its price, although nothing in memory is left to
    // remember them.
    Data->DesignProduct(Data->GetProduct(ids.front()));
    Reopen();
    EXPECT_EQ(Data->DailySpecialItems().Keys(), ids);
    EXPECT_EQ(Data->GetDailySpecialCost(*Data->GetProduct(ids.front()), 100), cost);
}

TEST_F(Economy, TicketsAndPicksComeByTheCalendar)
{
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxPickPerPeriodBase", row.Value = "3"; });
    Add<DB::GeneralConfig>([](auto& row) { row.Key = "MysteryBoxExtraForWeekend", row.Value = "2"; });
    // A Wednesday, which gives the base of 3 alone; the Saturday after it adds the weekend's 2.
    Vessa::GameTime::SetStartGameServerTime(DateTime(2025, 6, 4));
    EXPECT_EQ(Data->MaxMysteryPick(), 3);
    Vessa::GameTime::SetStartGameServerTime(DateTime(2025, 6, 7));
    EXPECT_EQ(Data->MaxMysteryPick(), 5);
    // Both numbers were read once, so a later change of the game data leaves them.
    for (const auto& row : Data->GeneralConfigList())
        row->Value = "7";
    EXPECT_EQ(Data->MaxMysteryPick(), 5);

    // Counted from Saturday's midnight: 47 hours later it is Sunday, 23:00, and there is no second
    // ticket; 74 hours after that it is Thursday, 01:00, and one is given again.
    EXPECT_EQ(Data->GetTicketFromCleanup(), 1);
    Clock::Advance(TimeSpan::FromHours(47));
    EXPECT_EQ(Data->GetTicketFromCleanup(), 0);
    Clock::Advance(TimeSpan::FromHours(74));
    EXPECT_EQ(Data->GetTicketFromCleanup(), 1);
}

TEST_F(EconomyThreads, TheMysteryCheckMovesToTheMainThread)
{
    Vessa::GameTime::SetStartGameServerTime(DateTime(2025, 6, 4));
    bool answeredOnMainThread = false;
    // The join waits only for the call to return. The answer comes during RunFrames, so the flag
    // is written and read on the main thread; an answer given on the worker would leave it false.
    std::jthread([&] {
        Data->CheckAndUpdateNextGachaDate([&](DateTime) { answeredOnMainThread = MainThread::IsCurrent(); });
    }).join();
    RunFrames();
    EXPECT_TRUE(answeredOnMainThread);
}

TEST_F(Economy, TheTickKeepsTheTimeAndCountsBoostersDown)
{
    Data->SetGameTime(500);
    Data->SaveGameTime();
    // Setting the time and saving is not enough to store it: the row still holds 0 here, and takes
    // the time only with the save that follows the ticks.
    EXPECT_EQ(Data->GetUserData()->GameTime, 0);

    // Times given one after another add up, so 650 seconds are left.
    Data->AddTipsBoosterTime(50);
    Data->AddTipsBoosterTime(600);
    int notices = 0;
    const auto watch = Data->TipsBoosterRemainTime.Watch([&] { ++notices; });
    // The rest is told in whole seconds: 649.9 and 649.8 both read 649, and 648.9 reads 648. So
    // three ticks make two notices, and watchers are not woken on every frame.
    for (const float time : {500.1f, 500.2f, 501.1f})
        Data->GameTick(time);
    EXPECT_EQ(Data->TipsBoosterRemainTime, 648);
    EXPECT_EQ(notices, 2);
    // The jump is longer than the time left, and the rest stops at 0 without going below it.
    Data->GameTick(2000);
    Data->SaveGameTime();
    EXPECT_EQ(Data->TipsBoosterRemainTime, 0);
    EXPECT_EQ(Data->GetUserData()->GameTime, 2000);
}

// The boosters' times run out with the sales they speed up, so they are kept in the save: a time that an older game
// kept in the preferences is taken over once, and a commit that fails takes a change of them back.
TEST_F(Economy, BoosterTimesAreKeptInTheSaveAndGoBackWithAFailedCommit)
{
    auto* preferences = UserConfigService::Instance();
    preferences->SetFloat(UserConfigKey::SoldOutBoosterTime, 900);
    preferences->SetFloat(UserConfigKey::UnuseSoldOutBoosterTime, 300);
    // The first change takes over the old 900 and 300, adds 100 to each and removes both keys. A
    // key left behind could be taken over a second time.
    Data->AddSoldOutBoosterTime(100);
    EXPECT_EQ(Data->SoldOutBoosterTime(), 1000);
    EXPECT_EQ(Data->UnuseSoldOutBoosterTime(), 400);
    EXPECT_FALSE(preferences->HasKey(UserConfigKey::SoldOutBoosterTime));
    EXPECT_FALSE(preferences->HasKey(UserConfigKey::UnuseSoldOutBoosterTime));

    // Only an update that changes the coins is refused, so other writes to the player's row go
    // through. In the commit below the boosters are changed before the coins, so there is
    // something to take back when EarnCoin fails.
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->Atomically([&] {
        Data->AddSoldOutBoosterTime(50);
        Data->EarnCoin(5, TransactionPlace::CHEAT);
    }),
                 SQLite::SQLiteException);
    EXPECT_EQ(Data->SoldOutBoosterTime(), 1000);
    EXPECT_EQ(Data->UnuseSoldOutBoosterTime(), 400);
    Data->Connection()->Execute("drop trigger full");

    Reopen();
    EXPECT_EQ(Data->SoldOutBoosterTime(), 1000);
    EXPECT_EQ(Data->UnuseSoldOutBoosterTime(), 400);
}

// A rollback takes an inserted row out of the file; the player's lists let go of it too, so that what the game holds
// is what the save holds, and the next try inserts it once.
TEST_F(Economy, RowsInsertedByAFailedCommitLeaveThePlayersListsToo)
{
    // Counts in the file with SQL, past the player's lists, so that the file and memory are
    // checked apart.
    const auto stored = [&] {
        return Data->Connection()->ExecuteScalar<int>("select count(*) from user_unlock_item where unlock_id = 4242");
    };
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->Atomically([&] {
        Data->AddUserUnlockItem(UnlockTypeEnum::Item, 4242);
        Data->EarnCoin(5, TransactionPlace::CHEAT);
    }),
                 SQLite::SQLiteException);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 4242));
    EXPECT_EQ(stored(), 0);
    Data->Connection()->Execute("drop trigger full");

    // The same calls with the trigger gone. Had the list kept the row of the failed try, the item
    // would count as unlocked already and might never reach the file.
    Data->Atomically([&] {
        Data->AddUserUnlockItem(UnlockTypeEnum::Item, 4242);
        Data->EarnCoin(5, TransactionPlace::CHEAT);
    });
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 4242));
    EXPECT_EQ(stored(), 1);
}

// An error of another kind than a failed write, thrown inside a commit, rolls the file back as well: memory goes back
// with it, once, and the caller gets that error as it was thrown.
TEST_F(Economy, AnyErrorThatRollsACommitBackTakesMemoryBackToo)
{
    // The object is held across the failure, because the old coins must come back in this very
    // row, which others may be watching.
    const auto player = Data->UserData();
    const int coins = player->UserCoin;
    int takenBack = 0;
    const auto heard = Data->TakenBack.Subscribe([&] { ++takenBack; });
    EXPECT_THROW(Data->Atomically([&] {
        Data->AddUserUnlockItem(UnlockTypeEnum::Item, 4243);
        Data->EarnCoin(5, TransactionPlace::CHEAT);
        // Thrown after both changes were made and by the game's code, not by SQLite, so no failed
        // statement announces the rollback.
        throw std::out_of_range("no such piece");
    }),
                 std::out_of_range);
    EXPECT_EQ(player->UserCoin, coins);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 4243));
    EXPECT_EQ(takenBack, 1);

    Reopen();
    EXPECT_EQ(Data->UserData()->UserCoin, coins);
    EXPECT_FALSE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 4243));
}

// A listener that fails when told of a column read back after a failed commit (a view gone, say) stops neither the
// rest of its row, read and told, nor the rows after it from being read back, nor the take-back in play; the caller
// gets the failed commit's error.
TEST_F(Economy, AListenerThatFailsOnAColumnReadBackStopsNothingOfTheTakeBack)
{
    Add<DB::UserSlot>([](auto& slot) { slot.SlotId = 1, slot.ReceiveTime = 40; });
    StartPlayer();
    const auto player = Data->UserData();
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(slot);
    const int coins = player->UserCoin;
    const int gems = player->UserGem;
    int takenBack = 0;
    const auto heard = Data->TakenBack.Subscribe([&] { ++takenBack; });
    // The coins come first in the row, the gems after them: a counter of gems hears them go back all the same.
    int gemsShown = gems;
    // Throws only when the coins are told at their old value, which happens as they are read back;
    // a notice of the 5 coins more passes by.
    const auto failing = player->PropertyChanged.Subscribe([&](const PropertyChange& change) {
        if (change.Name == "UserCoin" && player->UserCoin == coins)
            throw std::runtime_error("the counter's view is gone");
        if (change.Name == "UserGem")
            gemsShown = player->UserGem;
    });
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->Atomically([&] {
        // Leaves the coins alone, so the trigger lets this save through. The commit then has a
        // written player row and a written slot row to take back when the coins fail.
        player->UserGem += 3;
        player->Save();
        slot->ReceiveTime = 99;
        slot->Save();
        Data->EarnCoin(5, TransactionPlace::CHEAT);
    }),
                 SQLite::SQLiteException);
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(player->UserGem, gems);
    // The counter followed the gems up by 3 inside the commit, so it can be right here only if it
    // heard them go back.
    EXPECT_EQ(gemsShown, gems) << "the gems read back after the column whose listener failed are told";
    EXPECT_EQ(player->UserCoin, coins);
    EXPECT_EQ(slot->ReceiveTime.Get(), 40.0f);
    EXPECT_EQ(takenBack, 1);
}

// A listener told of a row read back after a failed commit may write another row in a commit of its own: that row is
// kept as written, and the rows still to be read back are read back all the same.
TEST_F(Economy, AListenerThatWritesWhileRowsAreReadBackKeepsItsWriteAndTheRestIsReadBack)
{
    for (const int id : {1, 2})
        Add<DB::UserSlot>([&](auto& slot) { slot.SlotId = id, slot.ReceiveTime = 40; });
    StartPlayer();
    const auto player = Data->UserData();
    const auto first = Data->GetUserSlot(1);
    const auto second = Data->GetUserSlot(2);
    ASSERT_TRUE(first && second);
    const int gems = player->UserGem;
    // The gems equal their old value only while they are read back, so the notice of the 3 more
    // does not set this off. The trigger guards user_data alone, so the listener's own write to
    // user_slot can be committed.
    const auto writing = player->PropertyChanged.Subscribe([&](const PropertyChange& change) {
        if (change.Name == "UserGem" && player->UserGem == gems) {
            second->ReceiveTime = 7;
            second->Save();
        }
    });
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_coin <> old.user_coin "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Data->Atomically([&] {
        player->UserGem += 3;
        player->Save();
        // The first slot is part of the failed commit and the second is not, so the one must
        // return to 40 while the other keeps its 7.
        first->ReceiveTime = 99;
        first->Save();
        Data->EarnCoin(5, TransactionPlace::CHEAT);
    }),
                 SQLite::SQLiteException);
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(player->UserGem, gems);
    EXPECT_EQ(first->ReceiveTime.Get(), 40.0f);
    EXPECT_EQ(second->ReceiveTime.Get(), 7.0f);
    // Asks the file itself, since a 7 in memory alone would be lost with the next start.
    EXPECT_EQ(Data->Connection()->Query("select receive_time from user_slot where slot_id = 2")[0][0].AsDouble(), 7.0);
}

TEST_F(Economy, AdOfferTypesKeepRunningSumsOfTheirWeightsInTableOrder)
{
    for (const auto& [type, rate] : {std::pair{2, 10}, {4, 30}, {7, 60}})
        Add<DB::AdsOfferType>([&](auto& row) { row.Type = type, row.RandomRate = rate; });
    // Each type maps to the sum of the weights up to and including its own: 10, then 10 + 30 = 40,
    // then 40 + 60 = 100. The last sum is the total weight, and the order of the types must hold
    // for the sums to make sense.
    const auto& sums = Data->AdOfferTypeRandomRateDict();
    EXPECT_EQ((std::vector<std::pair<int, int>>(sums.begin(), sums.end())),
              (std::vector<std::pair<int, int>>{{2, 10}, {4, 40}, {7, 100}}));
}

TEST_F(Economy, AdOffersAreDrawnByWeight)
{
    // Has no weight and no content, so it must not be drawn; if it were, the set below would hold
    // another text or the draw would fail.
    Add<DB::AdsOfferType>([](auto& row) { row.Type = 1; });
    Add<DB::AdsOfferType>([](auto& row) { row.Type = 2, row.RandomRate = 1, row.Description = "{0} gems, {0}!"; });
    Add<DB::AdsOfferContent>([](auto& row) { row.Type = 2, row.RandomRate = 1, row.RewardMin = 5, row.RewardMax = 6; });
    const auto offers = New<Korrin::Services::AdsOfferService>();
    std::set<std::string> seen;
    // Both ends of the reward's range can be drawn. If 5 and 6 are equally likely, 50 draws miss
    // one of them with a chance of 2 in 2 to the 50th, so luck does not decide the test.
    for (int draw = 0; draw < 50; ++draw) {
        ASSERT_TRUE(DrawNextAdsOffer(*Data, *offers));
        seen.insert(offers->Description);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"5 gems, 5!", "6 gems, 6!"}));
}
