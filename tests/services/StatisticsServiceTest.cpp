/*
 * Checks what the game reports about its player, from the call on the service to the event that
 * leaves it. Most tests put a recorder in place of the real collectors, set the player, profile or
 * preferences, make one call and compare the event's name and parameters. One test sends through
 * the real collector to a local back end and reads its database, and another listens to the
 * outside analytics channel. Others cover the stat logger, whose values are cached from the
 * preferences, and the argument lists of the statistics server's requests.
 */
#include "services/analytics/StatisticsService.h"
#include "backend/Server.h"
#include "device/Analytics.h"
#include "engine/RealTimeHold.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/UserStatLogger.h"
#include "services/analytics/VessaStatWebService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

using namespace Vessa::Diagnostics;
using Korrin::Services::StatisticsService;

namespace {
/// Keeps the named events that reach it.
class Recorder : public Object, public IStatisticsCollectable {
public:
    // The overrides with empty bodies leave no trace, so the counts of events in the tests cover
    // LogEvent alone.
    void LogIAP(const std::string&, IapState, IapType, const EventParameters&, const std::string&) override {}
    void LogApplicationLaunched(const EventParameters&, LaunchCallback) override {}
    void LogSession() override {}
    void LogLevelUp(int, const EventParameters&) override {}
    void LogEvent(const std::string& eventName, const EventParameters& parameters) override
    {
        Events.emplace_back(eventName, parameters);
    }

    std::vector<std::pair<std::string, EventParameters>> Events;
};

class Statistics : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        // Replaces the whole list, so the recorder is the only receiver. A test that wants the
        // real collector replaces the list again.
        _service->StatisticsCollectables = {_recorder};
    }

    Ptr<Recorder> _recorder = New<Recorder>();
    Ptr<StatisticsService> _service = New<StatisticsService>();
};
}

TEST_F(Statistics, ASocialTimeoutIsReportedWhateverLevelTheProfileHolds)
{
    for (const char* level : {"12", "", "none", "3.5"}) {
        DynamoDBService::MyUserProfile()->user_level = level;
        // Each round expects exactly one event, so those of the round before must go first.
        _recorder->Events.clear();
        EXPECT_NO_THROW(_service->LogSocialErrorMsg("GetUserProfile", std::vector<std::string>{"Request TimeOut"}))
            << level;
        ASSERT_EQ(_recorder->Events.size(), 1) << level;
        EXPECT_EQ(_recorder->Events[0].first, "social_error");
        EXPECT_EQ(_recorder->Events[0].second.at("errorMsg").To<std::vector<std::string>>(),
                  std::vector<std::string>{"Request TimeOut"});
    }
    // The loop leaves "3.5" in the profile, and that text reads as level 0, not as 3.
    EXPECT_EQ(DynamoDBService::MyUserProfile()->UserLevel(), 0);
}

TEST_F(Statistics, YesterdaysSalesAreReadUnderTheLocalDate)
{
    // Two in the morning in UTC is still the evening before, five hours west.
    Clock::UseVirtual(DateTime(2030, 3, 10, 2));
    // 02:00 on 10 March less five hours is 21:00 on 9 March, so the local yesterday is 8 March and
    // the sales are 500. Counting from the UTC date would find 9 March and report 7. The keys hold
    // month and day without leading zeros.
    Clock::SetZone(TimeSpan(-5, 0, 0));
    UserConfigService::Instance()->SetInt("user_sell_earn_3_8_2030", 500);
    UserConfigService::Instance()->SetInt("user_sell_earn_3_9_2030", 7);

    _service->LogNewDayFirstSession();
    // Put back before the assertions, because a failed ASSERT returns at once and would leave the
    // zone shifted for the tests after it.
    Clock::SetZone({});

    ASSERT_EQ(_recorder->Events.size(), 1);
    const EventParameters& sent = _recorder->Events[0].second;
    EXPECT_EQ(sent.at("last_day_played_sales_total").To<int>(), 500);
    EXPECT_TRUE(sent.at("last_day_played_was_record").To<bool>());
}

TEST_F(Statistics, TransactionsTrackWhatIsLeftOfBoughtCoins)
{
    using enum Korrin::Services::TransactionType;
    using Korrin::Services::TransactionSubType, Korrin::Services::TransactionSubSubType;
    const auto stats = Data->UserStatLogger();
    const auto log = [&](Korrin::Services::TransactionType type, TransactionSubType subType, int amount, int coinsNow) {
        // The player already holds the coins left after the transaction when it is logged. The
        // service works the earlier balance out from the amount: 600 after 100 came in gives 500
        // before, and 570 after 30 went out gives 600.
        Player()->UserCoin = coinsNow;
        _service->LogTransaction(type, subType, TransactionSubSubType::none, amount);
    };

    // Sending is still off here, so the call neither reports nor counts. That is why the same
    // purchase, repeated below, is number 0 in the sequence and leaves 100 bought coins, not 200.
    log(coins_in, TransactionSubType::iap, 100, 600);
    EXPECT_TRUE(_recorder->Events.empty());
    EXPECT_EQ(stats->TransactionSequence.Get(), 0);
    EXPECT_EQ(stats->CoinIapBalance.Get(), 0);

    _service->SendTransactionStat = true;
    log(coins_in, TransactionSubType::iap, 100, 600);
    log(coins_out, TransactionSubType::furni, 30, 570);
    log(coins_out, TransactionSubType::furni, 500, 70);
    log(coins_out, TransactionSubType::none, 10, 60);

    struct Expected {
        int Sequence, Before, After, In, Out, Outstanding, Actions, Purchases;
    };
    // The bought coins left go 100, then 100 - 30 = 70, then 0 rather than 70 - 500 = -430, and
    // stay at 0. The action count rises with the two furniture purchases but not with the last
    // row, which has no subtype and finds no bought coins left. The purchase count stays at 1
    // after the one purchase.
    const Expected expected[] = {
        {0, 500, 600, 100, 0, 100, 0, 1},
        {1, 600, 570, 0, 30, 70, 1, 1},
        {2, 570, 70, 0, 500, 0, 2, 1},
        {3, 70, 60, 0, 10, 0, 2, 1},
    };
    ASSERT_EQ(_recorder->Events.size(), std::size(expected));
    for (size_t step = 0; step < std::size(expected); ++step) {
        const auto& [name, sent] = _recorder->Events[step];
        const Expected& want = expected[step];
        const auto number = [&](const char* key) { return sent.at(key).To<int>(); };
        EXPECT_EQ(name, "transaction");
        EXPECT_EQ(number("sequence"), want.Sequence) << step;
        EXPECT_EQ(number("coins_before"), want.Before) << step;
        EXPECT_EQ(number("coins_after"), want.After) << step;
        EXPECT_EQ(number("coins_in"), want.In) << step;
        EXPECT_EQ(number("coins_out"), want.Out) << step;
        EXPECT_EQ(number("outstanding_bought_coins_balance"), want.Outstanding) << step;
        EXPECT_EQ(number("coin_action_sequence"), want.Actions) << step;
        EXPECT_EQ(number("coin_purchase_sequence"), want.Purchases) << step;
        // The enumerator none goes out as an empty text, not as the word "none"; the same holds
        // for the subtype checked after the loop.
        EXPECT_EQ(sent.at("subsubtype").ToString(), "");
    }
    EXPECT_EQ(_recorder->Events[3].second.at("subtype").ToString(), "");
    EXPECT_EQ(_recorder->Events[0].second.at("subtype").ToString(), "iap");

    stats->GemIapBalance = -5;
    EXPECT_EQ(stats->GemIapBalance.Get(), 0) << "a balance is never stored below 0";
}

// The furniture rows call the register "register", which the events carry too, though the member needs an underscore.
TEST_F(Statistics, ARegisterIsFoundByItsNameAndLoggedUnderIt)
{
    using namespace Korrin::Services;
    const auto kind = StatisticsService::GetTransactionSubSubTypeByFurnitureType("register");
    EXPECT_EQ(kind, TransactionSubSubType::register_);
    EXPECT_EQ(StatisticsService::GetTransactionSubSubTypeByFurnitureType("display_lip_mascara"),
              TransactionSubSubType::display_lip_mascara);
    // The lookup minds case: "Rack" misses the enumerator rack, and a miss gives none instead of
    // throwing.
    EXPECT_EQ(StatisticsService::GetTransactionSubSubTypeByFurnitureType("Rack"), TransactionSubSubType::none)
        << "exactly that name";

    _service->SendTransactionStat = true;
    _service->LogTransaction(TransactionType::gems_out, TransactionSubType::unlock_furni, kind, 5);
    _service->LogTransaction(TransactionType::gems_out, TransactionSubType::unlock_furni, TransactionSubSubType::rack,
                             5);
    ASSERT_EQ(_recorder->Events.size(), 2u);
    // The underscore of register_ exists only in the code; the name sent must match the furniture
    // row.
    EXPECT_EQ(_recorder->Events[0].second.at("subsubtype").ToString(), "register");
    EXPECT_EQ(_recorder->Events[1].second.at("subsubtype").ToString(), "rack");
}

TEST_F(Statistics, AQuestEventReachesTheBackEndWithThePlayersCounters)
{
    TemporaryFolder server;
    const LocalBackend::Server backend(0, server.Path(), server.Path());
    SetBackend(backend.Url());
    const auto collector = StatisticsCollector::Instantiate(Details);
    // From here on events go to the back end and no longer to the recorder, so the results must be
    // read from the database.
    _service->StatisticsCollectables = {collector};
    Player()->UserCoin = 250;

    _service->LogQuestCompleted(42);
    _service->LogTransferPlayerPreferences("settings-getHighestLevel");
    // The rows are read straight from the store below, so the requests have to be finished first.
    ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
    RunFrames(2);

    std::vector<std::pair<std::string, Json>> events;
    // Ordering by id gives the rows in the order in which they were stored, so the quest comes
    // before the transfer.
    for (const Json& row : LocalBackend::Store(server / "backend.db")
                               .Run("SELECT arguments FROM event WHERE action = 'actionAddEvent' ORDER BY id", {})) {
        // The column holds the request's argument list as JSON. Place 3 is the event type and
        // place 6 the parameters, which are themselves JSON inside a text and so need a second
        // parse. A change to the order of the action's arguments moves these places.
        const Json arguments = Json::Parse(row["arguments"].ToString());
        events.emplace_back(arguments.At(3).ToString(), Json::Parse(arguments.At(6).ToString()));
    }
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].first, "quest_completed");
    const Json& quest = events[0].second;
    EXPECT_EQ(quest["quest_id"], Json(42));
    // The caller passed only the quest id; the coins, level, version and country were added on the
    // way.
    EXPECT_EQ(quest["current_coins"], Json(250));
    EXPECT_EQ(quest["current_level"], Json(Player()->UserLevel.Get()));
    EXPECT_EQ(quest["current_version"], Json(Details->ApplicationVersion));
    EXPECT_EQ(quest["client_country"], Json("Unknown"));
    EXPECT_EQ(events[1].first, "transfer_player_preferences");
    EXPECT_EQ(events[1].second["transfer_point"], Json("settings-getHighestLevel"));
}

// The rewarded videos' count and the date of the last live in the preferences, so that a later run reads them; a
// stored text that is no date reads as none, and the date is read from the preferences only until one is found.
TEST_F(Statistics, TheRewardedVideosCountAndLastDateOutliveTheLogger)
{
    using Korrin::Services::UserStatLogger;
    const auto config = UserConfigService::Instance();
    config->SetString("RewardedAdsLastShown", "not a date");
    const DateTime shown(2027, 1, 1, 12, 30, 5);
    {
        // The inner scope ends this logger's life, so the one made after it can know the count and
        // the date only from the preferences.
        UserStatLogger stats;
        EXPECT_EQ(stats.RewardedAdsShown.Get(), 0);
        EXPECT_EQ(stats.RewardedAdsLastShownDateTime(), DateTime::MinValue());
        ++stats.RewardedAdsShown;
        ++stats.RewardedAdsShown;
        stats.SetRewardedAdsLastShownDateTime(shown);
        EXPECT_EQ(stats.RewardedAdsLastShownDateTime(), shown);
    }
    UserStatLogger later;
    EXPECT_EQ(later.RewardedAdsShown.Get(), 2);
    EXPECT_EQ(later.RewardedAdsLastShownDateTime(), shown);
    // Changes the preferences behind the logger's back. It has found a date already and keeps
    // 2027, while a new logger reads 2020.
    config->SetDateTime("RewardedAdsLastShown", DateTime(2020, 5, 6));
    EXPECT_EQ(later.RewardedAdsLastShownDateTime(), shown) << "read once";
    EXPECT_EQ(UserStatLogger().RewardedAdsLastShownDateTime(), DateTime(2020, 5, 6));
}

// The session number and the camera flags are read once a run; a camera flag written as it reads already leaves the
// preferences alone.
TEST_F(Statistics, TheSessionNumberAndTheCameraFlagsAreReadOnce)
{
    using Korrin::Services::UserStatLogger;
    const auto config = UserConfigService::Instance();
    config->SetInt("SessionNumber", 4);
    UserStatLogger stats;
    EXPECT_EQ(stats.SessionNumber.Get(), 4);
    config->SetInt("SessionNumber", 9);
    EXPECT_EQ(stats.SessionNumber.Get(), 4) << "read once";
    // Counts on from the cached 4, not from the 9 written meanwhile, and stores 5 over that 9.
    ++stats.SessionNumber;
    EXPECT_EQ(config->GetInt("SessionNumber"), 5);
    config->SetInt("SessionNumber", 11);
    EXPECT_EQ(stats.SessionNumber.Get(), 5) << "a write is kept";

    // Assigning a value equal to the one read writes nothing, so the key does not come into being.
    // The assignment of true below differs from what was read and is stored.
    stats.DidCamRotate = false;
    EXPECT_FALSE(config->HasKey("DidCamRotate")) << "the value was false already";
    stats.DidCamZoomIn = true;
    EXPECT_TRUE(config->GetBool("DidCamZoomIn"));
    // The logger that wrote true goes on answering true; only a new one sees the changed
    // preference.
    config->SetBool("DidCamZoomIn", false);
    EXPECT_TRUE(stats.DidCamZoomIn.Get());
    EXPECT_FALSE(UserStatLogger().DidCamZoomIn.Get());
}

// The reach of the level downloads and a signed-in account whose id was never kept, each with what it reports.
TEST_F(Statistics, TheDownloadReachAndAMissingAccountIdAreReported)
{
    UserConfigService::Instance()->SetString("CountryCode", "NZ");
    _service->LogBundleDownloadLevel();
    DynamoDBService::MyUserProfile()->user_id = "u-7";
    // The profile has a user id but an empty Facebook id, and the report carries both as they
    // stand.
    DynamoDBService::MyUserProfile()->facebook_id = "";
    _service->LogFacebookIssue();
    ASSERT_EQ(_recorder->Events.size(), 2);
    EXPECT_EQ(_recorder->Events[0].first, "user_bundle_download_level");
    EXPECT_EQ(_recorder->Events[0].second.at("bundle_download_level").To<int>(), 5);
    EXPECT_EQ(_recorder->Events[0].second.at("country_code").ToString(), "NZ");
    EXPECT_EQ(_recorder->Events[1].first, "facebook_issue");
    EXPECT_EQ(_recorder->Events[1].second.at("user_id").ToString(), "u-7");
    EXPECT_EQ(_recorder->Events[1].second.at("facebook_id").ToString(), "");
}

// A member leaving counts the club without her; the counts come as texts, and one that is no number fails the report
// after the club's status has gone out.
TEST_F(Statistics, AClubsMembersAreCountedWithoutTheOneWhoLeaves)
{
    // Each call sends two events, the club's status and then its member counts, so the leaving
    // fills places 0 and 1 and the joining 2 and 3. The last argument is true for leaving: 12
    // members become 11, while on joining the 12 is sent unchanged.
    _service->LogClubMemberStatus("9000000001", "12", "50", true);
    _service->LogClubMemberStatus("9000000001", "12", "50", false);
    ASSERT_EQ(_recorder->Events.size(), 4);
    for (const auto& [index, status, members] : {std::tuple{0, "leave_club", 11}, std::tuple{2, "join_club", 12}}) {
        EXPECT_EQ(_recorder->Events[index].first, "club_status");
        EXPECT_EQ(_recorder->Events[index].second.at("status").ToString(), status);
        const auto& [name, counts] = _recorder->Events[index + 1];
        EXPECT_EQ(name, "club_member_status");
        // This id is above 2147483647, the largest 32-bit int, so it has to be read as 64 bits.
        EXPECT_EQ(counts.at("club_id").To<std::int64_t>(), 9000000001);
        EXPECT_EQ(counts.at("current_member").To<int>(), members);
        EXPECT_EQ(counts.at("member_limit").To<std::int64_t>(), 50);
    }

    _recorder->Events.clear();
    // The limit is parsed only after the status has gone out, so one event remains. The member
    // count is parsed before that, so the bad "twelve" below adds none.
    EXPECT_ANY_THROW(_service->LogClubMemberStatus("9000000001", "12", "fifty", false));
    ASSERT_EQ(_recorder->Events.size(), 1);
    EXPECT_EQ(_recorder->Events[0].first, "club_status");
    EXPECT_ANY_THROW(_service->LogClubMemberStatus("9000000001", "twelve", "50", false));
    EXPECT_EQ(_recorder->Events.size(), 1) << "a bad count stops it before anything is sent";
}

// A flow of currency carries the player as she is when the outside analytics is ready, every value as text, after the
// caller's own.
TEST_F(Statistics, AFlowOfCurrencyCarriesThePlayerAsTextWhenTheAnalyticsIsReady)
{
    std::vector<Analytics::Event> heard;
    const auto listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        if (event.To == Analytics::Channel::Analytics)
            heard.push_back(event);
    });
    const auto analytics = New<Korrin::Services::QoxaGoogleAnalyticsService>();
    analytics->Init();
    Player()->UserCoin = 300;
    analytics->LogTransactionInOutEvent("coinsIn", {{"TransactionContext", "Quest"}, {"AmountGained", 40}});
    // The flow was logged at 300 coins, but the event is put together in a later frame. It
    // therefore carries the 340 coins and the cheat flag set here, after the call.
    Player()->UserCoin = 340;
    Data->UserStatLogger()->IsCheatMode = true;
    RunFrames(3);

    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].Name, "coinsIn");
    std::vector<std::string> names;
    // The names are gathered in the order of the table, so the check below also fixes that the
    // caller's two entries come first.
    for (const auto& [name, value] : heard[0].Details) {
        names.push_back(name);
        EXPECT_TRUE(value.Is<std::string>()) << name;
    }
    EXPECT_THAT(names, testing::ElementsAre("TransactionContext", "AmountGained", "userID", "userLevel", "coinAmount",
                                            "gemAmount", "keyAmount", "ticketAmount", "installDate", "country",
                                            "daysInstalled", "sessionNumber", "iapSpent", "isCheatUser", "vipLevel"));
    EXPECT_EQ(heard[0].Details.at("AmountGained").ToString(), "40");
    EXPECT_EQ(heard[0].Details.at("coinAmount").ToString(), "340");
    EXPECT_EQ(heard[0].Details.at("isCheatUser").ToString(), "True");
}

// A failure of the device facts is a warning, not an exception, which would go out again as a crash report.
TEST_F(Statistics, TheDeviceFactsFailWithoutACrashReport)
{
    // Makes sure that no collector is left from an earlier test; with one present, the call below
    // would not meet the failure it is meant to.
    ASSERT_THROW(StatisticsCollector::Instance(), StateError) << "no collector to ask for the facts";
    int exceptions = 0;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Exception)
            ++exceptions;
    });
    _service->LogDeviceInfo();
    EXPECT_EQ(exceptions, 0);
    EXPECT_TRUE(_recorder->Events.empty());

    const auto collector = StatisticsCollector::Instantiate(Details);
    // The same call now finds its collector and sends the facts, so the silence before came from
    // the missing collector alone.
    _service->LogDeviceInfo();
    ASSERT_EQ(_recorder->Events.size(), 1);
    EXPECT_EQ(_recorder->Events[0].first, "device_info");
    EXPECT_EQ(_recorder->Events[0].second.size(), 12);
    EXPECT_EQ(_recorder->Events[0].second.at("version").ToString(), Details->ApplicationVersion);
}

// Each action of the statistics server has a builder by its arguments and one by a table of them: both give the same
// argument list, in the declared order; an action without arguments takes only its handler.
TEST(StatisticsModel, TheBuildersByArgumentsAndByATableGiveTheSameArguments)
{
    using Model = Vessa::Diagnostics::WebService::VessaStatWebService;
    const auto byArguments =
        Model().ActionAddEvent("qoxa", "Desktop", "s-1", "quest", "device-1", "udid", "{}", {})->GetArguments();
    const Json table = Json::Table({{"app", "qoxa"},
                                    {"platform", "Desktop"},
                                    {"session_id", "s-1"},
                                    {"event_type", "quest"},
                                    {"device_unique_id", "device-1"},
                                    {"openudid", "udid"},
                                    {"parm_string", "{}"}});
    // The parameters stay a quoted text "{}" inside the list and do not become a nested object.
    // Numbers, as in the checks below, stand without quotes.
    EXPECT_EQ(byArguments.Serialize(), R"(["qoxa","Desktop","s-1","quest","device-1","udid","{}"])");
    EXPECT_EQ(Model().ActionAddEvent(Model::Conditions{table}, {})->GetArguments().Serialize(),
              byArguments.Serialize());
    EXPECT_EQ(Model().ActionGetSession({})->GetArguments().Serialize(),
              Model().ActionGetSession(Model::Conditions{Json::Table()}, {})->GetArguments().Serialize());
    EXPECT_EQ(Model().ActionDelete(7, {})->GetArguments().Serialize(), "[7]");
    EXPECT_EQ(Model().FindAll(1, 2, "09:00", "2030-05-17", 3, "{}", Model::MatrixHandler())->GetArguments().Serialize(),
              R"([1,2,"09:00","2030-05-17",3,"{}"])");
    EXPECT_EQ(Model().Name(), "Vessa_Orbly_OrblyStatistics");
    EXPECT_EQ(Model::Row::DataModel().Header().size(), 6u);
}
