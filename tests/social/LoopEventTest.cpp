/*
 * Covers recurring events in three steps. Ranking lines, request builders, windows and version
 * comparison are first checked as plain objects, with no server or database. The fixture then
 * writes rows straight into a local back end's store, lets the event system initialise against
 * that server, and reads back which events run as a virtual clock is moved. The last test replaces
 * the back end with a scripted server, so that it can choose the rank table and inspect the
 * requests that follow.
 */
#include "backend/Server.h"
#include "engine/RealTimeHold.h"
#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequestControl.h"
#include "net/ScriptedServer.h"
#include "net/WWWTranscoder.h"
#include "runtime/time/Clock.h"
#include "social/loopevent/EventScheduleSystemWebService.h"
#include "social/loopevent/EventSystemWebService.h"
#include "social/loopevent/LoopEventSystem.h"
#include "social/orbly/GlobalData.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa::Orbly;
using namespace Vessa::Orbly::LoopEvent;
using Orbly::Models::DB::EventInfo;
using Orbly::Models::DB::EventSchedule;

namespace {

// Joins one info row and one schedule row into an event without touching a database. The default
// dates span 2030, so the window alone decides unless a case passes narrower dates. The prize text
// holds a single entry, which the window test counts at its end.
Ptr<EventObject> Scheduled(const std::string& kind, const std::string& window, DateTime start = DateTime(2030, 1, 1),
                           DateTime end = DateTime(2030, 12, 31))
{
    auto info = New<EventInfo>();
    info->EId = 1;
    info->Prize = R"({"prize": [{"gem": 5}]})";
    auto schedule = New<EventSchedule>();
    schedule->EsId = 2;
    schedule->PeriodType = kind;
    schedule->PeriodInfo = window;
    schedule->StartDate = start;
    schedule->EndDate = end;
    return New<EventObject>(info, schedule);
}

TEST(RankingInfoTest, ALineReadsItsTextsAndDecimalNumbersAndFailsOnANumberItCannotRead)
{
    // Three kinds of reading meet in this line: numbers arrive as decimal texts, a name of the
    // wrong JSON type becomes none, and a key that is absent, as the picture's is here, becomes an
    // empty text. Absent win and lost counts read as 0.
    const RankingInfo line(Json::Parse(R"({"user_id": "d-1", "rank": "3", "rank_score": "7", "user_name": 12})"));
    EXPECT_EQ(line.UserId(), OptionalText("d-1"));
    EXPECT_FALSE(line.UserName()) << "a name that is a number is none, not its digits";
    EXPECT_EQ(line.PicPath(), OptionalText(""));
    EXPECT_EQ(line.Rank(), 3);
    EXPECT_EQ(line.RankScore(), 7.0f);
    EXPECT_EQ(line.Win(), 0);
    EXPECT_EQ(line.Lost(), 0);

    // Each line spoils one field: a JSON number, a null, a word, a fraction where a whole number
    // is due, and a value beyond 32 bits. The last one fails although the score is handed out as a
    // float, which could hold that size.
    for (const char* bad : {R"({"rank": 3})", R"({"rank": null})", R"({"win": "three"})", R"({"lost": "1.5"})",
                            R"({"rank_score": "99999999999"})"})
        EXPECT_THROW(RankingInfo(Json::Parse(bad)), Error) << bad << " reads as 0 no more";
}

// The values travel in the declared order, which puts the device before the platform in some actions and after it in
// others: each value must land under its own name.
TEST(EventWireModel, EachBuilderPutsItsValuesUnderTheirDeclaredNames)
{
    Vessa::WebService::Orbly::EventSystemWebService model;
    // Looks a value up by its declared name. The serialised lists below show positions only, so
    // they would not tell which name a value belongs to.
    const auto named = [](const auto& request, const char* key) { return request->GetParamValue(key).ToString(); };
    const auto five = model.ActionCurrentFive(7, "device-1", "Desktop", {});
    EXPECT_EQ(named(five, "deviceUniqueId"), "device-1");
    EXPECT_EQ(named(five, "platform"), "Desktop");
    const auto update = model.ActionUpdateEventUser(7, "device-1", "Desktop", "Ava", "", "{}", {});
    EXPECT_EQ(update->GetArguments().Serialize(), R"([7,"device-1","Desktop","Ava","","{}"])");
    // This builder takes the platform before the device, the reverse of the update call above.
    // Both are texts, so a swapped pair would compile and show only in this lookup.
    const auto registered = model.ActionRegEventUser(7, "Desktop", "device-1", "Ava", "", "{}", {});
    EXPECT_EQ(named(registered, "deviceUniqueId"), "device-1");
    const auto challenge = model.ActionChallenge(7, 3, "device-1", "Desktop", R"({"score":5})", "", {});
    EXPECT_EQ(named(challenge, "challengeData"), R"({"score":5})");
    EXPECT_EQ(named(challenge, "picData"), "");
    const auto finished = model.ActionFinishResetFromClient("device-1", "qoxa", "Desktop", "4,5", {});
    EXPECT_EQ(named(finished, "platform"), "Desktop");
    EXPECT_EQ(model.ActionResetEventData(9, {})->GetArguments().Serialize(), "[9]");
    using Conditions = Vessa::WebService::Orbly::EventSystemWebService::Conditions;
    // The table form places values by name: topCount is written first but travels last, and the
    // declared argument between the two, which the table leaves out, goes as null instead of
    // closing the gap.
    const auto top = model.ActionGetTopUser(Conditions{Json::Table({{"topCount", 10}, {"eid", 7}})}, {});
    EXPECT_EQ(top->GetArguments().Serialize(), "[7,null,10]");

    Vessa::WebService::Orbly::EventScheduleSystemWebService schedules;
    // The enabled flag and the dates are texts here and must arrive quoted, while the two ids stay
    // bare numbers.
    EXPECT_EQ(
        schedules.ActionUpdateEventSchedule(12, 3, "2030-05-01", "2030-05-31", "true", "continue", "{}", "none", {})
            ->GetArguments()
            .Serialize(),
        R"([12,3,"2030-05-01","2030-05-31","true","continue","{}","none"])");
    EXPECT_EQ(
        schedules
            .ActionGetEventByApp(
                Vessa::WebService::Orbly::EventScheduleSystemWebService::Conditions{Json::Table({{"app", "qoxa"}})}, {})
            ->GetArguments()
            .Serialize(),
        R"(["qoxa"])");
}

TEST(EventWindowTest, HoursLeftInEachKindOfWindow)
{
    // 15 May 2030 is a Wednesday, 17 May a Friday, 18 May a Saturday and 20 May a Monday.
    const auto weekend = Scheduled("continue_in_week", R"({"start_week":"5","end_week":"1","start_hour":"10",
        "end_hour":"22"})");
    // Equal start and end weekdays make a window within one day, here Wednesday from 10 to 22.
    const auto wednesday = Scheduled("continue_in_week", R"({"start_week":"3","end_week":"3","start_hour":"10",
        "end_hour":"22"})");
    // The Wednesday noon case lies inside both these days and these hours and still expects -1, so
    // this kind does not run when its window spans several days.
    const auto dailyWeek = Scheduled("daily_start", R"({"start_week":"1","end_week":"5","start_hour":"0",
        "end_hour":"23"})");
    // The start date carries its own hour, 10:00, later than the window's start hour of 8. At 9:00
    // the event is therefore not running yet. The end date has no hour, and the window's end hour
    // of 20 closes it on 3 May.
    const auto mayDays =
        Scheduled("continue", R"({"start_hour":"8","end_hour":"20"})", DateTime(2030, 5, 1, 10), DateTime(2030, 5, 3));
    // One number is unreadable and the end hour is absent. The event must count as not running,
    // without an error reaching the caller.
    const auto broken = Scheduled("continue_in_week", R"({"start_week":"x","end_week":"1","start_hour":"10"})");
    struct Case {
        const char* Name;
        Ptr<EventObject> Event;
        DateTime Now;
        // The expected result of RemainHour: hours to the end of the window, rounded up, or -1
        // when the event is not running. Zero is still running, at the last moment.
        int Hours;
    };
    // Saturday 9:00 to Monday 22:00 is two days and 13 hours, so 61; the start hour of 10 binds
    // only the Friday. From 1 May 10:00 to 3 May 20:00 is 14 + 24 + 20 = 58 hours, and 17:30 to
    // 20:00 is 2.5, which counts as 3. The exact end differs by window: 0 for the one over several
    // days, -1 for the one within a single day.
    const Case cases[] = {
        {"over the weekend, on Saturday", weekend, DateTime(2030, 5, 18, 9), 2 * 24 + 22 - 9},
        {"before its first hour", weekend, DateTime(2030, 5, 17, 9), -1},
        {"after its last hour", weekend, DateTime(2030, 5, 20, 23), -1},
        {"at its very end", weekend, DateTime(2030, 5, 20, 22), 0},
        {"outside its days", weekend, DateTime(2030, 5, 15, 12), -1},
        {"one day, in its hours", wednesday, DateTime(2030, 5, 15, 21, 30), 1},
        {"one day, at its end", wednesday, DateTime(2030, 5, 15, 22), -1},
        {"one day, before it", wednesday, DateTime(2030, 5, 15, 9), -1},
        {"a daily start over several days", dailyWeek, DateTime(2030, 5, 15, 12), -1},
        {"before the schedule starts", mayDays, DateTime(2030, 5, 1, 9), -1},
        {"from the schedule's start", mayDays, DateTime(2030, 5, 1, 10), 58},
        {"part of an hour counts whole", mayDays, DateTime(2030, 5, 3, 17, 30), 3},
        {"window numbers that are no numbers", broken, DateTime(2030, 5, 18, 12), -1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.Event->RemainHour(test.Now), test.Hours) << test.Name;
    EXPECT_EQ(weekend->PrizeList().Count(), 1);
}

TEST(EventWindowTest, VersionsCompareByTheirNumbers)
{
    // The result is 1 for a later first version, 0 for equal texts and -1 for an earlier one, but
    // -1 also answers whatever cannot be compared. A version without exactly three parts gives -1
    // in both directions, even against itself, while equal three-part texts give 0 before their
    // parts are read as numbers. Callers therefore cannot swap the arguments and negate the
    // result.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"1.10.0", "1.9.5", 1},
        {"3.1.0", "3.1.0", 0},
        {"3.0.9", "3.1.0", -1},
        {"1.2", "0.0.1", -1},
        {"0.0.1", "1.2", -1},
        {"1.2.3.4", "1.2.3.4", -1},
        // Told apart as texts, ordered as numbers.
        {"1.01.0", "1.1.0", 1},
        {"1.1.0", "1.01.0", 1},
        {"1.x.0", "1.x.0", 0},
        {"1.x.0", "1.2.0", -1},
    };
    for (const auto& [first, second, order] : cases)
        EXPECT_EQ(GlobalData::VersionCompare(first, second), order) << first << " against " << second;
}

/// The recurring events of a real back end on loopback, kept in the social database.
class LoopEventTest : public FoundationTest {
protected:
    LoopEventTest()
    {
        // The server works in the same folder from which Server() opens its store, so rows written
        // there are the ones it answers with. It has to exist before its address can be handed to
        // the client.
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
        GlobalData::InitOrblyDB();
    }
    // The connection is held by GlobalData and not by the fixture, so it would outlast the test if
    // it were not detached. This body runs before the members go, so the server is still up at
    // that point.
    ~LoopEventTest() override { GlobalData::DetachOrblyDB(); }

    // Runs one statement directly on the back end's store, past the client and its requests, with
    // the values bound to the question marks in order. The client learns of a change only through
    // its next initialisation.
    void Server(std::string_view sql, const std::vector<Json>& values = {})
    {
        LocalBackend::Store(_server / "backend.db").Run(sql, values);
    }

    // Adds or replaces an event of the app "qoxa", the name under which the tests start the
    // system. The stamp becomes last_update, which decides whether a later start fetches the row
    // again.
    void AddEvent(int id, const char* enable, const char* versionType, const char* versionInfo, int stamp)
    {
        Server(
            "INSERT OR REPLACE INTO loop_event (e_id, e_title, enable, app, platform, version_type, version_info, "
            "prize, last_update) VALUES (?, ?, ?, 'qoxa', 'ggl', ?, ?, '{\"prize\": []}', ?)",
            {std::to_string(id), fmt::format("Event {}", id), enable, versionType, versionInfo, std::to_string(stamp)});
    }

    void AddSchedule(int id, int event, const char* kind, const char* window, const char* end, int stamp)
    {
        // The statement names no columns, so the values must follow the table's own order: the end
        // date is bound before the kind and the window, unlike in this method's parameters.
        Server("INSERT OR REPLACE INTO loop_event_schedule VALUES (?, ?, '2030-05-01 00:00:00', ?, 'true', ?, ?, "
               "'none', ?)",
               {std::to_string(id), std::to_string(event), end, kind, window, std::to_string(stamp)});
    }

    /// Runs an initialisation to its end.
    void Initialise(const Ptr<LoopEventSystem>& system)
    {
        bool done = false;
        system->InitLoopEvent([&] { done = true; });
        // Waits for both the callback and an idle worker pool, so that no worker is busy when the
        // test reads the results. The callback refers to a local variable, another reason not to
        // return before it has run.
        EXPECT_TRUE(RunUntil(
            [&] { return Vessa::Threading::ThreadService::WorkerPool().WaitForIdle(std::chrono::seconds(10)) && done; },
            60));
    }

    // Lists the available events with the time each has left, as in "Event 1: 1 hr". The answer is
    // worked out at the moment of the call, so a test can move the clock and ask again without a
    // new initialisation.
    static std::vector<std::string> Running(const LoopEventSystem& system)
    {
        std::vector<std::string> running;
        for (const auto& event : system.GetAvailEvent())
            running.push_back(fmt::format("{}: {}", event->Title(), system.GetTimeDiff(*event)));
        return running;
    }

    TemporaryFolder _server;
    // Declared after the folder so that it is destroyed first, while its files still exist. It is
    // optional so that a test can take the server away midway.
    std::optional<LocalBackend::Server> _backend;
};

TEST_F(LoopEventTest, EveryOpeningOfTheSocialDatabaseSetsTheRetriesOfLaterRequests)
{
    // Opened already by the fixture: a second opening opens nothing, but sets the retries again.
    ASSERT_TRUE(GlobalData::GetDB());
    const auto connection = GlobalData::GetDB();
    // Values that differ from those the opening sets, so the 1 and 0.3 below can come only from
    // the second call.
    Vessa::Net::HttpRequestControl::MaxRetries = 0;
    Vessa::Net::HttpRequestControl::RetryDelay = 3;
    GlobalData::InitOrblyDB();
    EXPECT_EQ(GlobalData::GetDB(), connection);
    EXPECT_EQ(Vessa::Net::HttpRequestControl::MaxRetries.load(), 1);
    EXPECT_FLOAT_EQ(Vessa::Net::HttpRequestControl::RetryDelay.load(), 0.3f);
}

TEST_F(LoopEventTest, TheRunningEventsFollowTheServersClockAcrossADailyAndAWeeklyWindow)
{
    // Events 1 and 2 can run in client version 3.1.0. Event 3 is switched off, and event 4 wants a
    // version from 9.0.0 to 9.9.9. The stamps rise from row to row, so the last event and the last
    // schedule carry the highest marks, 13 and 24.
    AddEvent(1, "true", "version_all", "", 10);
    AddEvent(2, "true", "version_start", R"({"start_version":"1.0.0"})", 11);
    AddEvent(3, "false", "version_all", "", 12);
    AddEvent(4, "true", "version_range", R"({"start_version":"9.0.0","end_version":"9.9.9"})", 13);
    // Every Wednesday from 10 to 22, and each weekend from Friday 10:00 to Monday 22:00.
    const char* wednesday = R"({"start_week":"3","end_week":"3","start_hour":"10","end_hour":"22"})";
    const char* weekend = R"({"start_week":"5","end_week":"1","start_hour":"10","end_hour":"22"})";
    AddSchedule(21, 1, "continue_in_week", wednesday, "2030-12-31 00:00:00", 20);
    AddSchedule(22, 2, "continue_in_week", weekend, "2030-12-31 00:00:00", 21);
    AddSchedule(23, 3, "continue_in_week", wednesday, "2030-12-31 00:00:00", 22);
    AddSchedule(24, 4, "continue_in_week", wednesday, "2030-12-31 00:00:00", 23);
    // A second schedule for event 1, over the same weekends as event 2 but ended the day before
    // the first check. Event 1 must not show up on the Saturday because of it.
    AddSchedule(25, 1, "continue_in_week", weekend, "2030-05-14 00:00:00", 24);

    // Wednesday, half an hour before the window closes at 22:00, which rounds up to the one hour
    // expected below.
    Clock::UseVirtual(DateTime(2030, 5, 15, 21, 30));
    auto system = LoopEventSystem::Instantiate("qoxa", "3.1.0");
    EXPECT_TRUE(Running(*system).empty()) << "nothing runs before the server has told its time";
    Initialise(system);
    EXPECT_TRUE(system->IsReady());
    // The server's time when it answered, and the client's since: a few seconds on.
    EXPECT_LT((system->NowServerTime() - DateTime(2030, 5, 15, 21, 30)).Ticks(), TimeSpan::FromMinutes(1).Ticks());
    EXPECT_THAT(Running(*system), testing::ElementsAre("Event 1: 1 hr"));

    // Saturday 9:30 to Monday 22:00 is 60.5 hours, shown as 61. Nothing is fetched again: the
    // server time once learnt moves on with the client's clock.
    Clock::UseVirtual(DateTime(2030, 5, 18, 9, 30));
    EXPECT_THAT(Running(*system), testing::ElementsAre("Event 2: 61 hrs"));
    Clock::UseVirtual(DateTime(2030, 5, 20, 22, 30));
    EXPECT_TRUE(Running(*system).empty()) << "the weekend ends at Monday 22:00";

    // The rows stay in the social database, and the next start asks only for what changed since.
    const auto database = GlobalData::GetDB();
    // All four events and five schedules are stored, including those switched off, out of version
    // or ended. They are filtered when the running events are asked for, not when they are saved.
    EXPECT_EQ(database->ExecuteScalar<int>("SELECT COUNT(*) FROM event_info"), 4);
    EXPECT_EQ(database->ExecuteScalar<int>("SELECT COUNT(*) FROM event_schedule"), 5);
    system = LoopEventSystem::Instantiate("qoxa", "3.1.0");
    // The new system has not been initialised yet, so these marks, the highest stamps among the
    // stored rows, come from the database.
    EXPECT_EQ(system->Manager()->EventInfoLastUpdate(), 13);
    EXPECT_EQ(system->Manager()->EventScheduleLastUpdate(), 24);
    // The stamp of 30 lies above the stored mark of 13. Without raising it, the next start would
    // not be sent the change.
    Server("UPDATE loop_event SET enable = 'false', last_update = '30' WHERE e_id = '2'");
    // Another Saturday within event 2's weekend window, so only the switched-off flag can keep it
    // from running.
    Clock::UseVirtual(DateTime(2030, 5, 25, 12));
    Initialise(system);
    EXPECT_TRUE(Running(*system).empty()) << "a switched-off event stops";
    EXPECT_EQ(system->Manager()->GetEventInfo(2)->Enable, "false");
}

TEST_F(LoopEventTest, TablesInTheServersFormAreReadCellByCell)
{
    auto system = LoopEventSystem::Instantiate("qoxa", "3.1.0");
    const auto manager = system->Manager();
    // The title names the columns and each row is matched to it by position. Row 12 is read and
    // its unknown column ignored. The other rows try an id that is no number, an id alone, an id
    // sent as a JSON number, a row that is no list and an empty row.
    manager->UpdateEventSch(Json::Parse(R"({"title": ["es_id", "e_id", "start_date", "nonsense"],
        "data": [["12", "3", "2024-05-01", "x"], ["oops", "4"], ["13"], [14, "5"], "15", []]})"),
                            false);
    const auto schedule = manager->GetEventSchedule(12);
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->EId, 3);
    EXPECT_EQ(schedule->StartDate, DateTime(2024, 5, 1));
    // A column that the title does not name leaves its field empty.
    EXPECT_TRUE(schedule->PeriodType.empty());
    EXPECT_TRUE(manager->GetEventSchedule(13)) << "a row with only its id";
    EXPECT_FALSE(manager->GetEventSchedule(14)) << "an id that is no text";

    manager->UpdateEventRank(Json::Parse(R"({"title": ["event_id", "pic", "result_pic", "win"],
        "data": [["4", "me.png", "other.png", "2"], ["5", "", "", "1"]]})"),
                             false);
    // ResultPic is filled from the "pic" cell; the text in the "result_pic" cell does not end up
    // there.
    EXPECT_EQ(manager->GetEventRank(4)->ResultPic, "me.png");
    EXPECT_EQ(manager->GetEventRank(4)->Win, 2);
    // A reset removes the rank from the manager and from the table, where only event 5 of the two
    // rows is left.
    manager->UpdateEventRank(Json::Parse(R"({"title": ["event_id"], "data": [], "reset_eids": ["4"]})"), false);
    EXPECT_FALSE(manager->GetEventRank(4));
    EXPECT_EQ(GlobalData::GetDB()->ExecuteScalar<int>("SELECT COUNT(*) FROM event_rank"), 1);
    // The server is told of these resets too, so they hold without rows to go with them.
    manager->UpdateEventRank(Json::Parse(R"({"reset_eids": ["5"]})"), false);
    EXPECT_FALSE(manager->GetEventRank(5));

    // Tables without their parts change nothing.
    manager->UpdateEventInfo(Json::Parse(R"({"data": [["1"]]})"), false);
    EXPECT_FALSE(manager->GetEventInfo(1));
}

TEST_F(LoopEventTest, AnActionThatFailsReachesItsCallbackAsAFailure)
{
    AddEvent(1, "true", "version_all", "", 10);
    AddSchedule(21, 1, "continue", R"({"start_hour":"0","end_hour":"23"})", "2030-12-31 00:00:00", 20);
    auto system = LoopEventSystem::Instantiate("qoxa", "3.1.0");
    Initialise(system);
    // The manager takes the version and the time from its caller, so the initialisation above must
    // have supplied both the rows and the server's time.
    const auto event = system->Manager()->getSuitableEventSchList("3.1.0", system->NowServerTime()).at(0);

    // Gathers one entry per callback. Each action is awaited before the next begins, which fixes
    // the order that the checks rely on.
    std::vector<bool> answers;
    system->RegEventUser(*event, "Mira", Json::Table({{"look", "chic"}, {"score", 3}}),
                         [&](bool success) { answers.push_back(success); });
    EXPECT_TRUE(RunUntil([&] { return answers.size() == 1; }, 60));
    // Folds the success flag and both numbers into one value, so false stands for a failure that
    // also reports 0 and 0.
    system->CheckRating(*event,
                        [&](bool success, int mine, int all) { answers.push_back(success || mine != 0 || all != 0); });
    EXPECT_TRUE(RunUntil([&] { return answers.size() == 2; }, 60));
    EXPECT_THAT(answers, testing::ElementsAre(true, false));
    EXPECT_TRUE(system->GetUserRank(1)) << "the entry comes back as a rank";

    // From here nothing answers at the back end's address. The callback must still come, with a
    // failure and an empty list.
    _backend.reset();
    system->GetTopRankInfo(*event, 10, [&](bool success, std::vector<Ptr<RankingInfo>> ranks) {
        answers.push_back(success || !ranks.empty());
    });
    EXPECT_TRUE(RunUntil([&] { return answers.size() == 3; }, 60));
    EXPECT_FALSE(answers.back());
}

TEST_F(LoopEventTest, ARankTableThatTellsOfResetsIsConfirmedBeforeTheEventsAreReady)
{
    // The server's answer to each call of an envelope: the ranks, or the confirmation's.
    const auto answering = [](const std::string& ranks) -> ScriptedServer::Script {
        // The ranks are captured by copy because the server calls this script long after the outer
        // function has returned.
        return [ranks](const std::string& request) {
            // The body begins after the blank line that ends the headers. It is a form field whose
            // value, once decoded, is a JSON list of calls.
            const std::string form = request.substr(request.find("\r\n\r\n") + 4);
            const Json calls = Json::Parse(Vessa::Net::WWWTranscoder::URLDecode(form.substr(form.find('=') + 1)));
            std::string children;
            for (const Json& call : calls.Items()) {
                const bool confirms = call.Serialize().find("actionFinishResetFromClient") != std::string::npos;
                // Every call gets a child of its own that repeats both its ids, the envelope's and
                // the inner request's, so that the client can match answers to calls. Doubled
                // braces are literal ones in the format text.
                children += fmt::format(R"({}{{"type":"protocol","requestId":{},"data":{{"requestId":{},"data":{}}}}})",
                                        children.empty() ? "" : ",", call["id"].Serialize(),
                                        call["data"]["params"]["requestId"].Serialize(),
                                        confirms ? R"({"success":"1"})" : ranks);
            }
            return ScriptedServer::Ok(R"({"children":[)" + children + "]}");
        };
    };
    struct Case {
        const char* Name;
        std::string Ranks;
        bool Confirms;
    };
    // The key decides, not its content: an empty "reset_eids" list is confirmed just like one with
    // an entry, and only a table without the key needs no confirmation.
    const Case cases[] = {
        {"no resets", R"({"user_reg":"0","data":{"title":["event_id"],"data":[]}})", false},
        {"none reset", R"({"user_reg":"0","data":{"title":["event_id"],"data":[],"reset_eids":[]}})", true},
        {"one reset", R"({"user_reg":"0","data":{"title":["event_id"],"data":[],"reset_eids":["4"]}})", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // A new server for each case keeps its recorded requests apart from those of the case
        // before.
        ScriptedServer server(answering(test.Ranks));
        SetBackend(server.Url());
        const auto system = LoopEventSystem::Instantiate("qoxa", "3.1.0");
        bool done = false;
        // Runs the rank step by itself, with no download of events or schedules, and that is
        // enough to make the system ready.
        system->GetUserRankFromServer([&] { done = true; });
        EXPECT_TRUE(RunUntil(
            [&] { return Vessa::Threading::ThreadService::WorkerPool().WaitForIdle(std::chrono::seconds(10)) && done; },
            60));
        EXPECT_TRUE(system->IsReady());
        const auto requests = server.Requests();
        // One request fetches the ranks and a second confirms the resets. The count is taken after
        // the callback, so a confirmation sent later than that would be missed here and fail the
        // case.
        ASSERT_EQ(requests.size(), test.Confirms ? 2u : 1u);
        for (const std::string& request : requests)
            EXPECT_NE(Vessa::Net::WWWTranscoder::URLDecode(request).find(R"("android")"), std::string::npos)
                << "the events' server knows the game by its platform's name";
        if (test.Confirms)
            EXPECT_NE(requests.back().find("actionFinishResetFromClient"), std::string::npos);
    }
}

}
