/*
 * Drives the furniture service over a real save: loading, sales, buying and placing, counts,
 * clean-ups, capacity and the income charts. A test puts rows into the database, calls Start, and
 * then Load when it needs the pieces in play. Row(id) is the piece's record in the user data and
 * Loaded(id) the piece in play, and several tests check that the two agree. Reopen followed by
 * Start acts as a relaunch and shows what was really stored. The statistics and the rewarded video
 * are shared by the whole process, so a test that plugs its own recorder or player into them takes
 * it out again at its end.
 */
#include "WorldTest.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/FurnitureColor.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/user/UserData.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserMannequinWornItem.h"
#include "device/Analytics.h"
#include "device/RewardedVideo.h"
#include "features/quests/EventController.h"
#include "features/store/AdsManager.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/GooglePlayGameServices.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "support/game/Commits.h"
#include "world/QoxaDisplayFurniture.h"
#include "world/furniture/FurnitureViewModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Vessa::Diagnostics;
using FurnitureServiceTest = WorldTest;

/// The transactions that the statistics send, as "type subtype subsubtype amount asset_id asset_name qty location".
class TransactionRecorder : public Object, public IStatisticsCollectable {
public:
    // The other hooks stay empty so that Lines holds transactions alone, and a test may check how
    // many there are as well as what they say.
    void LogIAP(const std::string&, IapState, IapType, const EventParameters&, const std::string&) override {}
    void LogApplicationLaunched(const EventParameters&, LaunchCallback) override {}
    void LogSession() override {}
    void LogLevelUp(int, const EventParameters&) override {}
    void LogEvent(const std::string& eventName, const EventParameters& p) override
    {
        // Other events need not carry the keys that are read below.
        if (eventName != "transaction")
            return;
        const std::string type = p.at("type").ToString();
        // The amount has no fixed key: it is stored under the name of the type itself. For a
        // "coins_out" event the fourth field is read from the parameter "coins_out".
        Lines.push_back(fmt::format("{} {} {} {} {} {} {} {}", type, p.at("subtype").ToString(),
                                    p.at("subsubtype").ToString(), p.at(type).ToString(), p.at("asset_id").ToString(),
                                    p.at("asset_name").ToString(), p.at("qty").ToString(),
                                    p.at("location").ToString()));
    }

    std::vector<std::string> Lines;
};

TEST_F(FurnitureServiceTest, WhatStandsAloneLoadsFirstAndWhatStandsOnItAfter)
{
    AddPiece(1, 1);
    AddPiece(2, 1);
    // The fifth argument stands piece 3 on piece 2, so piece 2 has to be in the list before it.
    AddPiece(3, 1, 0, 0, 2);
    AddPiece(4, 15);
    Start();
    Load();
    std::vector<int> order;
    for (const auto& piece : Service->FurnitureList)
        order.push_back(piece->UserFurnitureId());
    // Pieces 4, 2 and 1 stand alone and come first. Piece 3 is last although its id is higher than
    // those of 1 and 2.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3}));
    EXPECT_TRUE(Service->HasPlacedFurnitureType(1));
    EXPECT_FALSE(Service->HasPlacedFurnitureType(6));
}

TEST_F(FurnitureServiceTest, TheTypesByBoutiqueLeaveOutStockedPiecesAndThoseThatNeedACleanUp)
{
    // Pieces 1 and 3 share a type, which is listed once for boutique 1. Piece 4 has stock, so
    // boutique 2 lists only the type of piece 5.
    AddPiece(1, 1);
    AddPiece(2, 6);
    AddPiece(3, 1);
    AddPiece(4, 1, 500, 12, 0, 2);
    AddPiece(5, 3, 0, 0, 0, 2);
    const auto dusty = AddPiece(6, 15, 0, 0, 0, 3);
    // The clean-up time goes into the database before Start, so the service meets the piece
    // already dirty when it reads the save.
    dusty->NextCleanUpTime = 120;
    Database->Connection()->Update(*dusty);
    AddPiece(7, 6, 500, 12, 0, 4);
    Start();
    // Boutique 3 has only the dirty piece and keeps an empty list, while boutique 4, with only a
    // stocked one, has no entry at all.
    const std::map<int, std::vector<int>> expected{{1, {1, 6}}, {2, {3}}, {3, {}}};
    EXPECT_EQ(Service->_getFurnitureTypeInBoutiqueDict(), expected)
        << "a piece that needs a clean-up still names its boutique; one with stock does not";
}

TEST_F(FurnitureServiceTest, CoinsWithoutARegisterAddUpUntilOneIsLoadedAndAreSharedOut)
{
    AddPiece(1, 6);
    AddPiece(2, 6);
    AddPiece(3, 6, 0, 0, 0, 2);
    Start();
    // The save has registers, but none is in play before Load, so both amounts are parked: 50 + 30
    // = 80.
    Service->AddSellCoinToRegister(50);
    Service->AddSellCoinToRegister(30);
    EXPECT_EQ(Service->CoinsTobeAddedToRegister(), 80);

    Load();
    EXPECT_EQ(Service->CoinsTobeAddedToRegister(), 0);
    EXPECT_EQ(Row(1)->OfflineCoinGain + Row(2)->OfflineCoinGain, 80);
    // Eleven over two registers is 5 each with 1 left over. Register 2 ends at 80 + 5 + 1 = 86 and
    // register 1 at 5, so the division loses no coin.
    Service->AddSellCoinToRegister(11);
    // Register 2 loads first and takes the parked coins; of 11 more, the first in the list gets the rest.
    EXPECT_EQ(std::make_pair(Row(1)->OfflineCoinGain.Get(), Row(2)->OfflineCoinGain.Get()), std::make_pair(5, 86));
    EXPECT_EQ(Row(3)->OfflineCoinGain, 0) << "another boutique's register";
}

TEST_F(FurnitureServiceTest, OnlineSalesPayTheirFiguresToTheCoinAndThinOutTheStock)
{
    // A rack with 12 of product 500, a fitting room and a register: the set that a boutique needs
    // before its stock sells. Other sales tests here start from the same three pieces.
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    Load();
    // At 60 an hour, 180 seconds sell 3 of the 12. They bring 30 coins, which is 10 a piece.
    Service->OnlineRemoveAsset(180);
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 9) << "60 an hour for 3 minutes";
    EXPECT_EQ(Row(1)->Quantity, 9);
    EXPECT_EQ(Row(3)->OfflineCoinGain, 30);
    EXPECT_EQ(Service->GetTotalBoutiqueIncome(Clock::Now()), 30);

    // Thirty seconds come to half a piece, and only whole pieces are sold.
    Service->OnlineRemoveAsset(30);
    EXPECT_EQ(Row(1)->Quantity, 9) << "nothing sells in half a minute";
}

TEST_F(FurnitureServiceTest, OfflineCoinsWaitAcrossARelaunchUntilCollected)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    // Two hours at 60 an hour would sell 120 pieces, but the stock caps the sale at 12. The 120
    // below are coins, 12 pieces at 10 each.
    UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, 7200);
    const auto sales = Service->OfflineRemoveAsset();
    EXPECT_EQ(sales.TotalCoinsGained, 120);
    EXPECT_EQ(sales.TotalOfflineSeconds, 7200);
    EXPECT_EQ(Row(1)->Quantity, 0);

    // Nothing has been collected yet, so the coins must come back from the save, kept under the id
    // of their boutique.
    Reopen();
    Start();
    EXPECT_EQ(Service->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 120}}));
    Load();
    // Collecting needs the register in play, hence the Load before it. The boutique's entry stays
    // in the map with 0 instead of being erased.
    Service->CollectAllOfflineSellBoutiqueCoins();
    EXPECT_EQ(Row(3)->OfflineCoinGain, 120);
    EXPECT_EQ(Service->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 0}}));
    // The day's total is 120 and not 240: the sale and its collection count as one gain.
    EXPECT_EQ(Service->GetTodayGainInPreferences(), 120);
}

/// A game service that the player is signed in to, and that keeps the scores it is sent.
class SignedInGameService : public Object, public Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices {
public:
    void SignIn(Callback, Callback) override {}
    void SilentSignIn(Callback, Callback) override {}
    bool IsSignedIn() const override { return true; }
    void SignOut() override {}
    void ShowAchievements() override {}
    void UnlockAchievement(const std::string&, bool) override {}
    void ShowLeaderboards() override {}
    void SubmitScore(const std::string& id, std::int64_t score, const std::string&) override
    {
        // The board and the score go into one string, so a single comparison checks both, and in
        // the order they were sent.
        Scores.push_back(fmt::format("{}={}", id, score));
    }

    std::vector<std::string> Scores;
};

TEST_F(FurnitureServiceTest, EachSaleSendsTheDaysTotalSoFarToTheDailySalesLeaderboard)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    Load();
    const auto platform = New<SignedInGameService>();
    // The platform is registered under its interface before the service that uses it is made, so
    // it is found however early it is looked up.
    ServiceContainer::Register<Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices>(platform);
    Game->QoxaGooglePlayGameServices = New<Korrin::Services::QoxaGooglePlayGameServices>();
    Service->OnlineRemoveAsset(180);
    // The share 1 sells all that is left: 9 pieces at 10 coins add 90 to the first 30. The second
    // score is therefore the day's 120 and not the 90 of this sale.
    Service->QuickSellRemoveAsset(Loaded(1), 1);
    EXPECT_THAT(platform->Scores, testing::ElementsAre("QoxaGameProjectds1=30", "QoxaGameProjectds1=120"));
}

// Older saves kept the time away, the waiting coins and the parked coins in the preferences, outside the save's
// transactions. The save takes each value over, and from then on its own counts, so nothing is counted twice.
TEST_F(FurnitureServiceTest, WhatAnOlderGameKeptInThePreferencesMovesIntoTheSaveOnce)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    auto* preferences = UserConfigService::Instance();
    // These three values are what an older game leaves behind: seconds away, waiting coins by
    // boutique id, and parked coins.
    preferences->SetFloat(UserConfigKey::user_boutique_offline, 7200);
    preferences->SetHashtable("OfflineSellBoutiqueCoins", Json::Parse(R"({"1": 40})"));
    preferences->SetInt(UserConfigKey::CoinsTobeAddedToRegister, 25);

    EXPECT_EQ(Service->OfflineRemoveAsset().TotalCoinsGained, 120);
    // The 40 coins that were already waiting are joined by the 120 of this sale. The parked coins
    // below go the same way: 25 taken over and 5 added make 30.
    EXPECT_EQ(Service->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 160}}));
    Service->AddSellCoinToRegister(5);
    EXPECT_EQ(Service->CoinsTobeAddedToRegister(), 30);

    Reopen();
    Start();
    // The second launch must not take the old values over again. If it did, 200 coins would be
    // waiting and 55 parked, and two more hours would be sold.
    EXPECT_EQ(Service->OfflineRemoveAsset().TotalOfflineSeconds, 0);
    EXPECT_EQ(Service->OfflineSellBoutiqueCoins(), (std::map<int, int>{{1, 160}}));
    EXPECT_EQ(Service->CoinsTobeAddedToRegister(), 30);
}

// The income charts are kept in the save and change in the sale's own commit: a sale whose commit fails counts in no
// chart, and a day that an older game kept in the preferences is taken over.
TEST_F(FurnitureServiceTest, TheIncomeChartsChangeInTheSalesOwnCommit)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    Load();
    const DateTime today = Clock::Now();
    // The key of a day's chart is month, day and year without padding. The test has to spell it as
    // the service does, or the 7 set below would not be found.
    const std::string key = fmt::format("user_sell_earn_{}_{}_{}", today.Month(), today.Day(), today.Year());
    UserConfigService::Instance()->SetInt(key, 7);
    // The trigger refuses every new row in user_config, the table of the charts, so the sale fails
    // there while the tables for the stock and the register would still accept their writes.
    Data->Connection()->Execute("create trigger full before insert on user_config "
                                "begin select raise(abort, 'no room'); end");
    EXPECT_THROW(Service->OnlineRemoveAsset(180), SQLite::SQLiteException);
    // After the failed sale all has to stand as before, in memory too: 12 in stock instead of 9,
    // an empty register instead of 30 coins, and only the older game's 7 in the chart.
    EXPECT_EQ(Service->GetTodayGainInPreferences(), 7);
    EXPECT_EQ(Service->GetTotalBoutiqueIncome(today), 0);
    EXPECT_EQ(Row(1)->Quantity, 12);
    EXPECT_EQ(Row(3)->OfflineCoinGain, 0);
    Data->Connection()->Execute("drop trigger full");

    Service->OnlineRemoveAsset(180);
    // The 7 taken over and the 30 of this sale. The total income checked after the relaunch is 30,
    // since the 7 belong to the day's chart only.
    EXPECT_EQ(Service->GetTodayGainInPreferences(), 37);
    UserConfigService::Instance()->SetInt(key, 999);
    EXPECT_EQ(Service->GetTodayGainInPreferences(), 37) << "the save holds its own from then on";
    Reopen();
    Start();
    EXPECT_EQ(Service->GetTodayGainInPreferences(), 37);
    EXPECT_EQ(Service->GetTotalBoutiqueIncome(today), 30);
}

TEST_F(FurnitureServiceTest, AProductThatTheGameNoLongerHasPaysNothingAndLeavesNothingBehind)
{
    // The catalogue has no product 999. Piece 1 is sold out of it and takes the clean-up path,
    // while piece 2 still has 5 and takes the sales path.
    AddPiece(1, 1, 999, 0);
    AddPiece(2, 1, 999, 5);
    AddPiece(3, 3);
    AddPiece(4, 6);
    Start();
    Load();
    const auto soldOut = Loaded(1);
    ASSERT_TRUE(soldOut->HasProductCleanUp());
    const auto reward = Service->ClearFurniture(soldOut);
    EXPECT_EQ(reward.TotalCoinGain(), 0);
    EXPECT_EQ(soldOut->OnSaleProductId, 0);
    EXPECT_EQ(Row(1)->ProductId, 0);

    // The sale finds no product to sell, so it empties the piece instead of leaving stock that
    // could never go.
    Service->OnlineRemoveAsset(180);
    EXPECT_EQ(Row(2)->ProductId, 0);
    EXPECT_EQ(Loaded(2)->OnSaleProductId, 0) << "the loaded record follows its row";
    EXPECT_EQ(Loaded(2)->OnSaleQuantity, 0);
    // Selling an already emptied piece at once must be harmless: no coin reaches the register.
    Service->QuickSellRemoveAsset(Loaded(2), 1);
    EXPECT_EQ(Row(4)->OfflineCoinGain, 0);
}

TEST_F(FurnitureServiceTest, APlaceholderIsPlacedFromStockAndPutBackIntoIt)
{
    Start();
    Data->IncrementUserFurnitureInventory(1, 1);
    const auto placeholder = Service->AddPlaceHolderFurniture(1, 2.5f, 3.5f, 90);
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->CanTakeFromStock);
    // A furniture that the catalogue lacks gives a null placeholder, which a caller has to test
    // for.
    EXPECT_FALSE(Service->AddPlaceHolderFurniture(404, 0, 0, 0));
    int callsToStock = 0;
    const auto watch = placeholder->Watch("ShowEmptyCallToAction", [&] { ++callsToStock; });
    placeholder->OnSaleQuantity = 0;
    placeholder->OnSaleQuantity = 0;
    EXPECT_EQ(callsToStock, 2) << "every set of the quantity tells whether the display asks to be stocked";
    {
        // The refusal lasts as long as this object, so the braces end it before the placement is
        // tried again.
        const RefusedCommits refused(Data, {"user_furniture"});
        EXPECT_THROW(Service->PlaceFurniture(placeholder), SQLite::SQLiteException);
    }
    EXPECT_TRUE(placeholder->IsPlaceHolder()) << "not placed in play while the save has it in stock";
    EXPECT_FALSE(Contains(Data->UserFurnitureList(), placeholder->UserFurniture));
    // The same placeholder is used again: the failed attempt must leave it fit for a second one.
    Service->PlaceFurniture(placeholder);
    EXPECT_TRUE(placeholder->IsOwnedFurniture());
    const int id = placeholder->UserFurnitureId();
    ASSERT_NE(id, 0);

    Reopen();
    Start();
    EXPECT_EQ(Row(id)->PositionZ, 3.5f);
    EXPECT_EQ(Row(id)->RotationY, 90);
    Load();
    // Taking the piece back undoes the placing: its row goes, it leaves the list, and the one unit
    // that was put into stock at the start is there again.
    Service->RemoveFurniture(Loaded(id));
    EXPECT_FALSE(Row(id));
    EXPECT_EQ(Data->GetUserFurnitureInventory(1)->Quantity, 1) << "back in stock";
    EXPECT_EQ(Service->FurnitureList.Count(), 0);
}

TEST_F(FurnitureServiceTest, CountsReadEveryBoutiqueOrOneAndItsTagsAreThoseOfTheColourShown)
{
    // Only colour 5 of furniture 1 carries feature tag 9, which the filters below write as "f9".
    Add<DB::FurnitureColor>([](auto& c) { c.FurnitureColorId = 5, c.FurnitureId = 1, c.FeatureTagId1 = 9; });
    AddPiece(1, 1);
    AddPiece(2, 1);
    AddPiece(3, 3);
    AddPiece(4, 1, 0, 0, 0, 2);
    Add<DB::Boutique>([](auto& b) { b.BoutiqueId = 2; });
    Start();
    Data->CreateUserBoutique(2);
    // The colours are set on the rows in memory without a save, and the counts see them at once.
    Row(1)->FurnitureColorId = 5;
    Row(2)->FurnitureColorId = 5;
    // Pieces 1, 2 and 4 are of type 1. The second argument chooses between counting each piece and
    // counting each furniture once, and the optional third keeps to one boutique.
    EXPECT_EQ(Service->GetFurnitureCountByType(1, 0), 3);
    EXPECT_EQ(Service->GetFurnitureCountByType(1, 1), 1) << "each furniture once";
    EXPECT_EQ(Service->GetFurnitureCountByType(1, 0, 2), 1);
    // The maker is compared as it stands, so 0 finds the four pieces whose maker is 0. The count
    // by type, maker and tag further down treats 0 as no condition.
    EXPECT_EQ(Service->GetFurnitureCountByManuId(0, 0), 4) << "an exact 0";
    EXPECT_EQ(Service->GetFurnitureCountByFurnitureId(3), 1);

    // Pieces 1 and 2 in boutique 1 show colour 5. Piece 4 is the same furniture but stands in
    // boutique 2, so it does not count.
    EXPECT_EQ(Service->GetFurnitureCountByTag("f9", 0, 1), 2);
    EXPECT_EQ(Service->GetFurnitureCountByTag("f9", 1, 1), 1);
    EXPECT_EQ(Service->GetFurnitureCountByTypeAndTag(3, "f9", 0, 1), 0);
    EXPECT_EQ(Service->GetFurnitureCountByTypeAndManuAndTag(1, 0, "f9oc2", 0, 1), 2) << "0 matches every maker";
    // The filter "0" sets no condition, so all three pieces of boutique 1 count.
    EXPECT_EQ(Service->GetFurnitureCountByTag("0", 0, 1), 3);
    EXPECT_EQ(Service->GetFurnitureCountByTag("f9", 0, 7), 0) << "a boutique the player lacks";
    EXPECT_EQ(Service->GetFurnitureCountByTag("oao", 0, 1), 3) << "separators only ask for nothing";
    Row(1)->FurnitureColorId = 0;
    EXPECT_EQ(Service->GetFurnitureCountByTag("f9", 0, 1), 2) << "a row without a colour shows the first";
    Row(1)->FurnitureColorId = 5;
}

TEST_F(FurnitureServiceTest, ASaleSoldAtOnceCostsItsGemsAndASpeedUpVideoSellsItsShareOnce)
{
    AddPiece(1, 1, 500, 20);
    AddPiece(2, 1, 500, 10);
    Start();
    Load();
    Player()->UserGem = 1000;
    // Without the confirmation the command spends the gems at once, and the test need not answer a
    // dialog.
    Game->SetConfirmGemSpend(false);
    const auto now = New<FurnitureViewModel>(nullptr, Loaded(2));
    // The price is read before the sale, while the piece still has the stock that it is asked for.
    const int cost = now->QuickSellCost;
    ASSERT_GT(cost, 0);
    now->QuickSellCommand.Execute();
    EXPECT_EQ(Loaded(2)->OnSaleQuantity, 0);
    EXPECT_EQ(Player()->UserGem, 1000 - cost);
    now->QuickSellCommand.Execute();
    EXPECT_EQ(Player()->UserGem, 1000 - cost) << "a sold-out piece is not sold again for gems";
    now->Dispose();

    // A video asked for on a visit that has ended must not sell again on the next one.
    RewardedVideo::SetPlayer([](const std::function<void(bool)>& done) { done(true); });
    RewardedVideo::Initialize();
    RunFrames(1);
    const auto earlier = New<FurnitureViewModel>(nullptr, Loaded(1));
    // This request is left open on purpose: the view model is disposed before the video's event is
    // raised, so it must no longer listen by then.
    earlier->SpeedUpSellCommand.Execute();
    earlier->Dispose();
    Service->UnloadFurniture();
    Load();
    const auto later = New<FurnitureViewModel>(nullptr, Loaded(1));
    // Asking twice must not register two sales, since the event below is raised only once and has
    // to sell one share.
    later->SpeedUpSellCommand.Execute();
    later->SpeedUpSellCommand.Execute();
    // The selection does not own the piece, so it is locked to get at it.
    ASSERT_EQ(AdsManager::SelectedQoxaFurniture.Lock(), Loaded(1));
    // Twenty at sixty an hour take twenty minutes: the video sells half.
    AdsManager::SpeedUpSaleEvent.Raise(AdsManager::SelectedQoxaFurniture.Lock());
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 10);
    later->Dispose();
    // The selection and the player are static and would otherwise reach into the tests that
    // follow.
    AdsManager::SelectedQoxaFurniture = nullptr;
    RewardedVideo::SetPlayer(nullptr);
}

}

TEST_F(FurnitureServiceTest, TheCatalogueEntryOfAFurnitureIsMadeOnceWhateverDefinitionAsksAgain)
{
    AddPiece(1, 1);
    Start();
    const auto first = Service->GetOrCreateDisplayFurnitureInfoDictionary(Data->GetFurniture(1));
    // The copy has the same id but is another object with another name. The entries go by id, so
    // the first one comes back and still points at the catalogue's definition.
    const auto copy = New<DB::Furniture>();
    copy->FurnitureId = 1;
    copy->DisplayName = "Another";
    const auto again = Service->GetOrCreateDisplayFurnitureInfoDictionary(copy);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->FurnitureInfo, Data->GetFurniture(1));
}

TEST_F(FurnitureServiceTest, APieceKeepsItsTurnWithinATurnAndSavesItAsTheNearestQuarter)
{
    AddPiece(1, 1);
    AddPiece(2, 1);
    Start();
    // 450 is one full turn and 90 degrees, so the piece shows 90. The rows are saved before Load,
    // which takes the turn from them.
    Row(1)->RotationY = 450;
    Row(1)->Save();
    Row(2)->RotationY = -90;
    Row(2)->Save();
    Load();
    const auto model = New<FurnitureViewModel>(nullptr, Loaded(1));
    EXPECT_EQ(model->Rotation.Y, 90);
    const auto turnedBack = New<FurnitureViewModel>(nullptr, Loaded(2));
    EXPECT_EQ(turnedBack->Rotation.Y, -90) << "the remainder keeps the sign";
    turnedBack->Dispose();

    // A half rounds to the even quarter.
    for (const auto [shown, saved] : {std::pair{134.9f, 90}, {135.0f, 180}, {225.0f, 180}, {271.0f, 270}}) {
        // The saved turn is the shown one divided by 90, rounded and multiplied again: 134.9 gives
        // 1.499 and 90, 135 gives 1.5 and 180, 225 gives 2.5 and also 180, 271 gives 3.01 and 270.
        model->Rotation.Y = shown;
        model->SaveFurnitureLocation();
        EXPECT_EQ(Row(1)->RotationY, saved) << shown;
    }
    model->Dispose();
}

TEST_F(FurnitureServiceTest, AFurniturePaidInCoinsOrGemsIsLoggedReportedAndPaysItsXp)
{
    // Both definitions have to be in the database before Start. One costs only coins and the other
    // only gems, so each purchase takes one way of paying.
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 21, f.FurnitureTypeId = 1, f.FurnitureType = "rack", f.DisplayName = "Oak Rack";
        f.CoinCost = 40, f.XpGain = 6, f.UnlockLevel = 3, f.SizeX = f.SizeZ = 1;
    });
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 22, f.FurnitureTypeId = 15, f.FurnitureType = "podium", f.DisplayName = "Glass Podium";
        f.GemCost = 4, f.XpGain = 2, f.UnlockLevel = 12, f.SizeX = f.SizeZ = 1;
    });
    Start();
    Game->SetConfirmGemSpend(false);
    Player()->UserCoin = 1000;
    Player()->UserGem = 100;
    const auto statistics = Korrin::Services::StatisticsService::Instance();
    const auto recorder = New<TransactionRecorder>();
    // The recorder replaces the whole list of collectors, and transactions are sent only while the
    // switch on the next line is on.
    statistics->StatisticsCollectables = {recorder};
    statistics->SendTransactionStat = true;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    // These frames run before the listener subscribes, so what is reported during them does not
    // reach it.
    RunFrames(3);
    std::vector<std::string> heard;
    const auto listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        std::string line = event.Name;
        for (const auto& [name, value] : event.Details)
            line += fmt::format(" {}={}", name, value);
        heard.push_back(line);
    });
    const auto stats = Data->UserStatLogger();
    const int racks = stats->RackTablesBought, others = stats->OtherFurniBought;

    // Line leaves a gap for the price, which is known only after the purchase. The last number in
    // Line and in Xp is the unlock level of the furniture, 3 or 12, sent as the location.
    struct Case {
        int FurnitureId;
        const char* Line;
        const char* Attribution;
        const char* Xp;
    };
    for (const Case& c : {Case{21, "coins_out furni rack {} 21 Oak Rack 0 3", "Buy_Furniture_cash_rack",
                               "xp_in furni rack 6 21 Oak Rack 0 3"},
                          Case{22, "gems_out furni podium {} 22 Glass Podium 0 12", "Buy_Furniture_gem_podium",
                               "xp_in furni podium 2 22 Glass Podium 0 12"}}) {
        SCOPED_TRACE(c.FurnitureId);
        recorder->Lines.clear();
        heard.clear();
        const int coins = Player()->UserCoin, gems = Player()->UserGem, xp = Player()->UserXp;
        const auto placeholder = Service->AddPlaceHolderFurniture(c.FurnitureId, 1.5f, 1.5f, 0);
        ASSERT_TRUE(placeholder);
        // An empty value means that the callback has not run, which a plain bool could not tell
        // from a refused purchase.
        std::optional<bool> answered;
        Service->BuyFurniture(placeholder, [&](bool bought, const ::UserDataService::Reward& reward) {
            answered = bought;
            EXPECT_EQ(reward.TotalXpGain(), c.FurnitureId == 21 ? 6 : 2);
        });
        RunFrames(1);
        ASSERT_EQ(answered, true);
        EXPECT_TRUE(placeholder->IsOwnedFurniture());
        // The price is measured from the balances, so the log is held against what was really
        // charged. Adding both differences works because each case spends one currency only.
        const int paid = coins - Player()->UserCoin + gems - Player()->UserGem;
        EXPECT_GT(paid, 0);
        EXPECT_EQ(Player()->UserXp - xp, c.FurnitureId == 21 ? 6 : 2) << "or the level it reached";
        // The format string comes from the table and is not a compile-time constant, so fmt needs
        // it wrapped in runtime.
        const auto line = fmt::format(fmt::runtime(c.Line), paid);
        // Exactly one: a purchase logged twice would pass a mere search for the line.
        EXPECT_EQ(std::count(recorder->Lines.begin(), recorder->Lines.end(), line), 1)
            << testing::PrintToString(recorder->Lines);
        EXPECT_THAT(recorder->Lines, testing::Contains(c.Xp));
        EXPECT_THAT(heard, testing::Contains(fmt::format("Unlock BuyFurniture={}",
                                                         c.FurnitureId == 21 ? "Oak Rack" : "Glass Podium")));
        EXPECT_THAT(heard, testing::Contains(c.Attribution));
    }
    // The rack counts among racks and tables, the podium among the other furniture, and each
    // purchase moves one counter by one.
    EXPECT_EQ(stats->RackTablesBought, racks + 1);
    EXPECT_EQ(stats->OtherFurniBought, others + 1);
    statistics->StatisticsCollectables.clear();
    statistics->SendTransactionStat = false;
}

// A piece bought reaches the save with its payment, its experience and its unlock, or none of them: a commit that
// fails for the unlock takes back the coins, the piece and the experience too, in the file and in memory, and the
// same purchase goes through whole once the save takes it.
TEST_F(FurnitureServiceTest, APieceBoughtIsSavedWithItsPaymentExperienceAndUnlockOrNotAtAll)
{
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 21, f.FurnitureTypeId = 1, f.FurnitureType = "rack", f.DisplayName = "Oak Rack";
        f.CoinCost = 40, f.XpGain = 6, f.UnlockLevel = 3, f.SizeX = f.SizeZ = 1;
    });
    Start();
    Player()->UserCoin = 1000;
    // The coins are saved first, so that the file and the memory agree before the purchase and the
    // file can be compared with the values in memory.
    Player()->Save();
    // A separate connection sees only what has been committed. The string holds coins, experience,
    // pieces of furniture 21, their stock and their unlocks, in that order, so one comparison
    // covers the whole purchase.
    const auto saved = [] {
        const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
        return reader->ExecuteScalar<std::string>(
            "select user_coin || ' ' || user_xp || ' ' || "
            "(select count(*) from user_furniture where furniture_id = 21) || ' ' || "
            "(select coalesce(sum(quantity), 0) from user_furniture_inventory where furniture_id = 21) || ' ' || "
            "(select count(*) from user_unlock_item where unlock_id = 21) from user_data");
    };
    const int coins = Player()->UserCoin, xp = Player()->UserXp;
    const std::string before = saved();
    ASSERT_EQ(before, fmt::format("{} {} 0 0 0", coins, xp));
    const auto placeholder = Service->AddPlaceHolderFurniture(21, 1.5f, 1.5f, 0);
    ASSERT_TRUE(placeholder);
    std::optional<bool> answered;
    const auto buy = [&] {
        answered.reset();
        Service->BuyFurniture(placeholder, [&](bool bought, const auto&) { answered = bought; });
        RunFrames(1);
    };
    {
        // Only the unlock is refused. The payment and the piece would be accepted by themselves,
        // which is what makes a half-saved purchase possible if they were committed apart.
        const RefusedCommits refused(Data, {"user_unlock_item"});
        buy();
        // One refusal proves that the purchase got as far as the commit and did not stop earlier
        // for another reason.
        EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_EQ(answered, false);
    EXPECT_EQ(saved(), before) << "neither the coins without the piece nor the piece without its unlock";
    EXPECT_FALSE(placeholder->IsOwnedFurniture());
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Player()->UserXp, xp);
    // The memory is checked as well as the file: an unlock or a row left in the lists would be
    // written by a later save.
    EXPECT_FALSE(Data->HasUserUnlockItem(*placeholder->FurnitureInfo));
    EXPECT_FALSE(Contains(Data->UserFurnitureList(), placeholder->UserFurniture));

    // The watch on the commits starts after the failed attempt, so it sees the successful purchase
    // alone.
    const Commits commits(Data);
    buy();
    EXPECT_EQ(answered, true);
    EXPECT_TRUE(placeholder->IsOwnedFurniture());
    const int paid = coins - Player()->UserCoin;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(saved(), fmt::format("{} {} 1 1 1", coins - paid, xp + 6));
    const auto written = commits.WithThePayment();
    for (const char* table : {"user_furniture", "user_furniture_inventory", "user_unlock_item"})
        EXPECT_TRUE(written.contains(table)) << table;
    // A single entry means that no part of the purchase was left to a second commit, which could
    // fail after the first had taken the coins.
    EXPECT_EQ(commits.Tables().size(), 1u);
}

// Each clean-up pays by the kind of piece and books it so: a register's takings, a sold-out display's coins and
// experience under its item, a dirty piece's under its kind. Moving, turning and putting back are counted too.
// A piece turned dirty by the dirt check, whose write the save refuses, stays clean in play as in the save, and its
// row too, which the piece's next save would otherwise write dirty.
TEST_F(FurnitureServiceTest, DirtThatCannotBeSavedLeavesThePieceClean)
{
    AddPiece(1, 1);
    Start();
    Load();
    Player()->UserLevel = 2;
    // The game time is what a piece is marked dirty with, hence the 300 expected below.
    Data->SetGameTime(300);
    // The value is read with SQL from the table, past the row object, so that the saved, the row's
    // and the loaded time can be told apart.
    const auto saved = [&] {
        return Data->Connection()->ExecuteScalar<float>(
            "select next_clean_up_time from user_furniture where user_furniture_id = 1");
    };
    {
        const RefusedCommits refused(Data, {"user_furniture"});
        EXPECT_THROW(Service->SetFurnitureCleanUpNow(Loaded(1)), SQLite::SQLiteException);
    }
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(Row(1)->NextCleanUpTime.Get(), 0);
    EXPECT_EQ(Loaded(1)->NextCleanUpTime.Get(), 0);

    // With the refusal gone the same call goes through, so the failed one has not left the piece
    // marked as already handled.
    Service->SetFurnitureCleanUpNow(Loaded(1));
    EXPECT_EQ(saved(), 300);
    EXPECT_EQ(Loaded(1)->NextCleanUpTime.Get(), 300);
}

TEST_F(FurnitureServiceTest, ACleanUpIsBookedByWhatWasCleanedAndTheEditsAreCounted)
{
    Add<DB::Category>([](auto& category) { category.CategoryId = 3, category.DisplayName = "Tops"; });
    Add<DB::Item>([](auto& item) { item.ItemId = 801, item.ItemName = "Tee", item.CategoryId = 3; });
    AddPiece(1, 1, 500, 0);
    AddPiece(2, 3);
    AddPiece(3, 6);
    AddPiece(4, 1, 500, 10);
    Start();
    Load();
    // Product 500 is tied to item 801 of category 3, which is why the clean-up is booked under
    // "tops", 801 and "Tee" and not under the product.
    Data->GetProduct(500)->ItemId = 801;
    Data->GetProduct(500)->Name = "Everyday Tee";
    Data->GetProduct(500)->CleanUpXpGain = 4;
    Loaded(2)->FurnitureInfo->CleanUpCoinGain = 9;
    Loaded(2)->FurnitureInfo->CleanUpXpGain = 2;
    Loaded(2)->FurnitureInfo->DisplayName = "Booth";
    // A clean-up time makes piece 2 dirty. Piece 1 needs none, since a product with nothing left
    // is already something to clean.
    Loaded(2)->NextCleanUpTime = 5;
    Row(3)->OfflineCoinGain = 40;
    const auto statistics = Korrin::Services::StatisticsService::Instance();
    const auto recorder = New<TransactionRecorder>();
    statistics->StatisticsCollectables = {recorder};
    statistics->SendTransactionStat = true;
    // A figure left from earlier sales, there to show that collecting the register resets it.
    UserConfigService::Instance()->SetInt(UserConfigKey::AISalesRevenue, 55);
    const std::string kindOfItem = "tops";
    using testing::Contains;
    using testing::StartsWith;

    struct Case {
        int Piece;
        std::vector<std::string> Lines;
    };
    // Register 3 gives its 40 coins, and the double space in its line is an empty sub-sub-type.
    // Rack 1 pays 7 coins and 4 experience for the sold-out item, and piece 2 its own 9 and 2.
    for (const Case& c :
         {Case{3, {"coins_in offline_sales  40 0"}},
          Case{1,
               {"coins_in collect_soldout " + kindOfItem + " 7 801 Tee",
                "xp_in collect_soldout " + kindOfItem + " 4 801 Tee"}},
          Case{2, {"coins_in clean_furni fitting_room 9 3 Booth", "xp_in clean_furni fitting_room 2 3 Booth"}}}) {
        SCOPED_TRACE(c.Piece);
        recorder->Lines.clear();
        const auto model = New<FurnitureViewModel>(nullptr, Loaded(c.Piece));
        model->CleanUpFurniture();
        // Only the start of each line is compared, which leaves quantity and location open. The
        // count after the loop catches any transaction beyond those expected.
        for (const auto& line : c.Lines)
            EXPECT_THAT(recorder->Lines, Contains(StartsWith(line))) << testing::PrintToString(recorder->Lines);
        EXPECT_EQ(recorder->Lines.size(), c.Lines.size()) << testing::PrintToString(recorder->Lines);
        model->Dispose();
    }
    EXPECT_EQ(UserConfigService::Instance()->GetInt(UserConfigKey::AISalesRevenue), 0)
        << "the takings since the last collection are reported and start again";

    // A sale at once for gems is booked under the product, with the time that it saved.
    Player()->UserGem = 1000;
    Game->SetConfirmGemSpend(false);
    recorder->Lines.clear();
    const auto selling = New<FurnitureViewModel>(nullptr, Loaded(4));
    const int cost = selling->QuickSellCost;
    selling->QuickSellCommand.Execute();
    // Ten pieces at 60 an hour would have taken ten minutes, hence the 600 seconds in the last
    // field. Unlike the clean-up, this line names product 500 and not its item.
    EXPECT_THAT(recorder->Lines, Contains(fmt::format("gems_out quick_sell tops {} 500 Everyday Tee 0 600", cost)))
        << testing::PrintToString(recorder->Lines);
    selling->Dispose();
    statistics->StatisticsCollectables.clear();
    statistics->SendTransactionStat = false;

    const auto stats = Data->UserStatLogger();
    // The counters carry what earlier steps added, so the test compares differences: two turns and
    // one putting back.
    const int turned = stats->RotateFurniTotal, putBack = stats->PutbackTotal;
    const auto model = New<FurnitureViewModel>(nullptr, Loaded(2));
    model->RotateFurnitureCommand.Execute();
    model->RotateFurnitureCommand.Execute();
    model->RemoveFurnitureCommand.Execute();
    EXPECT_EQ(stats->RotateFurniTotal, turned + 2);
    EXPECT_EQ(stats->PutbackTotal, putBack + 1);
    model->Dispose();
}

TEST_F(FurnitureServiceTest, AMannequinsWornItemsComeInRowOrderWithoutThoseTheCatalogueLacks)
{
    for (const int id : {801, 802})
        Add<DB::Item>([id](auto& item) { item.ItemId = id; });
    int row = 0;
    // Item 802 is given the lower row id, so the result 802, 801 shows the order of the rows and
    // not of the item ids. Item 999 is not in the catalogue and is dropped without a gap.
    for (const auto& [mannequin, item] : std::vector<std::pair<int, int>>{{1, 802}, {1, 999}, {1, 801}, {2, 801}})
        Add<DB::UserMannequinWornItem>([&](auto& worn) {
            worn.UserMannequinWornItemId = ++row;
            worn.UserFurnitureId = mannequin;
            worn.ItemId = item;
        });
    Start();
    const auto ids = [&](int userFurnitureId) {
        return Mapped(Service->GetAllMannequinEquippedItems(userFurnitureId),
                      [](const Ptr<DB::Item>& item) { return item->ItemId; });
    };
    EXPECT_EQ(ids(1), (std::vector{802, 801}));
    EXPECT_EQ(ids(2), (std::vector{801}));
    EXPECT_EQ(ids(0), (std::vector{802, 801, 801})) << "0 asks for every mannequin's";
    EXPECT_TRUE(ids(3).empty());
}

// A step of rack room is priced from the boutique's factors, less the VIP level's share, and is paid, stored,
// counted and logged in one go; a chair has no limit to raise.
TEST_F(FurnitureServiceTest, ARackStepIsPricedPaidStoredAndLogged)
{
    // The factors and the VIP share are written before Start, so the service reads them with the
    // rest of the catalogue.
    Database->Connection()->Execute("update boutique set capacity_cost_factor_1 = 100, capacity_cost_factor_2 = 2, "
                                    "boutique_name = 'Main Street'");
    Database->Connection()->Execute("update vip_level_config set rack_table_capacity_prices = 10 where vip_level = 0");
    Start();
    Player()->UserCoin = 1000;
    const auto statistics = Korrin::Services::StatisticsService::Instance();
    const auto recorder = New<TransactionRecorder>();
    statistics->StatisticsCollectables = {recorder};
    statistics->SendTransactionStat = true;
    const int limit = Service->GetCurrentMaxCapacity(1, 1);
    ASSERT_GT(limit, 0);
    EXPECT_EQ(Service->GetNextMaxCapacity(1, 3), Korrin::Services::FurnitureService::NoLimit);
    EXPECT_TRUE(Service->HaveAvailableCapacity(3));
    // The first factor is a fixed part and the second multiplies 40 for each place up to the new
    // one. With a limit of 5 that is 100 + 240 * 2 = 580.
    const int price = 100 + (limit * 40 + 40) * 2;
    EXPECT_EQ(Service->GetUpgradeCapacityCost(1, 1), price);
    // The quoted cost is the full price, and the VIP share comes off only when it is paid: 580
    // would be charged as 522, rounded to the nearest coin.
    const int charged = static_cast<int>(std::lround(price * 0.9));
    const int total = Data->UserStatLogger()->TotalRackTablesCapacity;
    std::vector<std::string> notices;
    const auto listening =
        Service->PropertyChanged.Subscribe([&](const PropertyChange& change) { notices.emplace_back(change.Name); });

    Service->BuyFurnitureCapacity(1, 1);
    RunFrames(1);
    EXPECT_EQ(Player()->UserCoin, 1000 - charged);
    EXPECT_EQ(Service->GetCurrentMaxCapacity(1, 1), limit + 1);
    EXPECT_EQ(Data->UserStatLogger()->TotalRackTablesCapacity, total + 1);
    // The quantity logged is the new limit, not the one place bought. The gap before it is the
    // empty asset name.
    EXPECT_THAT(recorder->Lines, testing::Contains(fmt::format(
                                     "coins_out table_rack_capacity rack {} 0  {} Main Street", charged, limit + 1)));
    // Both names are announced although only racks were asked for, so a view that shows tables is
    // refreshed too.
    EXPECT_THAT(notices, testing::IsSupersetOf({"CurrentRacksOnBoutique", "CurrentTablesOnBoutique"}));
    statistics->StatisticsCollectables.clear();
    statistics->SendTransactionStat = false;
}

// The first best day found only stores its date; a later one that beats it, or only equals it, takes its place and is
// announced to the season's listeners as to the quests; a week below the best keeps it.
TEST_F(FurnitureServiceTest, ABestDayIsStoredAndABeatenOneAnnounced)
{
    struct Listener : IGameEvent {
        int BestSales = 0;
        void BestSalesRecord() override { ++BestSales; }
    };
    Start();
    const auto listener = New<Listener>();
    EventController::Instance()->AddController(listener);
    // The day's total is written straight into the saved chart under the service's own key, so any
    // day can be filled without a sale on it.
    const auto sold = [&](int offset, int total) {
        const DateTime day = Clock::Now().AddDays(offset);
        const std::string key = fmt::format("user_sell_earn_{}_{}_{}", day.Month(), day.Day(), day.Year());
        Data->SetSavedSetting(key, key, std::to_string(total));
    };
    const auto earnings = [] {
        const auto week = Korrin::Services::FurnitureService::GetLast7DaysEarn();
        // The announcement is queued for the main thread, so the queue is run before the
        // listener's counter is read.
        MainThread::Drain();
        return week;
    };

    sold(-4, 50);
    const auto first = earnings();
    EXPECT_EQ(first.Days.at(-4), 50);
    // Days are offsets from today, so -4 is four days ago. With no earlier best to beat, that day
    // leads the week, the month and the history without being announced.
    EXPECT_EQ(std::tuple(first.MaxWeeklyDay, first.MaxMonthlyDay, first.MaxHistoryDay), std::tuple(-4, -4, -4));
    EXPECT_FALSE(first.BeatMonthlyNewDay || first.BeatHistoryNewDay);
    EXPECT_EQ(listener->BestSales, 0);

    sold(0, 50);
    const auto tie = earnings();
    // Both days have 50 now, and the later one wins the tie in all three.
    EXPECT_EQ(std::tuple(tie.MaxWeeklyDay, tie.MaxMonthlyDay, tie.MaxHistoryDay), std::tuple(0, 0, 0));
    EXPECT_TRUE(tie.BeatMonthlyNewDay && tie.BeatHistoryNewDay);
    EXPECT_EQ(listener->BestSales, 1);

    // The stored best stays at 50 while every day of the week falls to 10, so no day takes the
    // record and nothing more is announced.
    sold(-4, 10);
    sold(0, 10);
    const auto lower = earnings();
    EXPECT_EQ(lower.MaxHistoryDay, Korrin::Services::FurnitureService::WeekEarnings::NoDay);
    EXPECT_FALSE(lower.BeatMonthlyNewDay || lower.BeatHistoryNewDay);
    EXPECT_EQ(listener->BestSales, 1);
}

// The sold-out booster's banked time speeds up only the part of a time away that it covers, and every sale spends it,
// online or not.
TEST_F(FurnitureServiceTest, TheBankedBoosterSpeedsUpOnlyTheTimeAwayItCovers)
{
    // At 1 coin and 100 customers an hour the sold pieces are easy to work out, and 200 in stock
    // are more than the test can sell.
    Add<DB::Product>([](auto& p) {
        p.ProductId = 501, p.ProductBehaviourId = 1, p.CustomersPerHour = 100, p.SellPricePerPiece = 1;
        p.Quantity = 200;
    });
    AddPiece(1, 1, 501, 200);
    AddPiece(2, 3);
    AddPiece(3, 6);
    Start();
    ASSERT_TRUE(GameController::Instance());
    // The figures below depend on this factor, so a change to it is reported here first.
    ASSERT_FLOAT_EQ(GameController::Instance()->SellFasterSpeedupPercent, 1.25f);
    Data->SetUnuseSoldOutBoosterTime(1800);
    UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, 3600);
    // Half the hour is covered: 1800 seconds at 125 an hour give 62.5 and the other 1800 at 100
    // give 50, together 112.5 and so 112 whole pieces. A boost over the full hour would sell 125.
    Service->OfflineRemoveAsset();
    EXPECT_EQ(Row(1)->Quantity, 200 - 112) << "100 an hour, and a quarter more for half the hour";
    EXPECT_FLOAT_EQ(Data->UnuseSoldOutBoosterTime(), 0);

    Data->SetUnuseSoldOutBoosterTime(100);
    // Three minutes at 100 an hour make 5 whole pieces. The 100 banked seconds are used up all the
    // same.
    Service->OnlineRemoveAsset(180);
    EXPECT_EQ(Row(1)->Quantity, 200 - 112 - 5) << "online, no faster";
    EXPECT_FLOAT_EQ(Data->UnuseSoldOutBoosterTime(), 0);
}

// Stock sells only in a boutique with a register and the furniture that its product is tried in, where neither holds
// stock itself; a clock set back sells nothing and still uses up the time away.
TEST_F(FurnitureServiceTest, StockSellsOnlyWhereItCanBePaidForAndTriedOn)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 3, 500, 1); // a fitting room that holds stock counts for nothing
    AddPiece(3, 6);
    AddPiece(4, 1, 500, 12, 0, 2);
    AddPiece(5, 3, 0, 0, 0, 2); // boutique 2 has no register
    Start();
    // An hour would sell 60, more than either rack has, so a full 12 means that the boutique did
    // not sell at all.
    Service->OnlineRemoveAsset(3600);
    EXPECT_EQ(Row(1)->Quantity, 12);
    EXPECT_EQ(Row(4)->Quantity, 12);
    // Emptied of its product, the fitting room counts again and boutique 1 sells out. Boutique 2
    // still lacks a register and keeps its 12.
    Row(2)->ProductId = 0;
    Row(2)->Save();
    Service->OnlineRemoveAsset(3600);
    EXPECT_EQ(Row(1)->Quantity, 0);
    EXPECT_EQ(Row(4)->Quantity, 12);

    Row(1)->Quantity = 12;
    Row(1)->Save();
    // A negative time away stands for a clock that was set back. It is reported as it is but sells
    // nothing, and it is cleared afterwards so that it does not shorten the next time away.
    UserConfigService::Instance()->SetFloat(UserConfigKey::user_boutique_offline, -3600);
    const auto sales = Service->OfflineRemoveAsset();
    EXPECT_EQ(sales.TotalOfflineSeconds, -3600);
    EXPECT_EQ(sales.TotalCoinsGained, 0);
    EXPECT_EQ(Row(1)->Quantity, 12);
    EXPECT_FLOAT_EQ(Data->OfflineSecondsToSell(), 0);
}
