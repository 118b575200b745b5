#include "app/AppDelegate.h"
#include "backend/Server.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/user/UserChicChoice.h"
#include "device/Analytics.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/SceneObject.h"
#include "features/events/ChicChoiceService.h"
#include "features/seasonpass/GrowthFundService.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "foundation/config/UserConfigService.h"
#include "kits/binding/ServiceContainer.h"
#include "net/ScriptedServer.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/PolljoyService.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <mutex>

using Korrin::Services::QoxaIapService;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

/// The purchase service over the back end's test store, on a real save.
class Purchases : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        AppDelegate::PurchaseLog.Init(DataFolder());
        // Level 1 gives 20% more coins and gems, level 2 50%.
        Database->Connection()->Execute("update vip_level_config set iap_currency_bought = 20 where vip_level = 1");
        Database->Connection()->Execute("update vip_level_config set iap_currency_bought = 50 where vip_level = 2");
        StartPlayer();
    }

    void TearDown() override
    {
        AppDelegate::PurchaseLog.Close();
        PlayerDataTest::TearDown();
    }

    void GoOnline()
    {
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
    }

    /// A new service, started; the store asks nobody before it charges.
    void StartStore()
    {
        Service = SceneObject::Create("IapService")->AddComponent<QoxaIapService>();
        Service->Init(Data);
        Store::SetConfirmation({});
        Settle();
    }

    /// Quits and launches again: the service is new, the save and the store's records stay. What the launch does
    /// before the store starts comes in between.
    void Relaunch(const std::function<void()>& beforeTheStore = {}, const std::function<void()>& whileQuit = {})
    {
        Settle();
        FoundationTest::Relaunch(whileQuit);
        Reopen();
        StartPlayer();
        if (_backend)
            SetBackend(_backend->Url());
        if (beforeTheStore)
            beforeTheStore();
        StartStore();
    }

    /// The store charges, and the game is killed before it hears.
    void Charge(const std::string& sku)
    {
        httplib::Client client(_backend->Url());
        const auto bought = client.Post("/store/buy", fmt::format(R"({{"device":"{}","id":"{}"}})", Device::Id(), sku),
                                        "application/json");
        ASSERT_TRUE(bought && bought->status == 200);
    }

    /// A file of a feature's version, where its download leaves it.
    void Publish(const std::string& file, const Json& json)
    {
        const std::string path = Paths()->GetStreamingAssetsPath(file);
        Directory::Create(Path::DirectoryName(path));
        File::WriteAllText(path, json.Serialize());
    }

    void Settle()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(10);
    }

    /// Buys, and gives what the callbacks heard.
    std::string Buy(const std::string& sku)
    {
        std::string heard;
        Service->Purchase(
            sku, sku, [&heard](const StoreProduct& product) { heard += "bought " + product.Id + ";"; },
            [&heard](const std::optional<StoreProduct>& product, PurchaseFailure reason) {
                heard += fmt::format("failed {} {};", product ? product->Id : "-", reason);
            });
        Settle();
        return heard;
    }

    std::vector<Json> Transactions()
    {
        return LocalBackend::Store(_server / "backend.db")
            .Run("SELECT product, finished FROM store_purchase ORDER BY rowid");
    }

    int Received() const { return Service->DeliveredReceipts().Count(); }

    Handle<QoxaIapService> Service;
    TemporaryFolder _server;
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(Purchases, AGemPackageIsDeliveredAndCountedOnce)
{
    GoOnline();
    StartStore();
    ASSERT_TRUE(Service->IsInitialized());
    ASSERT_EQ(Service->IapInfoList().size(), 12u);
    EXPECT_EQ(Service->IapInfoList().at(7).Price, "$4.99");
    EXPECT_THAT(Service->IapInfoList().at(7).ProductId, HasSubstr("Bag of Gems"));
    const int gems = Player()->UserGem;
    // The analytics' record of the purchase names the product, and not the store's transaction.
    std::vector<Analytics::Parameters> purchases;
    const Subscription listening = Analytics::Reported().Subscribe([&purchases](const Analytics::Event& event) {
        if (event.To == Analytics::Channel::Analytics && event.Name == "purchase")
            purchases.push_back(event.Details);
    });
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::string transaction;
    Service->Purchase("qoxa_gems_4.99", "qoxa_gems_4.99",
                      [&transaction](const StoreProduct& product) { transaction = product.TransactionId; }, {});
    Settle();
    ASSERT_FALSE(transaction.empty());
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_FALSE(purchases.front().contains("transaction_id"));
    EXPECT_EQ(purchases.front().at("sku").ToString(), "qoxa_gems_4.99");
    EXPECT_EQ(purchases.front().at("name").ToString(), "275 Gems");
    EXPECT_EQ(Player()->UserGem, gems + 275);
    EXPECT_EQ(Player()->UserVIP_Pt, 50);
    EXPECT_EQ(UserConfigService::Instance()->GetInt(UserConfigKey::GemSpentAfterIAPCount), 10);
    EXPECT_EQ(Received(), 1);
    EXPECT_FLOAT_EQ(Data->UserStatLogger()->TotalIAPUsd, 4.99f);
    EXPECT_FALSE(Service->IsPurchasing());

    // Nothing is offered again at the next launch.
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 275);
    EXPECT_EQ(Received(), 1);
    EXPECT_THAT(Transactions(), ElementsAre(Json::Table({{"product", "qoxa_gems_4.99"}, {"finished", "1"}})));
}

// The amount is reckoned once, before the purchase's own points raise the level, and the log reports that amount.
TEST_F(Purchases, APurchaseThatRaisesTheVipLevelReportsWhatItDelivered)
{
    GoOnline();
    StartStore();
    Data->EarnVIP_Pt(290, TransactionPlace::IAP);
    ASSERT_EQ(Data->CurrentVipLevel(), 1);
    const int coins = Player()->UserCoin;

    EXPECT_EQ(Buy("qoxa_coins_1.99"), "bought qoxa_coins_1.99;");
    EXPECT_EQ(Data->CurrentVipLevel(), 2);
    EXPECT_EQ(Player()->UserCoin, coins + 12000);
    const std::string log = File::ReadAllText(AppDelegate::PurchaseLog.LogFilePath());
    EXPECT_THAT(log, HasSubstr(fmt::format("coin,Succeeded,12000,{},1,qoxa_coins_1.99", coins + 12000)));
    EXPECT_THAT(log, HasSubstr("vip,Succeeded,20,310,1,qoxa_coins_1.99"));
}

TEST_F(Purchases, AnOutcomeReachesOnlyTheCallbacksOfItsOwnProduct)
{
    GoOnline();
    StartStore();
    std::string heard;
    Service->FetchAdditionProduct("qoxa_pass_9.99");
    Settle();
    // The pass is bought, and the gems are asked for before its answer comes: its outcome is not the gems'.
    Service->Purchase(
        "qoxa_pass_9.99", "pass", [&](const StoreProduct&) { heard += "pass;"; },
        [&](const std::optional<StoreProduct>&, PurchaseFailure) { heard += "pass failed;"; });
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "bought qoxa_gems_1.99;");
    EXPECT_EQ(heard, "");
    EXPECT_EQ(Transactions().size(), 2u);

    // Its goods are the caller's to grant, so it is kept unfinished, also across a launch, for the next caller.
    Relaunch();
    EXPECT_EQ(Received(), 1);
    Service->FetchAdditionProduct("qoxa_pass_9.99");
    Settle();
    EXPECT_EQ(Buy("qoxa_pass_9.99"), "bought qoxa_pass_9.99;");
    EXPECT_EQ(Received(), 2);
    ASSERT_EQ(Transactions().size(), 2u);
    EXPECT_EQ(Transactions().at(0)["finished"].ToString(), "1");
    Relaunch();
    Service->FetchAdditionProduct("qoxa_pass_9.99");
    Settle();
    EXPECT_EQ(Buy("qoxa_pass_9.99"), "bought qoxa_pass_9.99;");
    EXPECT_EQ(Transactions().size(), 3u);
}

TEST_F(Purchases, APaidPurchaseWhoseAnswerWasLostIsDeliveredAtTheNextLaunchOnce)
{
    GoOnline();
    StartStore();
    const int gems = Player()->UserGem;
    Charge("qoxa_gems_1.99");
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    EXPECT_EQ(Received(), 1);
}

// The stash's gems come with the purchase whoever waits for it: one paid in a run killed before it heard empties the
// stash at the next launch, which then holds the next stash of the chain, and cannot be bought a second time.
TEST_F(Purchases, AStashPaidInARunThatWasKilledIsEmptiedWhenItIsDeliveredLater)
{
    GoOnline();
    const auto write = [this](const char* name, const Json& json) { Publish(std::string("GemStash/1/") + name, json); };
    write(StylishStashConfigJson::JsonName, Json::List());
    Json stashes = Json::List();
    for (const int id : {1, 2})
        stashes.Add(Json::Table({{"Id", id},
                                 {"NextId", 3 - id},
                                 {"Duration", 24},
                                 {"MinGem", 20},
                                 {"MaxGem", 50},
                                 {"EventSku", fmt::format("stylish_stash_{}_2.99", id)},
                                 {"Price", 2.99}}));
    write(StylishStash::JsonName, stashes);
    // Each launch reads the stash anew from its files and the save.
    const auto loadStash = [] { StylishStashService::Instance()->Load(1); };
    loadStash();
    ASSERT_EQ(StylishStashService::Instance()->GetCurrentStylishStash()->Id, 1);
    StylishStashService::Instance()->AddStashGem(30);
    Player()->Save();
    StartStore();
    const int gems = Player()->UserGem;
    Charge("stylish_stash_1_2.99");
    Relaunch(loadStash);
    EXPECT_EQ(Player()->UserGem, gems + 30);
    EXPECT_EQ(Player()->StashGem, 0);
    EXPECT_EQ(Player()->CurrentStylishStashId, 2);
    EXPECT_THAT(StylishStashService::Instance()->StylishStashBoughtIdList(), ElementsAre(1));
    Relaunch(loadStash);
    EXPECT_EQ(Player()->UserGem, gems + 30);
    EXPECT_EQ(Received(), 1);
}

// A tier is granted by the fund, not by the store: one charged in a run killed before the fund heard is the player's
// at the next launch once the fund knows its tiers, whether the fund has loaded before the store or after it, and
// whether or not the fund still runs (here its switch is off). It is granted once, and the charge is finished.
TEST_F(Purchases, AFundTierChargedInAKilledRunIsGivenAtTheNextLaunchWhenTheFundKnowsItsTiers)
{
    Json tiers = Json::List();
    for (const int tier : {1, 2, 3})
        tiers.Add(Json::Table({{"TierLevel", tier},
                               {"isFree", tier == 1},
                               {"Price", tier == 1 ? 0.0 : 4.99},
                               {"SKU", tier == 1 ? "" : fmt::format("growth_fund_tier{}_4.99", tier)}}));
    Publish(std::string("GrowthFund/1/") + GrowthFundTierData::JsonName, tiers);
    Publish(
        std::string("GrowthFund/1/") + GrowthFundRewardData::JsonName,
        Json::List({Json::Table({{"TierLevel", 2}, {"UnlockLevel", 2}, {"RewardAmount", 100}, {"RewardType", 1}})}));
    GoOnline();
    StartStore();
    Ptr<GrowthFundService> fund;
    const auto loadFund = [&] {
        fund = New<GrowthFundService>();
        fund->Load(1);
    };
    for (const bool fundFirst : {true, false}) {
        SCOPED_TRACE(fundFirst ? "the fund loads before the store" : "the fund loads after the store");
        const std::string sku = fundFirst ? "growth_fund_tier2_4.99" : "growth_fund_tier3_4.99";
        const int owned = Player()->EventGrowthFundTier;
        const int received = Received();
        Charge(sku);
        fund.reset();
        Relaunch(fundFirst ? std::function<void()>(loadFund) : std::function<void()>());
        if (!fundFirst) {
            EXPECT_THAT(Service->KeptPurchases(), ElementsAre(sku)) << "nobody can tell yet what it bought";
            loadFund();
            Settle();
        }
        EXPECT_THAT(Service->KeptPurchases(), IsEmpty());
        EXPECT_EQ(Player()->EventGrowthFundTier,
                  (owned == 0 ? 1 : owned) | GrowthFundService::FlagOf(fundFirst ? 2 : 3));
        EXPECT_EQ(Received(), received + 1);
    }
    EXPECT_THAT(Transactions(), ElementsAre(Json::Table({{"product", "growth_fund_tier2_4.99"}, {"finished", "1"}}),
                                            Json::Table({{"product", "growth_fund_tier3_4.99"}, {"finished", "1"}})));
    // Nothing comes back at the next launch.
    Relaunch(loadFund);
    EXPECT_EQ(Player()->EventGrowthFundTier, 7);
    EXPECT_EQ(Received(), 2);
}

// A tier bought while the save refuses the player's row waits whole: its receipt is not kept without the tier, nor is
// the player marked as paying, and the next launch gives the tier once and marks her.
TEST_F(Purchases, AFundTierBoughtWhoseSaveFailsWaitsWithItsReceipt)
{
    Json tiers = Json::List();
    for (const int tier : {1, 2})
        tiers.Add(Json::Table({{"TierLevel", tier},
                               {"isFree", tier == 1},
                               {"Price", tier == 1 ? 0.0 : 4.99},
                               {"SKU", tier == 1 ? "" : "growth_fund_tier2_4.99"}}));
    Publish(std::string("GrowthFund/1/") + GrowthFundTierData::JsonName, tiers);
    Publish(std::string("GrowthFund/1/") + GrowthFundRewardData::JsonName, Json::List());
    GoOnline();
    const auto loadFund = [] { GrowthFundService::Instance()->Load(1); };
    loadFund();
    StartStore();
    const int owned = Player()->EventGrowthFundTier;
    {
        const RefusedCommits full(Data, {"user_data"});
        EXPECT_EQ(Buy("growth_fund_tier2_4.99"), "failed growth_fund_tier2_4.99 NotSaved;");
        EXPECT_GE(full.Refused(), 1);
    }
    EXPECT_EQ(Received(), 0) << "no receipt without its tier";
    EXPECT_EQ(Data->Connection()->ExecuteScalar<int>("select event_growth_fund_tier from user_data"), owned);
    EXPECT_FALSE(Vessa::CustomerService::CustomerService::HasUserPay());

    Relaunch(loadFund);
    EXPECT_EQ(Player()->EventGrowthFundTier, owned | GrowthFundService::FlagOf(2));
    EXPECT_EQ(Received(), 1);
    EXPECT_TRUE(Vessa::CustomerService::CustomerService::HasUserPay());
}

// A bundle bought while the save refuses its row waits whole with its receipt, and the next launch grants it once; one
// bought with room is granted once, in the delivery's commit, and not again by the buyer's callback.
TEST_F(Purchases, ABundleBoughtWhoseSaveFailsWaitsWithItsReceiptAndIsGrantedOnce)
{
    for (const auto& [id, price, cash] : {std::tuple{1, "4.99", 500}, std::tuple{2, "2.99", 300}}) {
        Add<DB::ChicChoice>([&](DB::ChicChoice& row) {
            row.ChicChoiceId = id;
            row.Price = price;
            row.Title = fmt::format("Bundle {}", id);
            row.Sku = fmt::format("qoxa_chic_{}_{}", id, price);
            row.ChicChoiceTabId = 6;
            row.Duration = -1;
        });
        Add<DB::ChicChoiceContent>([&](DB::ChicChoiceContent& row) {
            row.ChicChoiceContentId = id;
            row.ChicChoiceId = id;
            row.ContentType = "Cash";
            row.Amount = cash;
        });
    }
    GoOnline();
    Ptr<ChicChoiceService> bundles;
    const auto loadBundles = [&] {
        bundles = New<ChicChoiceService>();
        bundles->Init();
    };
    loadBundles();
    StartStore();
    const int coins = Player()->UserCoin;
    std::optional<bool> told;
    const auto buy = [&](int id) {
        told.reset();
        bundles->OnPressBuy(Data->GetChicChoice(id), [&](bool bought) { told = bought; });
        Settle();
    };
    {
        const RefusedCommits full(Data, {"user_chic_choice"});
        buy(1);
        EXPECT_GE(full.Refused(), 1);
    }
    EXPECT_EQ(told, false);
    EXPECT_EQ(Received(), 0) << "no receipt without its bundle";
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(Data->Connection()->ExecuteScalar<int>("select count(*) from user_chic_choice where is_purchased"), 0);

    Relaunch(loadBundles);
    EXPECT_EQ(Player()->UserCoin, coins + 500);
    EXPECT_EQ(Received(), 1);
    EXPECT_TRUE(Data->GetChicChoiceObject(1)->IsPurchased);

    buy(2);
    EXPECT_EQ(told, true);
    EXPECT_EQ(Player()->UserCoin, coins + 800) << "granted once";
    EXPECT_EQ(Received(), 2);
    EXPECT_TRUE(Data->GetChicChoiceObject(2)->IsPurchased);
    Relaunch(loadBundles);
    EXPECT_EQ(Player()->UserCoin, coins + 800);
}

// A delivered purchase asks for the poll that follows it, whoever grants it: the service for gems, the fund for a tier
// charged in a run that was killed before it heard.
TEST_F(Purchases, EveryDeliveredPurchaseAsksForThePollThatFollowsIt)
{
    using Vessa::Services::Polljoy::IPolljoyService;
    Publish(
        std::string("GrowthFund/1/") + GrowthFundTierData::JsonName,
        Json::List(
            {Json::Table({{"TierLevel", 1}, {"isFree", true}, {"Price", 0.0}, {"SKU", ""}}),
             Json::Table({{"TierLevel", 2}, {"isFree", false}, {"Price", 4.99}, {"SKU", "growth_fund_tier2_4.99"}})}));
    Publish(std::string("GrowthFund/1/") + GrowthFundRewardData::JsonName, Json::List());
    int asked = 0;
    std::vector<Subscription> answers;
    const auto listen = [&] {
        const auto polls = New<IPolljoyService>();
        ServiceContainer::Register<IPolljoyService>(polls);
        answers.push_back(polls->PollNotAvailable.Subscribe([&](auto) { ++asked; }));
        answers.push_back(polls->PollIsReady.Subscribe([&](const auto&) { ++asked; }));
    };
    GoOnline();
    listen();
    StartStore();
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "bought qoxa_gems_1.99;");
    EXPECT_EQ(asked, 1);

    Charge("growth_fund_tier2_4.99");
    Ptr<GrowthFundService> fund;
    Relaunch([&] {
        listen();
        fund = New<GrowthFundService>();
        fund->Load(1);
    });
    ASSERT_EQ(Player()->EventGrowthFundTier & GrowthFundService::FlagOf(2), GrowthFundService::FlagOf(2));
    EXPECT_EQ(asked, 2);
}

/// The goods and the receipt that stops a second delivery are one write: when the VIP points, written after the gems,
/// cannot be saved, nothing of the purchase is kept and it stays pending; the next launch delivers it once.
TEST_F(Purchases, APurchaseWhoseDeliveryCannotBeSavedIsDeliveredOnceLater)
{
    GoOnline();
    StartStore();
    const int gems = Player()->UserGem;
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_vip_pt <> "
                                "old.user_vip_pt begin select raise(abort, 'no room'); end");
    // The wait ends, in words that keep the player from paying again.
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "failed qoxa_gems_1.99 NotSaved;");
    EXPECT_EQ(Player()->UserGem, gems);
    EXPECT_EQ(Received(), 0);
    EXPECT_NE(StoredSettings::GetString("store_pending_purchases"), "{}");

    Data->Connection()->Execute("drop trigger full");
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    EXPECT_EQ(Received(), 1);
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
}

// Every write of the delivery succeeds and the commit that ends it fails, as when the disk fills while the log grows:
// the player hears that the purchase waits, never that it came, and sees the gems that the save holds.
TEST_F(Purchases, APurchaseIsToldAsBoughtOnlyOnceItsCommitSucceeded)
{
    GoOnline();
    StartStore();
    const int gems = Player()->UserGem;
    {
        const RefusedCommits full(Data, {"user_data"});
        EXPECT_EQ(Buy("qoxa_gems_1.99"), "failed qoxa_gems_1.99 NotSaved;");
        EXPECT_GE(full.Refused(), 1);
        EXPECT_EQ(Player()->UserGem, gems);
        EXPECT_EQ(Received(), 0);
    }
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "bought qoxa_gems_1.99;");
    EXPECT_EQ(Player()->UserGem, gems + 200);
}

// The back end dies while the game waits to hear whether the receipt of a purchase holds: the wait ends in the words
// of a lost connection, not in silence, and the purchase, paid and unchecked, is delivered once at the next start.
TEST_F(Purchases, AWaitForTheReceiptsCheckEndsInWordsWhenTheBackEndDies)
{
    GoOnline();
    const std::string backend = _backend->Url();
    ScriptedServer dying([backend](const std::string& request) {
        const std::string line = request.substr(0, request.find("\r\n"));
        if (Strings::Contains(line, "/store/verify"))
            return ScriptedServer::Reply{.Ending = ScriptedServer::Then::Reset};
        const size_t start = line.find(' ') + 1;
        httplib::Client client(backend);
        const auto answer = client.Post(line.substr(start, line.find(' ', start) - start),
                                        request.substr(request.find("\r\n\r\n") + 4), "application/json");
        return ScriptedServer::Ok(answer ? answer->body : "");
    });
    SetBackend(dying.Url());
    StartStore();
    const int gems = Player()->UserGem;
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "failed qoxa_gems_1.99 Unchecked;");
    EXPECT_EQ(Player()->UserGem, gems);
    EXPECT_EQ(Received(), 0);

    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 100);
    EXPECT_EQ(Received(), 1);
}

// The store has charged, and its verify answers what the game cannot take for a verdict: a server error, a body that
// is no JSON, a verdict that it does not know. The player hears that the purchase is paid for and coming, never that it
// failed and should be tried again; the next start delivers it, once.
TEST_F(Purchases, APaidPurchaseWhoseCheckAnswersBadlyIsToldAsComingAndDeliveredOnce)
{
    GoOnline();
    const std::string backend = _backend->Url();
    const std::pair<const char*, ScriptedServer::Reply> spoilers[] = {
        {"a server error", {.Bytes = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\noops!"}},
        {"garbage", ScriptedServer::Ok("<html>\x01\xfe not json")},
        {"an unknown verdict", ScriptedServer::Ok(R"({"data":{"verdict":"maybe"}})")},
    };
    for (const auto& [spoiled, reply] : spoilers) {
        ScriptedServer proxy([backend, reply](const std::string& request) {
            const std::string line = request.substr(0, request.find("\r\n"));
            if (Strings::Contains(line, "/store/verify"))
                return reply;
            const size_t start = line.find(' ') + 1;
            httplib::Client client(backend);
            const auto answer = client.Post(line.substr(start, line.find(' ', start) - start),
                                            request.substr(request.find("\r\n\r\n") + 4), "application/json");
            return ScriptedServer::Ok(answer ? answer->body : "");
        });
        SetBackend(proxy.Url());
        StartStore();
        const int gems = Player()->UserGem;
        const int received = Received();
        EXPECT_EQ(Buy("qoxa_gems_1.99"), "failed qoxa_gems_1.99 Unchecked;") << spoiled;
        const auto alert = AlertFactory::CreatePurchaseFailedAlert(PurchaseFailure::Unchecked);
        EXPECT_THAT(alert->Content, HasSubstr("paid for")) << spoiled;
        EXPECT_THAT(alert->Content, testing::Not(HasSubstr("try again"))) << spoiled;
        EXPECT_EQ(Player()->UserGem, gems) << spoiled;

        // The next start reaches the sound server.
        Relaunch();
        EXPECT_EQ(Player()->UserGem, gems + 100) << spoiled;
        EXPECT_EQ(Received(), received + 1) << spoiled;
        Relaunch();
        EXPECT_EQ(Player()->UserGem, gems + 100) << spoiled;
        EXPECT_EQ(Received(), received + 1) << spoiled;
        DestroyNow(Service->GetObject());
    }
}

// What a crash report carries could be read by anyone on its way: the receipts that prove a payment stay out of it.
TEST_F(Purchases, TheCrashReportersBreadcrumbsCarryNoReceipt)
{
    GoOnline();
    StartStore();
    const auto reporter = SceneObject::Create("Reporter");
    reporter->AddComponent<Vessa::Diagnostics::VessaCrashReporter>();
    RunFrames(2);
    std::string receipt;
    Service->Purchase("qoxa_gems_1.99", "gems", [&](const StoreProduct& product) { receipt = product.Receipt; }, {});
    Settle();
    ASSERT_FALSE(receipt.empty());
    const std::string crumbs = Vessa::Diagnostics::VessaCrashReporter::GetBreadCrumbsString();
    EXPECT_THAT(crumbs, HasSubstr("OnPurchaseSucceededAction"));
    EXPECT_THAT(crumbs, testing::Not(HasSubstr(receipt)));
    DestroyNow(reporter);
}

/// What the crash reporter sends, each report as one text.
class ReportsKept : public Vessa::Diagnostics::IEventLoggable {
public:
    bool IsThreadable() const override { return true; }
    void LogEvent(const std::string& eventName, const Vessa::Diagnostics::EventParameters& parameters) override
    {
        std::string report = eventName;
        for (const auto& [name, value] : parameters)
            report += fmt::format("\n{}: {}", name, value.ToString());
        std::lock_guard lock(_mutex);
        _reports.push_back(std::move(report));
    }
    std::vector<std::string> Reports() const
    {
        std::lock_guard lock(_mutex);
        return _reports;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _reports;
};

// Beside the breadcrumbs of a sound purchase, the failures of one go into the crash reports too: a delivery that
// cannot be saved, and receipts that the store refuses. No report, nor its breadcrumbs, carries a receipt that the
// store gave.
TEST_F(Purchases, NoCrashReportCarriesAReceiptWhenPurchasesFail)
{
    GoOnline();
    StartStore();
    const auto reporter = SceneObject::Create("Reporter");
    reporter->AddComponent<Vessa::Diagnostics::VessaCrashReporter>();
    const auto reports = New<ReportsKept>();
    Vessa::Diagnostics::VessaCrashReporter::SetStatisticLogger(reports);
    RunFrames(2);

    Data->Connection()->Execute("create trigger full before update on user_data when new.user_vip_pt <> "
                                "old.user_vip_pt begin select raise(abort, 'no room'); end");
    EXPECT_THAT(Buy("qoxa_gems_1.99"), HasSubstr("failed"));
    Data->Connection()->Execute("drop trigger full");
    EXPECT_EQ(Buy("qoxa_gems_4.99"), "bought qoxa_gems_4.99;");
    const Json delivered = Service->DeliveredReceipts();
    const std::string receipt = delivered.At(0).ToString();
    std::string altered = receipt;
    altered[altered.size() / 3] = altered[altered.size() / 3] == 'A' ? 'B' : 'A';
    Data->SetSavedSetting(QoxaIapService::ReceiptsKey, UserConfigKey::Received_IAP_OrderId, "[]");
    StoredSettings::SetString("store_pending_purchases",
                              Json::Table({{"t1", Json::Table({{"id", "qoxa_gems_4.99"}, {"receipt", receipt}})},
                                           {"t2", Json::Table({{"id", "qoxa_gems_4.99"}, {"receipt", altered}})}})
                                  .Serialize());
    Store::RestorePurchases([](bool) {});
    Settle();
    Vessa::Diagnostics::VessaCrashReporter::SendStatisticsLog("a report after the purchases", "");

    const auto given = LocalBackend::Store(_server / "backend.db").Run("SELECT receipt FROM store_purchase");
    ASSERT_EQ(given.size(), 2u);
    std::vector<std::string> sent = reports->Reports();
    ASSERT_FALSE(sent.empty());
    EXPECT_THAT(sent.back(), HasSubstr("OnPurchaseSucceededAction")) << "the report carries the purchases' breadcrumbs";
    sent.push_back(Vessa::Diagnostics::VessaCrashReporter::GetBreadCrumbsString());
    for (const std::string& report : sent) {
        for (const Json& row : given)
            EXPECT_THAT(report, testing::Not(HasSubstr(row["receipt"].ToString())));
        EXPECT_THAT(report, testing::Not(HasSubstr(altered)));
    }
    Vessa::Diagnostics::VessaCrashReporter::SetStatisticLogger(nullptr);
    DestroyNow(reporter);
}

// The settings hold the purchases paid for and not yet delivered, and the device's id, by which the store knows them
// too: lost or damaged, they take neither with them.
TEST_F(Purchases, APaidPurchaseOutlivesLostOrDamagedSettings)
{
    GoOnline();
    StartStore();
    const int gems = Player()->UserGem;
    const std::string settings = DataFolder() + "/settings.json";
    for (const char* damage : {"gone", "{\"store_pending_purchases\": \"{\\\"1"}) {
        Data->Connection()->Execute("create trigger full before update on user_data when new.user_vip_pt <> "
                                    "old.user_vip_pt begin select raise(abort, 'no room'); end");
        Buy("qoxa_gems_1.99");
        Data->Connection()->Execute("drop trigger full");
        Relaunch({}, [&] {
            if (std::string_view(damage) == "gone")
                File::Delete(settings);
            else
                File::WriteAllText(settings, damage);
        });
    }
    EXPECT_EQ(Player()->UserGem, gems + 200);
    EXPECT_EQ(Received(), 2);
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems + 200);
}

// With the settings and the id's own file both lost while a purchase waits, the save gives the device its id back, and
// with it the purchase that the store keeps for it, delivered once.
TEST_F(Purchases, APaidPurchaseOutlivesTheLossOfBothFilesThatHoldTheDeviceId)
{
    GoOnline();
    StartStore();
    const std::string id = Device::Id();
    const int gems = Player()->UserGem;
    ASSERT_EQ(Data->Connection()->ExecuteScalar<std::string>("select device_id from user_data"), id);
    Data->Connection()->Execute("create trigger full before update on user_data when new.user_vip_pt <> "
                                "old.user_vip_pt begin select raise(abort, 'no room'); end");
    Buy("qoxa_gems_1.99");
    Data->Connection()->Execute("drop trigger full");
    Relaunch({}, [&] {
        File::Delete(DataFolder() + "/settings.json");
        File::Delete(DataFolder() + "/device-id");
    });
    EXPECT_EQ(Device::Id(), id);
    EXPECT_EQ(Player()->UserGem, gems + 100);
    EXPECT_EQ(Received(), 1);
    Relaunch();
    EXPECT_EQ(Device::Id(), id);
    EXPECT_EQ(Player()->UserGem, gems + 100);
}

TEST_F(Purchases, AReplayedOrAlteredReceiptIsRefused)
{
    GoOnline();
    StartStore();
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "bought qoxa_gems_1.99;");
    const int gems = Player()->UserGem;
    const Json delivered = Service->DeliveredReceipts();
    const std::string receipt = delivered.At(0).ToString();
    std::string altered = receipt;
    altered[altered.size() / 3] = altered[altered.size() / 3] == 'A' ? 'B' : 'A';
    // A copy of the game's records from before the delivery, and a forged receipt, are offered at launch.
    Data->SetSavedSetting(QoxaIapService::ReceiptsKey, UserConfigKey::Received_IAP_OrderId, "[]");
    StoredSettings::SetString("store_pending_purchases",
                              Json::Table({{"t1", Json::Table({{"id", "qoxa_gems_1.99"}, {"receipt", receipt}})},
                                           {"t2", Json::Table({{"id", "qoxa_gems_1.99"}, {"receipt", altered}})}})
                                  .Serialize());
    StoredSettings::Save();
    Relaunch();
    EXPECT_EQ(Player()->UserGem, gems);
    EXPECT_EQ(StoredSettings::GetString("store_pending_purchases"), "{}");
}

TEST_F(Purchases, OfflineTheStoreRefusesAtOnceAndFetchesFail)
{
    StartStore();
    EXPECT_FALSE(Service->IsInitialized());
    EXPECT_EQ(Buy("qoxa_gems_1.99"), "failed - Unknown;");
    int failed = 0;
    Service->FetchAdditionProduct("deal_1_0.99", {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Service->GetIAPProductList().empty());
}

TEST_F(Purchases, AFetchedProductCanBeBoughtAndItsFetchesGoOneAtATime)
{
    GoOnline();
    StartStore();
    std::string heard;
    Service->FetchAdditionProduct("deal_7_2.99", [&] { heard += "first;"; });
    Service->FetchAdditionProduct(
        std::vector<std::string>{"unknown_product"}, [&] { heard += "second;"; }, [&] { heard += "second failed;"; });
    Settle();
    EXPECT_EQ(heard, "first;second failed;");
    ASSERT_TRUE(Service->FindProduct("deal_7_2.99"));
    EXPECT_EQ(Service->FindProduct("deal_7_2.99")->Price, "$2.99");
    // No deal has it, so its caller grants it.
    EXPECT_EQ(Buy("deal_7_2.99"), "bought deal_7_2.99;");
}

// A step of a treasure may be bought before its fetch, which waits in the queue behind the other features', has
// described it: the purchase describes it itself, rather than be refused as unknown until the next launch.
TEST_F(Purchases, AProductThatNoFetchHasDescribedYetIsDescribedAndBought)
{
    GoOnline();
    StartStore();
    ASSERT_FALSE(Service->FindProduct("qoxa_et_spring_l3_0.99"));
    EXPECT_EQ(Buy("qoxa_et_spring_l3_0.99"), "bought qoxa_et_spring_l3_0.99;");
    EXPECT_EQ(Received(), 1);
    EXPECT_EQ(Buy("unknown_product"), "failed unknown_product ProductUnavailable;") << "what the store does not sell";
    ASSERT_EQ(Transactions().size(), 1u);
    EXPECT_EQ(Transactions().front()["finished"].ToString(), "1");
}

/// A back end that sells, and then answers a purchase badly, never answers it or has stopped: the last two are told as
/// the connection.
TEST_F(Purchases, ABadAnswerToAPurchaseChargesNothingAndIsTold)
{
    struct Case {
        const char* Name;
        std::function<void(const httplib::Request&, httplib::Response&)> Buy;
        const char* Reason = "Unknown";
    };
    std::atomic<bool> released = false;
    const Case cases[] = {
        {"error", [](const auto&, auto& response) { response.status = 500; }},
        {"malformed", [](const auto&, auto& response) { response.set_content("{\"data\": {", "application/json"); }},
        {"no receipt",
         [](const auto&, auto& response) {
             response.set_content(R"({"data": {"id": "qoxa_gems_1.99", "transaction": "t"}})", "application/json");
         }},
        {"cut off",
         [](const auto&, auto& response) {
             response.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                 return sink.write("{\"da", 4) && false;
             });
         }},
        {"tens of megabytes",
         [](const auto&, auto& response) {
             response.set_content(R"({"data": {"id": "qoxa_gems_1.99", "pad": ")" + std::string(48 << 20, 'x') + "\"}}",
                                  "application/json");
         }},
        // Past the store's time-out nothing is known to be bought: a charge that did go through is offered again by
        // the unfinished purchases.
        {"accepted and never answered",
         [&released](const auto&, auto&) {
             while (!released)
                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
         },
         "PurchasingUnavailable"},
        {"stopped", {}, "PurchasingUnavailable"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        released = false;
        httplib::Server server;
        server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        server.Post("/store/products", [](const auto&, auto& response) {
            response.set_content(R"({"data": [{"id": "qoxa_gems_1.99", "price": "$1.99", "title": "Purse of Gems"}]})",
                                 "application/json");
        });
        server.Post("/store/unfinished",
                    [](const auto&, auto& response) { response.set_content(R"({"data": []})", "application/json"); });
        if (test.Buy)
            server.Post("/store/buy", test.Buy);
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread listener([&] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
        SetBackend(fmt::format("http://127.0.0.1:{}", port));
        StartStore();
        ASSERT_TRUE(Service->IsInitialized());
        if (!test.Buy) {
            server.stop();
            listener.join();
        }
        const int gems = Player()->UserGem;
        EXPECT_EQ(Buy("qoxa_gems_1.99"), fmt::format("failed qoxa_gems_1.99 {};", test.Reason));
        EXPECT_EQ(Player()->UserGem, gems);
        EXPECT_FALSE(Service->IsPurchasing());
        released = true;
        if (test.Buy) {
            server.stop();
            listener.join();
        }
        FoundationTest::Relaunch();
        Reopen();
        StartPlayer();
    }
}

}
