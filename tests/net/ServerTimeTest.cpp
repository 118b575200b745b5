/*
 * Drives the game's network calls against loopback servers with scripted answers, or against a
 * local back end, and checks what reaches the callbacks. A typical test points the backend address
 * at a server, starts a call, runs frames until the callback has noted an answer, then runs some
 * more so that a surplus callback would show up too. The backend address, the contest server path
 * and the process clock are shared by the whole process, so tests set the addresses before they
 * call, and those that change the contest path put it back. The profile tests need no server and
 * check how a record is read from JSON.
 */
#include "net/NetworkTest.h"

#include "app/AppDelegate.h"
#include "backend/Server.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebRequest.h"
#include "foundation/io/ProjectPath.h"
#include "net/NetworkManager.h"
#include "net/WWWTranscoder.h"
#include "runtime/ScopeExit.h"
#include "runtime/threading/ManualResetEvent.h"
#include "runtime/time/Clock.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/Folders.h"

namespace WWWTranscoder = Vessa::Net::WWWTranscoder;

namespace {
// Adds to the network fixture a script that speaks the envelope format, a way to collect the
// answers of the server time call, and a folder for the local back ends.
class ServerTimeThreads : public NetworkTest {
protected:
    /// Answers every call of an envelope with the same payload, under the ids that the call carries.
    static ScriptedServer::Script AnsweringWith(const std::string& payload)
    {
        // The payload is captured by value because the script runs on the server's thread after
        // this function has returned.
        return [payload](const std::string& request) {
            // The body is a form with one field. What follows the blank line is cut after its
            // first '=', and the URL-decoded rest is the JSON list of calls.
            const std::string form = request.substr(request.find("\r\n\r\n") + 4);
            const Json calls = Json::Parse(WWWTranscoder::URLDecode(form.substr(form.find('=') + 1)));
            std::string children;
            for (const Json& call : calls.Items())
                children += fmt::format(R"({}{{"type":"protocol","requestId":{},"data":{{"requestId":{},"data":{}}}}})",
                                        children.empty() ? "" : ",", call["id"].Serialize(),
                                        call["data"]["params"]["requestId"].Serialize(), payload);
            return ScriptedServer::Ok(R"({"children":[)" + children + "]}");
        };
    }

    /// What the social server's clock answered, once the call has ended.
    std::vector<std::pair<LoadingStatus, DateTime>> AskServerTime()
    {
        // The callback refers to this local list, so the call has to be over before the function
        // returns.
        std::vector<std::pair<LoadingStatus, DateTime>> answers;
        DynamoDBService::GetServerTime(
            [&](LoadingStatus status, DateTime time) { answers.emplace_back(status, time); });
        Await([&] { return !answers.empty(); });
        AwaitQuiet();
        // Running on after the first answer gives a second callback time to land in the list,
        // where ElementsAre would count it.
        RunSeconds(20);
        return answers;
    }

    TemporaryFolder _files;
};

const DateTime Noon = *DateTime::TryParse("2030-01-31 12:00:00");
}

TEST_F(ServerTimeThreads, TheSocialServersClockAlwaysCallsBackOnce)
{
    // Only an object with a readable time succeeds. The last payload holds a good time, but as a
    // bare string instead of under "time", and so fails with the minimum.
    const std::pair<const char*, std::pair<LoadingStatus, DateTime>> cases[] = {
        {R"({"time":"2030-01-31 12:00:00"})", {LoadingStatus::SUCCESS, Noon}},
        {R"({})", {LoadingStatus::FAIL, DateTime::MinValue()}},
        {R"({"time":""})", {LoadingStatus::FAIL, DateTime::MinValue()}},
        {R"({"time":"tomorrow at noon"})", {LoadingStatus::FAIL, DateTime::MinValue()}},
        {R"("2030-01-31 12:00:00")", {LoadingStatus::FAIL, DateTime::MinValue()}},
    };
    for (const auto& [payload, answer] : cases) {
        SCOPED_TRACE(payload);
        // Every payload gets a server of its own on a new port, so the backend has to be pointed
        // at it again in each round.
        ScriptedServer server(AnsweringWith(payload));
        SetBackend(server.Url());
        EXPECT_THAT(AskServerTime(), testing::ElementsAre(answer));
    }

    // Here no connection comes about at all, and the caller must still hear of it exactly once.
    SetBackend(ScriptedServer::RefusingUrl());
    EXPECT_THAT(AskServerTime(), testing::ElementsAre(std::pair(LoadingStatus::FAIL, DateTime::MinValue())));
    SetBackend("");
    EXPECT_THAT(AskServerTime(), testing::ElementsAre(std::pair(LoadingStatus::FAIL, DateTime::MinValue())));
}

TEST_F(ServerTimeThreads, TheLightFrameworksTimeQueryFailsAloudWhenTheGameRejectsIt)
{
    const LocalBackend::Server backend(0, _files.Path(), _files.Path());
    // Ok() writes a Content-Length header and no Date, so this answer has a good status and still
    // holds no time to read.
    ScriptedServer dateless(ScriptedServer::Ok("no date"));
    const auto manager = SceneObject::Create("Network")->AddComponent<newframework::NetworkManager>();
    manager->SetNetworkHandler(GameController::NetworkHandler);

    for (const std::string& url : {backend.Url(), dateless.Url(), ScriptedServer::RefusingUrl(), std::string()}) {
        SCOPED_TRACE(url);
        SetBackend(url);
        std::vector<newframework::NetworkStatus> answers;
        DateTime answered;
        manager->AskFromTime([&](newframework::NetworkStatus status, DateTime time) {
            answers.push_back(status);
            answered = time;
        });
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
        // A few more frames, so that a second callback would lengthen the list and fail the match
        // below.
        RunFrames(5);
        const bool isGood = url == backend.Url();
        EXPECT_THAT(answers, testing::ElementsAre(isGood ? newframework::NetworkStatus::SUCCESS
                                                         : newframework::NetworkStatus::FAIL));
        // Checks both directions: a failure must hand over the minimum, and the back end's success
        // must hand over something else.
        EXPECT_EQ(answered == DateTime::MinValue(), !isGood);
    }
}

// A contest call aborts only an unfinished one of its own kind under its function and key: the JSON post of a
// submission goes on while the same function is called again without arguments, and a second post aborts the first.
TEST_F(ServerTimeThreads, AContestCallAbortsOnlyAnEarlierOneOfItsOwnKind)
{
    using newframework::NetworkManager;
    // The event and the counter are declared before the server, so they outlive its thread, whose
    // script refers to both.
    ManualResetEvent release;
    std::atomic<int> served = 0;
    ScriptedServer server([&](const std::string&) {
        // Holds back only the first request since the counter was last zero. The server works in
        // turn, so a second connection waits behind the held one until the release.
        if (served++ == 0)
            release.Wait();
        return ScriptedServer::Ok("done");
    });
    SetBackend(server.Url());
    // Puts the shared path back even when a failed ASSERT leaves the test early.
    const ScopeExit path(
        [previous = ProjectPath::CONTEST_SERVER_PATH] { ProjectPath::CONTEST_SERVER_PATH = previous; });
    ProjectPath::CONTEST_SERVER_PATH = server.Url() + "/";
    const auto manager = SceneObject::Create("Network")->AddComponent<NetworkManager>();
    std::vector<std::string> answers;
    // Tags each answer with the name of its call, as in "post true done", so the list tells which
    // calls were answered and which were dropped.
    const auto noting = [&answers](std::string name) {
        return [&answers, name](newframework::NetworkStatus status, const std::string& text) {
            answers.push_back(fmt::format("{} {} {}", name, status == newframework::NetworkStatus::SUCCESS, text));
        };
    };
    const auto submit = [&](std::string name, bool withArguments) {
        manager->GetResponse("actionSubmitContest", "k",
                             withArguments ? std::optional(NetworkManager::Arguments{{"a", "1"}}) : std::nullopt,
                             noting(std::move(name)));
    };
    submit("post", true);
    // The first call has to be with the server before the second starts, or there would be nothing
    // unfinished to abort.
    ASSERT_TRUE(RunUntil([&] { return served > 0; }));
    submit("bare", false);
    RunFrames(5);
    release.Set();
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    // Unordered, because the test is about both calls being answered and not about which callback
    // runs first.
    EXPECT_THAT(answers, testing::UnorderedElementsAre("post true done", "bare true done"));

    answers.clear();
    // Both earlier calls have been answered, so the counter can start over, and with the event
    // reset the next request is held again.
    served = 0;
    release.Reset();
    submit("first", true);
    ASSERT_TRUE(RunUntil([&] { return served > 0; }));
    submit("second", true);
    RunFrames(5);
    release.Set();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // The first post's answer is released as well, so these frames give it the chance to arrive
    // wrongly after the second's.
    RunFrames(20);
    EXPECT_THAT(answers, testing::ElementsAre("second true done"));
}

// Both probes want exactly "1". The controller's reads the answer alone, so that a "1" that came with an error status
// passes; the application's start and resume want a success too. Anything else, and an address that answers nothing,
// calls nothing back.
TEST_F(ServerTimeThreads, TheConnectionProbesGoByTheTextAndTheApplicationsByTheStatusToo)
{
    using Probe = void (*)(const std::string&, std::function<void()>);
    struct Case {
        std::string Answer;
        bool PassesController;
        bool PassesApplication;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nConnection: close\r\n\r\n1", true, true},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 1\r\nConnection: close\r\n\r\n1", true, false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n1\n", false, false},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\nConnection: close\r\n\r\n0", false, false},
    };
    for (const auto& [probe, name] : {std::pair<Probe, const char*>{&GameController::CheckConnection, "controller"},
                                      std::pair<Probe, const char*>{&AppDelegate::CheckConnection, "application"}}) {
        const bool isController = probe == &GameController::CheckConnection;
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(name) + ": " + test.Answer);
            const bool passes = isController ? test.PassesController : test.PassesApplication;
            ScriptedServer server(ScriptedServer::Reply{test.Answer});
            SetBackend(server.Url());
            int calls = 0;
            probe(server.Url() + "/connection_testing.txt", [&] { ++calls; });
            // A call that should come may take up to 10, while one that should not come is waited
            // for in full, so that limit is kept at 1.
            EXPECT_EQ(AwaitInRealTime([&] { return calls > 0; }, passes ? 10 : 1), passes);
            RunFrames(5);
            // Counted again after some more frames, since the wait above ends at the first call
            // and would miss a second.
            EXPECT_EQ(calls, passes ? 1 : 0);
        }
        SCOPED_TRACE(name);
        SetBackend(ScriptedServer::RefusingUrl());
        int calls = 0;
        probe(ScriptedServer::RefusingUrl() + "/connection_testing.txt", [&] { ++calls; });
        EXPECT_FALSE(AwaitInRealTime([&] { return calls > 0; }, 1));
    }
}

// A date without a time, a day-first date and a word all leave the default DateTime, and the
// fields around them are still read. In the wearing list "a,none,b" the entry "none" is dropped,
// which leaves a and b.
TEST(UserProfileRecord, ALoginTimeThatCannotBeReadLeavesTheMinimumAndTheRestIsRead)
{
    for (const char* loginTime : {"", "2030-01-31", "31/01/2030 12:00:00", "never", "2030-01-31 12:00:00"}) {
        SCOPED_TRACE(loginTime);
        Json table = Json::Table({{"user_id", "u1"}, {"user_level", "7"}, {"wearing_list", "a,none,b"}});
        // An empty text is not set at all, so it stands for a record that lacks the key.
        if (*loginTime)
            table.Set("last_login_time", loginTime);
        const UserProfile profile(table);
        EXPECT_EQ(profile.user_id, "u1");
        EXPECT_EQ(profile.user_level, "7");
        EXPECT_THAT(profile.wearing_list, testing::ElementsAre("a", "b"));
        EXPECT_EQ(profile.last_login_time, std::string(loginTime) == "2030-01-31 12:00:00" ? Noon : DateTime());
    }
    // A number where a text is expected must not keep the rest of the record from being read
    // either.
    EXPECT_EQ(UserProfile(Json::Table({{"user_id", "u2"}, {"last_login_time", 5}})).user_id, "u2");
}

// Reading JsonData gives "{}" whatever the fields hold, and Compress and Decompress hand back
// their text as it is, even where it looks like percent or entity escapes.
TEST(UserProfileRecord, AProfileIsNeverOneJsonTextOfItsOwn)
{
    UserProfile profile(Json::Table({{"user_id", "u3"}, {"user_display_name", "Ava"}}));
    EXPECT_EQ(profile.JsonData(), "{}");
    profile.JsonData(R"({"user_id": "u4", "user_display_name": "Bea"})");
    EXPECT_EQ(profile.user_id, "u3") << "writing it changes nothing";
    EXPECT_EQ(profile.user_display_name, "Ava");
    for (const std::string text : {"", "{\"a\": 1}", "%41&#x42;"}) {
        EXPECT_EQ(UserProfile::Compress(text), text);
        EXPECT_EQ(UserProfile::Decompress(text), text);
    }
}

TEST_F(ServerTimeThreads, AScriptedPlayerWhoIsAwayMovesOnlyATestClockOfTheBackEnd)
{
    // Game and back end share one process clock here: the script's away moves it once, the test clock once more.
    const LocalBackend::Server following(0, _files.Path() + "/following", _files.Path(), {.FollowsPlayer = true});
    const LocalBackend::Server plain(0, _files.Path() + "/plain", _files.Path());
    // Returns by how many seconds the process clock moved while the script line ran, including the
    // moment of real time that it took.
    const auto away = [&](const std::string& url) {
        SetBackend(url);
        const DateTime before = Clock::UtcNow();
        Play("away 3600");
        return (Clock::UtcNow() - before).TotalSeconds();
    };
    // 3600 from the script and 3600 from the back end that follows the player make 7200. The
    // tolerance of 1 covers the real time that passes meanwhile.
    EXPECT_NEAR(away(following.Url()), 7200, 1);
    // This back end does not follow the player, so only the script's own 3600 remains.
    EXPECT_NEAR(away(plain.Url()), 3600, 1);
    EXPECT_NEAR(away(""), 3600, 1);

    // The clock goes forward only, and by less than a year a call.
    SetBackend(following.Url());
    // One is negative, some are no numbers, and 1e12 is a number beyond the limit. The value nan
    // fails every ordered comparison, so a check that only refuses what is too small or too large
    // would let it through.
    for (const char* body : {"-60", "soon", "", "1e12", "nan"}) {
        SCOPED_TRACE(body);
        const DateTime before = Clock::UtcNow();
        const auto request = WebRequest::Post(following.Url() + "/test/clock", ToBytes(body), "text/plain")->Send();
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(request->StatusCode(), 400);
        // A refused request must also leave the clock alone, apart from the real time of the round
        // trip.
        EXPECT_NEAR((Clock::UtcNow() - before).TotalSeconds(), 0, 1);
    }
}

// The sign-in keeps the token that its answer names, and the contest calls carry it; an answer without one changes
// nothing and calls nobody back. A submission posts its arguments as JSON; any other call sends them as headers.
TEST_F(ServerTimeThreads, TheSignInsTokenGoesWithTheContestCalls)
{
    using newframework::NetworkManager;
    std::atomic<int> signIns = 0;
    ScriptedServer server([&](const std::string& request) {
        // The first sign-in gets a token and later ones get an answer without it. Other requests
        // are contest calls and get "done".
        if (request.starts_with("GET /signin"))
            return ScriptedServer::Ok(signIns++ == 0 ? R"({"token":"t1"})" : R"({"other":1})");
        return ScriptedServer::Ok("done");
    });
    SetBackend(server.Url());
    const ScopeExit path(
        [previous = ProjectPath::CONTEST_SERVER_PATH] { ProjectPath::CONTEST_SERVER_PATH = previous; });
    ProjectPath::CONTEST_SERVER_PATH = server.Url() + "/";
    const auto manager = SceneObject::Create("Network")->AddComponent<NetworkManager>();
    std::vector<std::string> answers;
    const auto noting = [&answers](newframework::NetworkStatus status, const std::string& text) {
        answers.push_back(fmt::format("{} {}", status == newframework::NetworkStatus::SUCCESS, text));
    };

    manager->GetToken(noting);
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    manager->GetToken(noting);
    // No callback is expected for the second sign-in, so the wait goes by the requests that the
    // server has recorded, and the frames after it let the answer come in.
    ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 2; }));
    RunFrames(10);
    EXPECT_THAT(answers, testing::ElementsAre("true t1")) << "an answer without a token calls nobody";
    EXPECT_THAT(server.Requests().at(0), testing::StartsWith("GET /signin HTTP/1.1\r\n"));
    EXPECT_THAT(server.Requests().at(0), testing::HasSubstr("username: test\r\n"));

    manager->GetResponse("actionGetEntries", "k", NetworkManager::Arguments{{"page", "2"}}, noting);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    // Index 2, after the two sign-ins. The server records a request before it answers, so once the
    // callback has run the entry is there.
    const std::string get = server.Requests().at(2);
    EXPECT_THAT(get, testing::StartsWith("GET /actionGetEntries HTTP/1.1\r\n"));
    // Authorization still carries t1, so the second sign-in did not clear the token. The argument
    // page=2 shows up as a header of its own.
    for (const char* header : {"Accept: application/json; charset=UTF-8\r\n", "Authorization: t1\r\n",
                               "Content-Type: applcation/json; charset=UTF-8\r\n", "locale: en\r\n", "page: 2\r\n"})
        EXPECT_THAT(get, testing::HasSubstr(header));

    manager->GetResponse("actionSubmitContest", "k", NetworkManager::Arguments{{"a", "1"}}, noting);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
    const std::string post = server.Requests().at(3);
    EXPECT_THAT(post, testing::StartsWith("POST /actionSubmitContest HTTP/1.1\r\n"));
    EXPECT_THAT(post, testing::HasSubstr("Content-Type: application/json\r\n"));
    EXPECT_THAT(post, testing::HasSubstr("Authorization: t1\r\n"));
    // The same kind of arguments travels in the body here, as the JSON text that ends the request.
    EXPECT_THAT(post, testing::EndsWith(R"({"a":"1"})"));
    EXPECT_THAT(answers, testing::ElementsAre("true t1", "true done", "true done"));
}

// While the contest server's base is not set, a call addresses its function's name alone, which is no address: it
// fails as a request, and its caller goes on.
TEST_F(ServerTimeThreads, AContestCallToNoAddressFailsAsARequest)
{
    using newframework::NetworkManager;
    const ScopeExit path(
        [previous = ProjectPath::CONTEST_SERVER_PATH] { ProjectPath::CONTEST_SERVER_PATH = previous; });
    ProjectPath::CONTEST_SERVER_PATH = "";
    const auto manager = SceneObject::Create("Network")->AddComponent<NetworkManager>();
    std::vector<std::string> answers;
    // The failure has to arrive through the callback. An exception out of the call itself would
    // break the caller's flow.
    ASSERT_NO_THROW(manager->GetResponse(
        "actionGetEntries", "k", std::nullopt, [&](newframework::NetworkStatus status, const std::string& text) {
            // The flag here is whether the call failed, so the expected "true " means a failure
            // with no text.
            answers.push_back(fmt::format("{} {}", status == newframework::NetworkStatus::FAIL, text));
        }));
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    RunFrames(5);
    EXPECT_THAT(answers, testing::ElementsAre("true "));
}

// The time query reads the answer's "date" header, an instant in UTC.
TEST_F(ServerTimeThreads, TheLightFrameworksTimeIsTheAnswersDate)
{
    // The header names the same instant as Noon, so a time shifted to a local zone would not
    // match. The body "ok" plays no part in the result.
    ScriptedServer server(
        ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nDate: Thu, 31 Jan 2030 12:00:00 GMT\r\nContent-Length: 2\r\n\r\nok"});
    SetBackend(server.Url());
    const auto manager = SceneObject::Create("Network")->AddComponent<newframework::NetworkManager>();
    std::vector<std::pair<newframework::NetworkStatus, DateTime>> answers;
    manager->AskFromTime(
        [&](newframework::NetworkStatus status, DateTime time) { answers.emplace_back(status, time); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // Lets a second callback show itself before the list is compared.
    RunFrames(5);
    EXPECT_THAT(answers, testing::ElementsAre(std::pair(newframework::NetworkStatus::SUCCESS, Noon)));
}
