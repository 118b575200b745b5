#include "net/DomainModel.h"
#include "net/NetworkTest.h"
#include "runtime/formats/TypedJson.h"

#include "backend/Server.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "net/HttpRequest.h"
#include "net/HttpRequestControl.h"
#include "net/Session.h"
#include "net/WWWTranscoder.h"
#include "net/datamodel/DataModel.h"
#include "net/datamodel/DataModelRequest.h"
#include "net/datamodel/PersistentModelRequest.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/http/AsyncHttpRequest.h"
#include "net/protocol/ProtocolRequest.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ManualResetEvent.h"
#include "runtime/time/Clock.h"
#include "support/Folders.h"

#include <map>

using namespace Vessa::Net;
using namespace Vessa::Net::Datamodel;
using testing::ElementsAre;
using testing::HasSubstr;
using Vessa::Net::Protocol::JsonRequest;
using Vessa::Net::Protocol::JsonResponse;

namespace {
class ProtocolThreads : public NetworkTest {
protected:
    /// The data model numbers its calls from 0 again at a quit, as here; an envelope's calls are numbered on through
    /// the process, from `_firstId` in this test.
    ProtocolThreads() : _firstId(JsonRequestProbe() + 1) { DataModelRequest::ResetCache(); }

    /// A scripted answer in which "#N" stands for the id of the test's call N, counted from 0.
    std::string WithIds(std::string text) const
    {
        for (int call = 9; call >= 0; --call)
            text = Strings::Replace(text, fmt::format("#{}", call), std::to_string(_firstId + call));
        return text;
    }

    /// A call whose outcome, whatever it is, lands in `_outcomes`.
    Ptr<DataModelRequest> Call(const std::string& action, std::vector<Json> arguments = {},
                               const char* model = "Social_Social")
    {
        auto request = DataModel(model, "", action + ":a,b")
                           .Request(action, std::move(arguments), [this](const JsonResponse& node, auto&) {
                               _outcomes.push_back(node.GetJsonData().Serialize());
                           });
        request->ErrorHandler = [this](const std::vector<Error>& errors) {
            _outcomes.push_back(errors.at(0).Message());
        };
        return request;
    }

    void AwaitOutcomes(std::size_t outcomes)
    {
        Await([&] { return _outcomes.size() >= outcomes; });
        AwaitQuiet();
    }

    static ScriptedServer::Reply Answering(const std::string& nodes)
    {
        return ScriptedServer::Ok(R"({"children":[)" + nodes + "]}");
    }

    std::vector<std::string> _outcomes;
    TemporaryFolder _files;

private:
    /// The id that an envelope's call made now takes.
    static int JsonRequestProbe() { return Vessa::Net::Protocol::ProtocolRequest("probe", Json()).Id; }

    const int _firstId;
};
}

TEST_F(ProtocolThreads, ACallIsWrittenByteForByte)
{
    ScriptedServer server(
        Answering(WithIds(R"({"type":"protocol","requestId":"#0","data":{"requestId":"0","data":{"x":1}}})")));
    SetBackend(server.Url());
    // A call of an action that the model does not declare fails in its caller, and takes no id.
    DataModel undeclared("Social_Social", "", "actionGo:a,b");
    EXPECT_THROW(undeclared.GetModelRequest("actionGone", JsonResponseHandler())->Commit(), KeyError);
    Call("actionGo", {"b c"})->Commit();
    AwaitOutcomes(1);
    EXPECT_THAT(_outcomes, ElementsAre(R"({"x":1})"));

    const std::string body =
        "%7b%7d=" +
        WWWTranscoder::URLEncode(
            WithIds(R"([{"id":#0,"type":"protocol","data":{"module":"protocol_domain_model","params":)") +
            R"({"requestId":"0","dataModel":"Social_Social","funcName":"actionGo","args":["b c",null]}}}])");
    EXPECT_THAT(server.Requests(),
                ElementsAre(fmt::format(
                    "POST /api/request-vantor.php "
                    "HTTP/1.1\r\nContent-Type:application/x-www-form-urlencoded\r\nUser-Agent:VantorPlayer\r\n"
                    "Referer:{}/api/\r\nCookie:sessionToken=qox001\r\nHost:127.0.0.1\r\ncontent-length: {}\r\n\r\n{}",
                    server.Url(), body.size(), body)));
}

// A reply that names a session starts it, whatever the case of the header's name; once one has started, a later
// reply does not replace it.
TEST_F(ProtocolThreads, AReplyNamingASessionStartsItOnlyWhenNoneHasStarted)
{
    namespace Session = Vessa::Net::Service::Session;
    int replies = 0;
    ScriptedServer server([&](const std::string&) {
        const std::string body = WithIds(R"({"children":[{"type":"protocol","requestId":"#)" + std::to_string(replies) +
                                         R"(","data":{"data":{}}}]})");
        return ScriptedServer::Reply{fmt::format("HTTP/1.1 200 OK\r\nvantor-PHPSessionId: s{}\r\nContent-Length: "
                                                 "{}\r\n\r\n{}",
                                                 ++replies, body.size(), body)};
    });
    SetBackend(server.Url());
    Session::Stop();
    ASSERT_FALSE(Session::IsSessionStarted());
    Call("actionOne")->Commit();
    AwaitOutcomes(1);
    EXPECT_EQ(Session::SessionId(), "s1");
    Call("actionTwo")->Commit();
    AwaitOutcomes(2);
    EXPECT_THAT(_outcomes, ElementsAre("{}", "{}"));
    EXPECT_EQ(Session::SessionId(), "s1");
}

TEST_F(ProtocolThreads, EachCallOfAnEnvelopeEndsOnceWhateverTheReply)
{
    // The second answer to the first call, and one to a call that the envelope does not hold, are not heard.
    ScriptedServer server(Answering(WithIds(R"({"type":"protocol","requestId":#0,"data":{"data":{}}},
                                       {"type":"protocol","requestId":#0,"data":{"data":{"again":1}}},
                                       {"type":"protocol","requestId":#9},
                                       {"type":"protocol","requestId":#1,"data":{"exception":{"message":"No","code":7}}},
                                       {"type":"protocol","requestId":#2,"data":{"header":["a","b"],"data":[[1,2],[3,4]],"total":10}})")));
    SetBackend(server.Url());
    auto envelope = New<JsonRequest>();
    Call("actionOne")->Commit(envelope);
    Call("actionTwo")->Commit(envelope);
    Call("findAll")
        ->Handler([&](const DataMatrix& table, DataModelRequest& request) {
            _outcomes.push_back(fmt::format("{} of {}", table.FindOne(Json::Table({{"a", 3}}))->GetValueAsInt("b"),
                                            request.GetTotal()));
        })
        .Commit(envelope);
    Call("actionFour")->Commit(envelope);
    envelope->Send();
    AwaitOutcomes(4);
    EXPECT_THAT(_outcomes, ElementsAre("{}", "actionTwo::Exception from server: No\ncode : 7", "4 of 10",
                                       WithIds("expected 4 JsonResponses but 1 JsonRequests are missing. Missing "
                                               "requests: #3")));
}

// A commit resets the request at once: committed again, it sends the next number and none of the earlier values.
TEST_F(ProtocolThreads, TwoCommitsOfOneRequestAreTwoCallsInTurn)
{
    ScriptedServer server(Answering(""));
    SetBackend(server.Url());
    const auto request = Call("actionGo", {"x", "y"});
    request->Commit();
    request->Commit();
    AwaitOutcomes(2);
    ASSERT_EQ(server.Requests().size(), 2U);
    const auto params = [&](std::size_t index) {
        const std::string text = server.Requests().at(index);
        const std::string form = text.substr(text.find("\r\n\r\n") + 4);
        const Json calls = Json::Parse(WWWTranscoder::URLDecode(form.substr(form.find('=') + 1)));
        return Json(calls.Items().front()["data"]["params"]);
    };
    // The two envelopes go out side by side, in either order.
    std::map<std::string, std::string> argumentsById;
    for (std::size_t index = 0; index < 2; ++index)
        argumentsById[params(index)["requestId"].ToString()] = params(index)["args"].Serialize();
    EXPECT_THAT(argumentsById, ElementsAre(std::pair<const std::string, std::string>("0", R"(["x","y"])"),
                                           std::pair<const std::string, std::string>("1", "[null,null]")));
}

// A reply that is no JSON object answers none of the calls: each hears that it is missing, once.
TEST_F(ProtocolThreads, AReplyThatIsNoObjectLeavesEveryCallMissing)
{
    for (const char* body : {"not json", "[1, 2]"}) {
        SCOPED_TRACE(body);
        _outcomes.clear();
        ScriptedServer server(ScriptedServer::Ok(body));
        SetBackend(server.Url());
        auto envelope = New<JsonRequest>();
        Call("actionOne")->Commit(envelope);
        Call("actionTwo")->Commit(envelope);
        envelope->Send();
        AwaitOutcomes(2);
        ASSERT_EQ(_outcomes.size(), 2U);
        for (const std::string& outcome : _outcomes)
            EXPECT_THAT(outcome, testing::StartsWith("expected 2 JsonResponses but 2 JsonRequests are missing. "
                                                     "Missing requests: "));
    }
}

// A call tells its sending and its end, or the server's failure on one line, in ten fields.
TEST_F(ProtocolThreads, ACallLogsItsStartAndItsEndUnderItsNumber)
{
    ScriptedServer server(Answering(WithIds(R"({"type":"protocol","requestId":#0,"data":{"data":{}}},
                                       {"type":"protocol","requestId":#1,"data":{"exception":{"message":"No","code":7}}})")));
    SetBackend(server.Url());
    std::mutex guard;
    std::vector<std::string> lines;
    const auto logging = DataModelRequest::LogMessage().Subscribe([&](const std::string& line) {
        const std::scoped_lock lock(guard);
        lines.push_back(line);
    });
    auto envelope = New<JsonRequest>();
    Call("actionOne")->Commit(envelope);
    Call("actionTwo")->Commit(envelope);
    envelope->Send();
    AwaitOutcomes(2);
    const std::scoped_lock lock(guard);
    const std::string address = fmt::format("127.0.0.1\t{}\tPOST\tDM\t", server.Port());
    EXPECT_THAT(lines, testing::UnorderedElementsAre(address + "0\tSocial_Social/actionOne\t0\tSTART\t\t0",
                                                     address + "1\tSocial_Social/actionTwo\t0\tSTART\t\t0",
                                                     address + "0\tSocial_Social/actionOne\t0\tEND\t\t0",
                                                     address + "1\tSocial_Social/actionTwo\t0\tERROR\t"
                                                               "Exception from server: No\\ncode : 7\t0"));
}

TEST_F(ProtocolThreads, AFailureReachesItsCallerWhenTheTwoCountersHaveDrifted)
{
    SetBackend(ScriptedServer::RefusingUrl());
    Service::Session::KeepAlive();
    auto request = Call("actionGo");
    request->SetTimeOut = true;
    request->Commit();
    AwaitOutcomes(1);
    RunSeconds(20);
    EXPECT_THAT(_outcomes, ElementsAre(HasSubstr("Connection refused")));
}

TEST_F(ProtocolThreads, AStalledCallTimesOutAndHearsNothingMore)
{
    {
        ScriptedServer server({"", ScriptedServer::Then::Stall});
        SetBackend(server.Url());
        auto request = Call("actionGo");
        request->SetTimeOut = true;
        request->TimeOutCount = 1;
        request->Commit();
        Await([&] { return !server.Requests().empty() && !_outcomes.empty(); });
    }
    AwaitQuiet();
    EXPECT_THAT(_outcomes, ElementsAre("actionGo Time out"));
}

// A call that times out gives its exchange up: a server that takes the connections of a queue's four workers and says
// nothing holds none of them past the calls' time-outs, so the call after them is answered as soon as the server
// answers again, not only once the silent exchanges have run out their own time-outs.
TEST_F(ProtocolThreads, ATimedOutCallGivesItsWorkerUpToTheCallsAfterIt)
{
    std::atomic<int> requests = 0;
    ScriptedServer server(
        [&](const std::string&) {
            return ++requests <= 4
                       ? ScriptedServer::Reply{"", ScriptedServer::Then::Stall}
                       : Answering(WithIds(
                             R"({"type":"protocol","requestId":"#4","data":{"requestId":"4","data":{"x":1}}})"));
        },
        ScriptedServer::Serving::AtOnce);
    SetBackend(server.Url());
    for (int call = 0; call < 4; ++call) {
        auto request = Call("actionGo");
        request->SetTimeOut = true;
        request->TimeOutCount = 1;
        request->Commit();
    }
    // Not until the exchanges have ended: they would end by their own time-outs.
    Await([&] { return _outcomes.size() == 4; });
    EXPECT_THAT(_outcomes, testing::Each("actionGo Time out"));

    // Within its own time-out of 15 s, whereas each silent exchange waits 30 s for its first byte.
    auto next = Call("actionGo");
    next->SetTimeOut = true;
    next->Commit();
    AwaitOutcomes(5);
    EXPECT_EQ(_outcomes.back(), R"({"x":1})");
    EXPECT_EQ(requests, 5);
}

// Servers that go away under a running game and come back on the same address, again and again: each time the first
// call that cannot reach them marks them away and the first answer after marks them back, and what waits for the
// connection hears of each return once, not of the answers that follow it.
TEST_F(ProtocolThreads, ServersThatGoAndComeBackAreMarkedEachTimeAndEachReturnIsToldOnce)
{
    std::string url;
    {
        const LocalBackend::Server first(0, _files.Path(), _files.Path());
        url = first.Url();
    }
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    SetBackend(url);
    HttpRequest::Init();
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    int returns = 0;
    const auto heard = HttpRequest::OnInternetConnectionAvailable().Subscribe([&returns] { ++returns; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Call("actionGo")->Commit();
        AwaitQuiet();
        ASSERT_EQ(_outcomes.size(), 3U * round - 2);
        EXPECT_THAT(_outcomes.back(), HasSubstr("Connection refused"));
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable) << "away";

        const LocalBackend::Server back(port, _files.Path(), _files.Path());
        for (int call = 0; call < 2; ++call) {
            Call("actionGo")->Commit();
            AwaitQuiet();
        }
        ASSERT_EQ(_outcomes.size(), 3U * round);
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork) << "back";
        EXPECT_EQ(returns, round);
    }
}

// A call still waiting for its answer when the game quits belongs to that game: the answer, come during the next
// launch in the process, reaches nothing of it, and that launch numbers its own calls from the start.
TEST_F(ProtocolThreads, AnAnswerThatComesAfterTheQuitReachesNothingOfTheNextLaunch)
{
    ManualResetEvent answering;
    ScriptedServer server([&](const std::string&) {
        answering.Wait();
        return Answering(R"({"type":"protocol","requestId":0,"data":{"data":{"late":1}}},)"
                         R"({"type":"protocol","requestId":1,"data":{"data":{"late":2}}})");
    });
    SetBackend(server.Url());
    Call("actionOne")->Commit();
    Await([&] { return server.Requests().size() == 1; });

    Relaunch();
    answering.Set();
    AwaitQuiet();
    EXPECT_THAT(_outcomes, testing::IsEmpty());
    Call("actionTwo")->Commit();
    AwaitOutcomes(1);
    EXPECT_THAT(_outcomes, ElementsAre(R"({"late":1})")) << "numbered 0 again";
}

TEST_F(ProtocolThreads, OfflineCallsWaitInAFileAndReachTheBackEndInOrder)
{
    const LocalBackend::Server backend(0, _files.Path(), _files.Path());
    SetBackend(backend.Url());
    // The device's network is the process's: it starts offline whatever an earlier test found.
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    HttpRequest::Init();
    for (const char* event : {"first", "second"})
        Call("actionAddEvent", {event}, "Vessa_Orbly_OrblyStatistics")->Persistent([](const std::string&) {}).Commit();
    const std::string file = Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("persistent-model-request.json");
    EXPECT_EQ(Json::Parse(File::ReadAllText(file)).Count(), 2);

    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    HttpRequest::ExecuteOnInternetConnectionAvailable();
    Await([] { return PersistentModelRequest::PersistentModelRequests().empty(); });
    AwaitQuiet();
    EXPECT_EQ(File::ReadAllText(file), "[]");
    EXPECT_TRUE(Service::Session::IsSessionStarted());
    EXPECT_EQ(Json::List(LocalBackend::Store(_files / "backend.db").Run("SELECT arguments AS a FROM event ORDER BY id"))
                  .Serialize(),
              R"([{"a":"[\"first\",null]"},{"a":"[\"second\",null]"}])");
}

// Offline, a persistent call with a token handler waits in the queue under the token that the handler is given; one
// without is dropped, neither queued nor sent.
TEST_F(ProtocolThreads, AnOfflineCallIsQueuedOnlyForItsTokenHandler)
{
    ScriptedServer server(Answering(""));
    SetBackend(server.Url());
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    const std::size_t before = PersistentModelRequest::PersistentModelRequests().size();
    std::vector<std::string> tokens;
    Call("actionAddEvent", {"kept"})->Persistent([&](const std::string& token) { tokens.push_back(token); }).Commit();
    ASSERT_EQ(tokens.size(), 1U);
    EXPECT_TRUE(PersistentModelRequest::HasToken(tokens[0]));
    Call("actionAddEvent", {"dropped"})->Persistent(nullptr).Commit();
    RunFrames(5);
    EXPECT_EQ(PersistentModelRequest::PersistentModelRequests().size(), before + 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(_outcomes.empty()) << "neither is answered";
    PersistentModelRequest::Remove(tokens[0]);
}

// Only objects with a token and some data are entries; a file that holds anything but a list holds none, and only
// one that is not JSON at all is traced as a fault.
TEST_F(ProtocolThreads, TheOfflineFileGivesItsWellFormedEntriesAndNothingElse)
{
    int folder = 0;
    const std::string entries = R"([{"Priority":"-10","Token":"T1","Data":{"dataModel":"m"}}, 7, "x",
        {"Token":"T2","Data":{}}, {"Priority":5,"Data":{"dataModel":"m"}}, {"Priority":"high","Token":"T3",
        "Data":{"dataModel":"m"}}])";
    for (const auto& [text, tokens, isFault] : {std::tuple{entries, std::vector<std::string>{"T1", "T3"}, false},
                                                {R"({"Token":"T1","Data":{"dataModel":"m"}})", {}, false},
                                                {"null", {}, false},
                                                {"not json", {}, true}}) {
        SCOPED_TRACE(text);
        // The queue reads its file again when the storage moves.
        Details->AndroidInfo.FolderName = "QoxaOfflineFile" + std::to_string(++folder);
        Relaunch();
        File::WriteAllText(Paths()->GetSecureDocumentPath("persistent-model-request.json"), text);
        std::vector<std::string> loaded;
        std::vector<int> priorities;
        for (const PersistentModelRequest& entry : PersistentModelRequest::PersistentModelRequests()) {
            loaded.push_back(entry.Token);
            priorities.push_back(entry.Priority);
        }
        EXPECT_EQ(loaded, tokens);
        if (!tokens.empty())
            EXPECT_THAT(priorities, ElementsAre(-10, 0));
        EXPECT_EQ(Faults::Take().size(), isFault ? 1U : 0U);
    }
}

// A replay that could not reach the server keeps its call, first in line; one that reached it leaves the queue
// whatever the answer, a server failure included, so that nothing is lost and nothing goes twice.
// An entry without a token makes its own from the moment, the priority and the data, so that two made of the same call
// within one second have the same.
TEST_F(ProtocolThreads, AnOfflineCallsTokenIsTheDigestOfItsMomentPriorityAndData)
{
    const Json data = Json::Table({{"requestId", nullptr}, {"dataModel", "m"}, {"funcName", "actionGo"}});
    const PersistentModelRequest first(data, -10);
    const PersistentModelRequest second(data, -10);
    EXPECT_EQ(first.Token, second.Token);
    EXPECT_EQ(first.Token,
              DataModelRequest::Md5Hash(fmt::format("__time:{};__priority:-10;requestId:[requestId, ];"
                                                    "dataModel:[dataModel, m];funcName:[funcName, actionGo];",
                                                    Clock::Now().ToString())));
    EXPECT_NE(PersistentModelRequest(data, 5).Token, first.Token);
    EXPECT_EQ(PersistentModelRequest(data, -10, "T1").Token, "T1");
}

TEST_F(ProtocolThreads, AnOfflineCallLeavesTheQueueOnlyOnceItHasGoneOut)
{
    SetBackend(ScriptedServer::RefusingUrl());
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    HttpRequest::Init();
    for (const char* event : {"first", "second"})
        Call("actionAddEvent", {event}, "Vessa_Orbly_OrblyStatistics")->Persistent([](const std::string&) {}).Commit();
    const auto queued = [] {
        std::vector<std::string> events;
        for (const PersistentModelRequest& entry : PersistentModelRequest::PersistentModelRequests())
            events.push_back(entry.Data["args"].At(0).ToString());
        return events;
    };

    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    HttpRequest::ExecuteOnInternetConnectionAvailable();
    AwaitQuiet();
    EXPECT_THAT(queued(), ElementsAre("first", "second")) << "the refused replay is kept and the next one waits";

    ScriptedServer failing(
        ScriptedServer::Reply{"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nerror"});
    SetBackend(failing.Url());
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable)
        << "the refused connection marked the servers away";
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    HttpRequest::ExecuteOnInternetConnectionAvailable();
    Await([&] { return queued().empty(); });
    AwaitQuiet();
    ASSERT_EQ(failing.Requests().size(), 2U);
    EXPECT_THAT(failing.Requests()[0], HasSubstr("first"));
    EXPECT_THAT(failing.Requests()[1], HasSubstr("second"));
    EXPECT_EQ(
        File::ReadAllText(Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("persistent-model-request.json")),
        "[]");
    EXPECT_THAT(_outcomes, testing::IsEmpty()) << "a replay answers nobody";
}

TEST_F(ProtocolThreads, TheBackEndAnswersBadCallsAndKeepsToItsContent)
{
    Directory::Create(_files / "content");
    File::WriteAllText(_files / "content/file.bun", "0123456789");
    File::WriteAllText(_files / "secret", "secret");
    std::filesystem::create_symlink(_files / "secret", _files / "content/link");
    const LocalBackend::Server backend(0, _files.Path(), _files / "content");
    SetBackend(backend.Url());

    Call("actionNothing", {std::string(50'000, 'x')})->Commit();
    AwaitOutcomes(1);
    EXPECT_THAT(_outcomes, ElementsAre(HasSubstr("Exception from server: There is no action")));

    const auto download = [&](const std::string& name) {
        auto downloader =
            FileDownloader::FileDownloaderFactory::Create(backend.Url() + "/content/" + name, _files / "copy");
        downloader->Download();
        return downloader->State() == FileDownloader::States::Complete;
    };
    for (const std::string& name :
         std::vector<std::string>{"../secret", "%2e%2e/secret", _files / "secret", "link", "."})
        EXPECT_FALSE(download(name)) << name;
    File::WriteAllText(_files / "copy", "0123");
    EXPECT_TRUE(download("file.bun") && download("file.bun"));
    EXPECT_EQ(File::ReadAllText(_files / "copy"), "0123456789");
}

// Both are off in the game. Switched on, a find that was answered is answered again from the cache while its total is
// known, without a call to the server.
TEST_F(ProtocolThreads, TheResultCacheAnswersAFindAgainWhileItsTotalIsKnown)
{
    ScriptedServer server(Answering(WithIds(R"({"type":"protocol","requestId":#0,"data":{"header":["a"],)"
                                            R"("data":[[1],[2]],"total":2}})")));
    SetBackend(server.Url());
    DataModelRequest::UseCache = true;
    const ScopeExit off([] {
        DataModelRequest::UseCache = false;
        DataModelRequest::Purge();
    });
    auto request = Call("findAll");
    request->Handler([&](const DataMatrix& table, DataModelRequest& call) {
        _outcomes.push_back(fmt::format("{} rows of {}", table.Rows.size(), call.GetTotal()));
    });
    request->Commit();
    AwaitOutcomes(1);
    request->Commit();
    AwaitOutcomes(2);
    // The cached table is handed on after the commit has reset the request, whose total the handler then reads.
    EXPECT_THAT(_outcomes, ElementsAre("2 rows of 2", "2 rows of 0"));
    EXPECT_EQ(server.Requests().size(), 1U) << "the second is answered from the cache";

    // Arguments merged anew ask for the total again, which bars the cache.
    request->Parameters(Json::Table({{"a", 1}})).Commit();
    AwaitOutcomes(3);
    EXPECT_EQ(server.Requests().size(), 2U);
}

// The shared envelope leaves at a look that finds the network still there, once it holds ten calls, or fewer once
// more than ten seconds have passed since it last left.
TEST_F(ProtocolThreads, TheSharedEnvelopeLeavesFullOrAfterTenSeconds)
{
    ScriptedServer server(Answering(""));
    SetBackend(server.Url());
    HttpRequest::Init();
    DataModelRequest::EnableHitchHikersRequests = true;
    const ScopeExit off([] {
        DataModelRequest::EnableHitchHikersRequests = false;
        DataModelRequest::HitchHikerJsonRequest = nullptr;
    });
    const auto share = [&](int calls) {
        DataModelRequest::HitchHikerJsonRequest = New<JsonRequest>();
        for (int call = 0; call < calls; ++call)
            Call("actionGo")->Commit(DataModelRequest::HitchHikerJsonRequest);
    };
    const auto stillAvailable = [&] {
        HttpRequest::TriggerOnInternetConnectionStillAvailable();
        RunFrames(2);
    };
    share(10);
    stillAvailable();
    EXPECT_FALSE(DataModelRequest::HitchHikerJsonRequest) << "a full envelope leaves at once";
    AwaitOutcomes(10);
    share(3);
    stillAvailable();
    EXPECT_TRUE(DataModelRequest::HitchHikerJsonRequest) << "three wait";
    RunSeconds(11);
    stillAvailable();
    EXPECT_FALSE(DataModelRequest::HitchHikerJsonRequest) << "and leave after ten seconds";
    AwaitOutcomes(13);
    EXPECT_EQ(server.Requests().size(), 2U);
}

TEST(ModelRequests, OnlyATextOrANullGivenAgainKeepsTheTotalAndTheQueryIdReadsTheCallAsAForm)
{
    DataModel model("Social_Social", "", "findRows:a,b");
    const auto request = model.GetModelRequest("findRows", DataMatrixHandler());
    const auto totalAfter = [&](Json conditions) {
        request->SetTotal(5).Parameters(conditions);
        return request->GetTotal();
    };
    EXPECT_EQ(totalAfter(Json::Table({{"a", "x"}})), -1) << "a new text";
    EXPECT_EQ(totalAfter(Json::Table({{"a", "x"}})), 5) << "the same text";
    EXPECT_EQ(totalAfter(Json::Table({{"b", 3}})), -1) << "a new number";
    EXPECT_EQ(totalAfter(Json::Table({{"b", 3}})), -1) << "the same number, given again";
    EXPECT_EQ(totalAfter(Json::Table({{"b", true}})), -1) << "a new flag";
    EXPECT_EQ(totalAfter(Json::Table({{"b", true}})), -1) << "the same flag, given again";
    EXPECT_EQ(totalAfter(Json::Table({{"b", Json::ListOf(std::vector<std::string>{"y"})}})), -1) << "a list";
    EXPECT_EQ(totalAfter(Json::Table({{"b", Json::ListOf(std::vector<std::string>{"y"})}})), -1) << "a list again";
    EXPECT_EQ(totalAfter(Json::Table({{"b", nullptr}})), -1) << "a null after a list";
    EXPECT_EQ(totalAfter(Json::Table({{"b", nullptr}})), 5) << "a null again";
    EXPECT_EQ(totalAfter(Json::Table({{"b", 3}})), -1);
    EXPECT_THROW(request->Parameters(Json::Table({{"c", 1}})), KeyError);

    EXPECT_EQ(request->GetQueryId(),
              DataModelRequest::Md5Hash("dataModel=Social_Social&funcName=findRows&args=x%2c3&page=1&limit=0"));
    const std::string byPage = request->GetQueryId();
    request->Page(2);
    EXPECT_NE(request->GetQueryId(), byPage);
    request->Page(1).Order("name");
    EXPECT_EQ(
        request->GetQueryId(),
        DataModelRequest::Md5Hash("dataModel=Social_Social&funcName=findRows&args=x%2c3&page=1&limit=0&order=name"));

    // A prepared adjustment applies inside the chain, and the paging keeps to its floors.
    EXPECT_EQ(request->Execute([](DataModelRequest& call) { call.Page(0).Limit(-3); }).GetLimit(), 0);
    EXPECT_EQ(request->GetPage(), 1);
    DataModel other("Social_Other", "", "findRows:a,b");
    const auto moved = other.GetModelRequest("findRows", DataMatrixHandler());
    request->DataModel(moved->GetDataModel());
    EXPECT_EQ(request->GetRequestParameters()["dataModel"].ToString(), "Social_Other");
}

TEST(Envelopes, NumberTheirCallsInTurnAndTakeTheHighestPriority)
{
    JsonRequest envelope;
    for (const int priority : {5, 10, -10})
        envelope.AddRequest(
            Vessa::Net::Protocol::ProtocolRequest("protocol_domain_model", Json::Table(), {}, priority));
    EXPECT_EQ(envelope.Priority, 10);
    ASSERT_EQ(envelope.RequestsCount(), 3);
    EXPECT_EQ(envelope.Requests()[1].Id, envelope.Requests()[0].Id + 1);
    EXPECT_EQ(envelope.Requests()[2].Id, envelope.Requests()[1].Id + 1);
    EXPECT_EQ(Json::Parse(envelope.BuildJsonData()).At(1)["id"].AsLong(), envelope.Requests()[1].Id);
}

// An action declared with nothing after its colon takes one argument named by the empty text, sent as a null.
TEST(ModelRequests, AnActionWithAnEmptyArgumentSendsOneNull)
{
    DataModel model("Social_Social", "", "actionGetServerTime:");
    const auto request = model.GetModelRequest("actionGetServerTime", JsonResponseHandler());
    EXPECT_EQ(request->GetRequestParameters(3).Serialize(),
              R"({"requestId":"3","dataModel":"Social_Social","funcName":"actionGetServerTime","args":[null]})");
    DataModel finds("Social_Social", "", "findRows:a");
    const auto find = finds.GetModelRequest("findRows", DataMatrixHandler());
    EXPECT_EQ(find->Parameters(Json::Table({{"a", 1}})).GetRequestParameters().Serialize(),
              R"({"requestId":null,"dataModel":"Social_Social","funcName":"findRows","args":[1],"options":null,)"
              R"("page":1,"limit":0,"order":null,"needTotal":true,"select":null})");
}

TEST(DomainModel, IsTheServersCallRecordInAListOfOne)
{
    using newframework::DomainModel;
    EXPECT_EQ(TypedJson::Serialize(std::vector{DomainModel("ContestModel", "GetEntries", {"7", "new"})}),
              R"([{"id":1,"type":"protocol","data":{"module":"protocol_domain_model","params":{"requestId":1,)"
              R"("dataModel":"ContestModel","funcName":"GetEntries","args":["7","new"]}}}])");
    EXPECT_EQ(TypedJson::ToTree(DomainModel("ContestModel", "GetEntries"))["data"]["params"]["args"].Serialize(), "[]")
        << "none given is an empty list";
}

// The developers' bare socket client asks the back end for a file of its content and has the whole answer.
TEST_F(ProtocolThreads, TheBareSocketClientFetchesAFileOfTheBackEndsContent)
{
    Directory::Create(_files / "content");
    File::WriteAllText(_files / "content/packing_list.json", R"({"bundles": {}})");
    const LocalBackend::Server backend(0, _files.Path(), _files / "content");
    const Uri server(backend.Url());
    const auto request = New<Http::AsyncHttpRequest>(server.Host(), server.Port(), "/content/packing_list.json");
    request->Main();
    EXPECT_TRUE(request->Errors().empty());
    EXPECT_THAT(request->Response(), testing::StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(request->Response(), testing::EndsWith(R"({"bundles": {}})"));
}

TEST(DataModels, DeclareActionsAsWrittenAndKeepOneRequestForEach)
{
    DataModel model("Social_Social", "c1,,c3", "a:x,y;b;c:z;;d:;e:u:v");
    EXPECT_THAT(model.Header(), ElementsAre("c1", "", "c3"));
    EXPECT_THAT(*model.GetActionArguments("a"), ElementsAre("x", "y"));
    EXPECT_EQ(model.GetActionArguments("b"), nullptr) << "no colon";
    EXPECT_EQ(model.GetActionArguments("e"), nullptr) << "two colons";
    EXPECT_THAT(*model.GetActionArguments("d"), ElementsAre("")) << "one argument named by the empty text";
    EXPECT_TRUE(DataModel("Social_Social", "", "").Header().empty());
    EXPECT_THROW(DataModel("Social_Social", "", "a:x;a:y"), KeyError);

    const auto first = model.GetModelRequest("a", DataMatrixHandler());
    EXPECT_EQ(model.GetModelRequest("a", JsonResponseHandler()), first);
    EXPECT_EQ(model.GetModelRequest("a"), first);
    EXPECT_NE(model.GetModelRequest("c"), first);
}

TEST(DataModels, FindMatchesEveryConditionAndRowsReadNumbersLeniently)
{
    DataMatrix table;
    for (int i = 0; i < 5; ++i) {
        DataMatrix::Row& row = table.Rows.emplace_back();
        row.Add("kind", "dress");
        row.Add("n", i == 0 ? Json() : Json(i == 1 ? "" : "12"));
    }
    EXPECT_TRUE(table.Find(Json::Table()).Rows.empty()) << "no condition matches no row";
    EXPECT_EQ(table.Find(Json::Table({{"kind", "dress"}}), 2).Rows.size(), 2u);
    EXPECT_EQ(table.Find(Json::Table({{"kind", "dress"}})).Rows.size(), 5u);
    EXPECT_FALSE(table.FindOne(Json::Table({{"kind", "dress"}, {"size", 3}})));
    table.Rows[3].Add("size", 12.0);
    const auto twelve = table.FindOne(Json::Table({{"size", 12}}));
    ASSERT_TRUE(twelve) << "a whole number finds the same number written with a decimal point";
    EXPECT_EQ(twelve->GetValueAsInt("n"), 12);
    EXPECT_TRUE(table.Find(Json::Table({{"size", 12.5}})).Rows.empty());
    EXPECT_EQ(table.Rows[0].GetValueAsInt("n"), 0) << "a null cell";
    EXPECT_EQ(table.Rows[1].GetValueAsInt("n"), 0) << "an empty text";
    EXPECT_EQ(table.Rows[2].GetValueAsInt("n"), 12);
    EXPECT_FALSE(table.Rows[0].GetValueAsString("n"));
    EXPECT_THROW((void)table.Rows[0].GetValue("missing"), KeyError);

    DataMatrix::Row row;
    row.Add("f", "1.5");
    row.Add("t", Json::Table({{"k", 1}}));
    EXPECT_EQ(row.GetValueAsFloat("f"), 1.5f);
    EXPECT_EQ(row.GetValueAsHashtable("t")["k"].AsLong(), 1);
    EXPECT_TRUE(row.GetValueAsHashtable("f").IsNull()) << "a text is no table";
    EXPECT_THROW(row.Add("f", 2), KeyError) << "a column is there once";
    DataMatrix::Row copy;
    copy.CopyFrom(row);
    EXPECT_THROW(copy.CopyFrom(row), KeyError);
}
