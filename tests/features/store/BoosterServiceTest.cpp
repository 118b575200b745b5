#include "features/store/BoosterService.h"
#include "backend/Server.h"
#include "data/boutique/Slot.h"
#include "data/economy/Booster.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserSlot.h"
#include "features/seasonpass/RewardData.h"
#include "features/store/QoxaBooster.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/time/TimeManager.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "support/game/Commits.h"
#include "world/WorldTest.h"

#include <gtest/gtest.h>

namespace {

/// Boosters 1 (a video rush of 30 minutes, on one slot), 4 (a quick sale of half of one display), 7 (a rush of half
/// the time, on every slot) and 9 (a quick sale of half of every display), over the world of WorldTest.
class BoosterServiceTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (const auto& [id, type, percent, minute, video] :
             std::vector<std::tuple<int, std::string, int, int, bool>>{{1, "RushOrderSingle", 0, 30, true},
                                                                       {4, "QuickSellSingle", 50, 0, false},
                                                                       {7, "RushOrderAll", 50, 0, false},
                                                                       {9, "QuickSellAll", 50, 0, false}})
            Add<DB::Booster>([&](auto& row) {
                row.BoosterId = id, row.TypeName = type, row.Percent = percent, row.Minute = minute;
                row.IsVideo = video;
            });
    }

    void TearDown() override
    {
        _backend.reset();
        WorldTest::TearDown();
    }

    /// Online, with these remote settings; offline without.
    void Serve(std::optional<Json> config)
    {
        if (!config) {
            _backend.reset();
            return SetBackend("");
        }
        Directory::Create(_content / "server");
        File::WriteAllText(_content / "server/remote-config.json", config->Serialize());
        _backend.emplace(0, _serverData.Path(), _content.Path());
        SetBackend(_backend->Url());
    }

    /// A service as the boot makes it, once the remote configuration has answered.
    Ptr<BoosterService> Launch()
    {
        Game->FirebaseRemoteConfigService = New<FirebaseRemoteConfigService>();
        Game->BoosterService = New<BoosterService>();
        Game->BoosterService->Init();
        EXPECT_TRUE(AwaitInRealTime([&] { return RemoteConfig::LastFetchStatus() != RemoteConfig::Status::Pending; }));
        RunFrames(3);
        return Game->BoosterService;
    }

    Json Stored() const { return Json::Parse(Data->GetSavedSetting(BoosterService::PrefKey, BoosterService::PrefKey)); }

    TemporaryFolder _content;
    TemporaryFolder _serverData;
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(BoosterServiceTest, TheSwitchFollowsTheLastAnswerAndItsCopyOutlivesAFailedFetch)
{
    Start();
    const Json on = Json::Table({{"enable_booster", "1"}, {"booster_max_ads", "4"}, {"booster_ads_period", "x"}});
    struct Case {
        std::optional<Json> Config;
        bool Enabled;
        int MaxAds, Period;
    };
    // Offline and never answered; on, with a period that is no number; switched off; offline again, from the copy.
    for (const auto& [config, enabled, maxAds, period] :
         std::vector<Case>{{std::nullopt, false, 10, 60},
                           {on, true, 4, 0},
                           {Json::Table({{"enable_booster", "true"}}), false, 10, 60},
                           {std::nullopt, true, 4, 0}}) {
        Serve(config);
        const auto service = Launch();
        EXPECT_EQ(service->Enable, enabled) << (config ? config->Serialize() : "offline");
        EXPECT_EQ(service->BoosterSetting.BoosterMaxAds, maxAds);
        EXPECT_EQ(service->BoosterSetting.BoosterAdsPeriod, period);
    }
}

TEST_F(BoosterServiceTest, GainsWhileSwitchedOffJoinTheStoredOnesAndVideoGainsSpendChances)
{
    Start();
    const auto first = Launch();
    ASSERT_FALSE(first->Enable);
    const auto video = New<QoxaBooster>(1);
    EXPECT_EQ(first->AddBooster(video, 1, true, TransactionPlace::QUEST), video) << "a new kind keeps the given object";
    EXPECT_EQ(video->EarnChance, 9);
    EXPECT_EQ(video->NextAdDate, DateTime::MinValue());
    const auto again = first->AddBooster(New<QoxaBooster>(1), 1, true, TransactionPlace::ADS);
    EXPECT_EQ(again, video);
    EXPECT_EQ(video->Quantity, 2);
    EXPECT_EQ(video->EarnChance, 8);
    EXPECT_GT(video->NextAdDate, TimeManager::Instance()->CurrentTime().AddMinutes(59));
    first->AddBooster(New<QoxaBooster>(4), 3, false, TransactionPlace::QUEST);
    std::vector<std::string> names;
    const Json stored = Stored();
    for (const auto& member : stored["1"].Members())
        names.push_back(member.Key);
    EXPECT_EQ(names, (std::vector<std::string>{"BoosterId", "Quantity", "IsActive", "EndDate", "NextAdDate",
                                               "ResetChanceDate", "EarnChance"}));
    EXPECT_FALSE(Stored().Contains("4")) << "not saved when the caller does not ask";

    // A later launch, still switched off, adds to what is stored rather than saving a list of one over it.
    const auto second = Launch();
    second->AddBooster(New<QoxaBooster>(4), 1, true, TransactionPlace::QUEST);
    EXPECT_EQ(Stored()["1"]["Quantity"].AsInt(), 2);
    EXPECT_EQ(Stored()["4"]["Quantity"].AsInt(), 1);

    // Once its day is over, a video kind has all its chances back when boosters are on.
    Json inventory = Stored();
    inventory.At("1").Set("ResetChanceDate", TimeManager::Instance()->CurrentTime().AddDays(-1).ToIso8601());
    Data->SetSavedSetting(BoosterService::PrefKey, BoosterService::PrefKey, inventory.Serialize());
    Serve(Json::Table({{"enable_booster", "1"}, {"booster_max_ads", "5"}, {"booster_ads_period", "30"}}));
    const auto third = Launch();
    const auto refilled = third->Find(1);
    ASSERT_TRUE(refilled);
    EXPECT_EQ(refilled->EarnChance, 5);
    EXPECT_EQ(refilled->ResetChanceDate, TimeManager::Instance()->CurrentTime().Date().AddDays(1));
}

// The inventory is in the save, so that a reward's boosters join the commit that books the reward: a reward whose
// commit fails stores none. The inventory that an older game kept in the preferences is taken over.
TEST_F(BoosterServiceTest, BoostersAreSavedInTheRewardsCommitAndAnOlderGamesAreTakenOver)
{
    Start();
    Vessa::IO::Preferences::Instance()->SetString(
        BoosterService::PrefKey, R"({"4":{"BoosterId":4,"Quantity":2,"IsActive":false,"EarnChance":0}})");
    const auto service = Launch();
    ASSERT_TRUE(service->Find(4));
    EXPECT_EQ(service->Find(4)->Quantity, 2);
    const auto reward = [&] {
        Data->Atomically([&] {
            service->AddBooster(New<QoxaBooster>(4), 1, true, TransactionPlace::QUEST);
            Data->EarnCoin(5, TransactionPlace::QUEST);
        });
    };
    {
        const Commits commits(Data);
        reward();
        ASSERT_EQ(commits.Tables().size(), 1U);
        EXPECT_TRUE(commits.Tables().front().contains("user_config")) << "the boosters go with the coins";
    }
    EXPECT_EQ(Stored()["4"]["Quantity"].AsInt(), 3);

    // A claim that cannot be saved stores no booster, and those in memory go back to what the save holds.
    Data->Connection()->Execute(
        "create temp trigger full before update on user_data begin select raise(abort, 'no room'); end");
    EXPECT_THROW(reward(), SQLite::SQLiteException);
    EXPECT_FALSE(SeasonPass::StoreClaim(
        [&] {
            service->AddBooster(New<QoxaBooster>(1), 1, true, TransactionPlace::QUEST);
            reward();
        },
        {}));
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(Stored()["4"]["Quantity"].AsInt(), 3);
    EXPECT_FALSE(Stored().Contains("1"));
    EXPECT_EQ(service->Find(4)->Quantity, 3);
    ASSERT_TRUE(service->Find(1));
    EXPECT_EQ(service->Find(1)->Quantity, 0);
}

TEST_F(BoosterServiceTest, ADirectBoosterIsSpentOnGainAndRushesEveryFilledSlot)
{
    Add<DB::Slot>([](auto& row) { row.SlotId = 1, row.BoutiqueId = 1; });
    Start();
    const auto service = Launch();
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(slot);
    slot->ProductId = 500;
    slot->ReceiveTime = Data->GameTime() + 600;
    slot->SlotState = DB::SlotState::IsFilled;
    std::vector<int> used;
    const Subscription heard = service->OnBoosterUsed.Subscribe([&](const auto& b) { used.push_back(b->BoosterId); });

    const auto fleet = service->AddBooster(New<QoxaBooster>(7), 1, true, TransactionPlace::QUEST);
    EXPECT_EQ(fleet->Quantity, 0);
    EXPECT_EQ(used, std::vector{7});
    EXPECT_EQ(service->CurrentUsedBooster->BoosterId, 7);
    EXPECT_NEAR(Data->GetSlotRemainingTime(slot), 300, 2);

    // One with nothing left applies nothing and says so.
    std::optional<bool> spent;
    service->UseBooster(fleet, TransactionPlace::ORDER, [&](bool wasUsed) { spent = wasUsed; });
    EXPECT_EQ(spent, false);
    EXPECT_NEAR(Data->GetSlotRemainingTime(slot), 300, 2);
    EXPECT_EQ(used, (std::vector{7, 7}));

    // A single rush whose slot has gone meanwhile is spent on nothing.
    const auto single = service->GetQoxaBooster(DB::BoosterType::RushOrderSingle);
    ASSERT_EQ(single.size(), 1u);
    service->AddBooster(single[0], 1, false, TransactionPlace::QUEST);
    single[0]->SetSlot(New<DB::UserSlot>());
    service->UseBooster(single[0], TransactionPlace::ORDER);
    EXPECT_EQ(single[0]->Quantity, 0);
}

TEST_F(BoosterServiceTest, AQuickSaleOfEveryDisplayPaysForWhatItSellsInTheOtherBoutiques)
{
    AddPiece(1, 6);
    AddPiece(2, 1, 500, 12);
    Add<DB::UserBoutique>([](auto& boutique) { boutique.UserBoutiqueId = 2, boutique.BoutiqueId = 2; });
    AddPiece(3, 6, 0, 0, 0, 2);
    AddPiece(4, 1, 500, 20, 0, 2);
    Start();
    Load();
    const auto service = Launch();
    const int gainBefore = Korrin::Services::FurnitureService::GetTodayGainInPreferences();
    const int parkedBefore = Service->CoinsTobeAddedToRegister();

    service->AddBooster(New<QoxaBooster>(9), 1, true, TransactionPlace::QUEST);
    // The boutique on show sells through its displays (none are shown here); the other sells half its stock and
    // its ten pieces at ten coins reach the register on show.
    EXPECT_EQ(Row(2)->Quantity, 12);
    EXPECT_EQ(Row(4)->Quantity, 10);
    EXPECT_EQ(Korrin::Services::FurnitureService::GetTodayGainInPreferences() - gainBefore, 100);
    EXPECT_EQ(Service->CoinsTobeAddedToRegister(), parkedBefore);
    EXPECT_EQ(Korrin::Services::FurnitureService::GetBoutiqueIncome(Clock::Now())[2], 100);
}

// A quick sale whose save fails sells nothing and keeps the booster, in play as in the save; the next use goes
// through.
TEST_F(BoosterServiceTest, ABoosterWhoseUseCannotBeSavedIsKeptAndDoesNothing)
{
    AddPiece(1, 6);
    AddPiece(2, 1, 500, 12);
    Add<DB::UserBoutique>([](auto& boutique) { boutique.UserBoutiqueId = 2, boutique.BoutiqueId = 2; });
    AddPiece(3, 6, 0, 0, 0, 2);
    AddPiece(4, 1, 500, 20, 0, 2);
    Start();
    Load();
    const auto service = Launch();
    const auto stock = [&] {
        return Data->Connection()->ExecuteScalar<int>(
            "select quantity from user_furniture where user_furniture_id = 4");
    };
    // One spent as it is gained: the gain is saved, the use is not.
    {
        const RefusedCommits refused(Data, {"user_furniture"});
        EXPECT_THROW(service->AddBooster(New<QoxaBooster>(9), 1, true, TransactionPlace::QUEST),
                     SQLite::SQLiteException);
    }
    const auto booster = service->Find(9);
    ASSERT_TRUE(booster);
    EXPECT_EQ(stock(), 20);
    EXPECT_EQ(Row(4)->Quantity, 20);
    EXPECT_EQ(booster->Quantity, 1);
    EXPECT_EQ(Stored()["9"]["Quantity"].AsInt(), 1);

    service->UseBooster(booster, TransactionPlace::BOOSTER_USE_DIRECT);
    EXPECT_EQ(stock(), 10);
    EXPECT_EQ(booster->Quantity, 0);
    EXPECT_EQ(Stored()["9"]["Quantity"].AsInt(), 0);
}

TEST_F(BoosterServiceTest, BonusTextsAndIcons)
{
    Start();
    const std::tuple<int, std::string, std::string> cases[] = {{1, "-30m", "booster_rush_order"},
                                                               {4, "-50%", "booster_rush_sell"},
                                                               {9, "-50%", "booster_rush_sell"},
                                                               {11, "", "booster_rush_"}};
    for (const auto& [id, text, icon] : cases) {
        EXPECT_EQ(New<QoxaBooster>(id)->GetBonusText(), text) << id;
        EXPECT_EQ(New<QoxaBooster>(id)->IconName(), icon) << id;
    }
}

}
