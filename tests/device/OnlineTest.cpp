/*
 * Exercises web requests, remote settings and cloud file downloads against a real HTTP server that
 * runs in the test's own process on a loopback port. The fixture starts that server on a second
 * thread and makes its address the back end, so each test begins with a reachable one and changes
 * it when it needs another. Requests go out from the test's thread, which then runs frames until a
 * callback or a state tells the outcome. Handlers run on the server's thread, so what they share
 * with the test is an atomic counter and an event.
 */
#include "device/CloudFile.h"
#include "device/Device.h"
#include "device/RemoteConfig.h"
#include "engine/web/WebRequest.h"
#include "runtime/io/File.h"
#include "runtime/threading/ManualResetEvent.h"
#include "support/engine/EngineTest.h"

#include <httplib.h>

using State = WebRequest::State;

namespace {

class OnlineThreads : public EngineTest {
protected:
    OnlineThreads()
    {
        using httplib::Request, httplib::Response;
        // One thread, since the thread sanitizer cannot see how the library guards its own statics.
        _server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        // The logger runs on the server's thread for each request answered, so Served tells
        // whether a request got as far as the server.
        _server.set_logger([this](const Request&, const Response&) { ++Served; });
        _server.Get("/config", [](const Request&, Response& response) {
            response.set_content(R"({"on": "1", "level": 12, "factor": 0.8})", "application/json");
        });
        _server.Get("/files/Pass/1/big file", [](const Request&, Response& response) {
            response.set_content(std::string(300'000, 'x'), "application/octet-stream");
        });
        // Promises 1000 bytes, writes 3 and returns false, which makes the library drop the
        // connection: the client sees a body cut short.
        _server.Get("/files/cut", [](const Request&, Response& response) {
            response.set_content_provider(
                1000, "application/octet-stream",
                [](size_t, size_t, httplib::DataSink& sink) { return sink.write("abc", 3) && false; });
        });
        // Holds the server's one worker until the destructor sets the event. Nothing else is
        // answered meanwhile, so a test must ask for this path last.
        _server.Get("/stall", [this](const Request&, Response&) { _ended.Wait(); });
        _server.Post("/echo", [](const Request& request, Response& response) {
            response.set_header("X-Heard", request.get_header_value("X-Token"));
            response.set_content(request.body, "text/plain");
        });
        // Binding comes before the thread starts, because the port the system chose is needed for
        // Url.
        Url = "http://127.0.0.1:" + std::to_string(_server.bind_to_any_port("127.0.0.1"));
        _listener = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::yield();
        SetBackend(Url);
    }

    ~OnlineThreads() override
    {
        // The event is set first: a worker still waiting in the stall handler would otherwise keep
        // the listening thread from ending, and the join would hang.
        _ended.Set();
        _server.stop();
        _listener.join();
    }

    // Sends the request and runs frames until it is done. It also checks that completion is not
    // reported within Send itself and is told exactly once.
    Ptr<WebRequest> Await(const Ptr<WebRequest>& request)
    {
        int completions = 0;
        request->Completed.Add([&](WebRequest&) { ++completions; });
        request->Send();
        EXPECT_FALSE(request->IsDone());
        EXPECT_TRUE(RunUntil([&] { return request->IsDone(); }));
        EXPECT_EQ(completions, 1);
        return request;
    }

    std::string Download(const std::string& path, const std::string& target)
    {
        // Success is reported as an empty text, so the optional separates "no answer yet" from "no
        // failure".
        std::optional<std::string> outcome;
        CloudFile(path).Download(
            target, [&](int64_t received, int64_t) { Received = received; },
            [&](const std::string& failure) { outcome = failure; });
        EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        return outcome.value();
    }

    std::string Url;
    std::atomic<int> Served = 0;
    int64_t Received = 0;

private:
    httplib::Server _server;
    std::thread _listener;
    ManualResetEvent _ended;
};

}

TEST_F(OnlineThreads, ARequestCarriesHeadersAndBodyAndTellsHowItEnded)
{
    const auto post = WebRequest::Post(Url + "/echo", ToBytes("hello"), "text/plain");
    post->RequestHeaders["X-Token"] = "abc";
    EXPECT_EQ(Await(post)->Text(), "hello");
    // The server answered with "X-Heard", so the lookup has to ignore case.
    EXPECT_EQ(post->ResponseHeader("x-HEARD"), "abc");

    const auto missing = Await(WebRequest::Get(Url + "/missing"));
    // A 404 is still a complete answer: the state is Finished, and the status shows up in the
    // error text.
    EXPECT_EQ(missing->GetState(), State::Finished);
    EXPECT_EQ(missing->ErrorText(), "HTTP status 404");

    const auto slow = WebRequest::Get(Url + "/stall");
    slow->Timeout = TimeSpan::FromSeconds(0.3);
    EXPECT_EQ(Await(slow)->GetState(), State::TimedOut);

    const auto aborted = WebRequest::Get(Url + "/stall")->Send();
    aborted->Abort();
    RunFrames();
    EXPECT_EQ(aborted->GetState(), State::Aborted);
}

TEST_F(OnlineThreads, OnlyTheBackEndAndFilesCanBeReached)
{
    // No back end, the same host with another port, and another host: each must refuse Url. Served
    // staying 0 shows that the refusal comes before anything is sent.
    for (const char* backend : {"", "http://127.0.0.1:1", "http://elsewhere.invalid"}) {
        SetBackend(backend);
        EXPECT_EQ(Await(WebRequest::Get(Url + "/config"))->GetState(), State::Error);
    }
    EXPECT_EQ(Served, 0);

    SetBackend("");
    // The blank and the percent sign stand unescaped in the address, so a reader that decoded "%
    // w" would miss the file.
    File::WriteAllText(DataFolder() + "/100% wool", "soft");
    EXPECT_EQ(Await(WebRequest::Get("file://" + DataFolder() + "/100% wool"))->Text(), "soft");
    EXPECT_FALSE(Await(WebRequest::Get("file://" + DataFolder() + "/none"))->Succeeded());
}

TEST_F(OnlineThreads, RemoteSettingsCountOnceActivated)
{
    using Status = RemoteConfig::Status;
    std::vector<Status> answers;
    const auto note = [&](Status status) { answers.push_back(status); };
    // The second call comes before any frame has run, and both callbacks must still be answered.
    RemoteConfig::Fetch(note);
    RemoteConfig::Fetch(note);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_FALSE(RemoteConfig::Get("on").AsBool());

    // Without a back end the third fetch fails, yet activation still applies the values brought by
    // the earlier ones.
    SetBackend("");
    RemoteConfig::Fetch(note);
    RemoteConfig::Activate([] {});
    RunFrames();
    EXPECT_EQ(answers, (std::vector{Status::Success, Status::Success, Status::Failure}));
    EXPECT_TRUE(RemoteConfig::Get("on").AsBool());
    EXPECT_EQ(RemoteConfig::Get("level").AsLong(), 12);
    EXPECT_EQ(RemoteConfig::Get("factor").AsDouble(), 0.8);
    EXPECT_EQ(RemoteConfig::Get("unset").Text, "");
}

TEST_F(OnlineThreads, ACloudFileArrivesWholeOrNotAtAll)
{
    // The test does not create the folder "new", so the download has to.
    const std::string target = DataFolder() + "/new/file";
    for (const char* path : {"missing", "cut"}) {
        EXPECT_NE(Download(path, target), "");
        EXPECT_FALSE(File::Exists(target));
    }
    EXPECT_EQ(Download("Pass/1/big file", target), "");
    EXPECT_EQ(File::Length(target), 300'000);
    // The last progress call reported the full length.
    EXPECT_EQ(Received, 300'000);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::LocalNetwork);
}
