#include "net/NetworkTest.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"

#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/WWWTranscoder.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/download/HttpDownloadControl.h"
#include "net/download/HttpDownloadRequest.h"
#include "net/download/WWWFileDownloader.h"
#include "net/http/AsyncHttpRequest.h"
#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/formats/Gzip.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/threading/ThreadPool.h"
#include "support/Folders.h"

#include <arpa/inet.h>
#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace Vessa::Net;
using namespace Vessa::Net::FileDownloader;
using namespace std::chrono_literals;
using testing::HasSubstr;
using Then = ScriptedServer::Then;

namespace {
class HttpThreads : public NetworkTest {
protected:
    static Ptr<Http::Request> Sent(Ptr<Http::Request> request)
    {
        request->Send();
        request->WaitUntilDone();
        return request;
    }

    TemporaryFolder _files;
};

/// A server that we did not write, serving "big.txt" from a folder.
class Nginx {
public:
    explicit Nginx(const TemporaryFolder& folder)
    {
        for (int line = 0; line < 40'000; ++line)
            Text += fmt::format("line {}\n", line);
        File::WriteAllText(folder / "big.txt", Text);
        // A free port can be taken by another test between our choosing it and nginx binding it, so a start
        // that fails on its bind is tried again on a new port.
        for (int attempt = 1;; ++attempt) {
            Url = ScriptedServer::RefusingUrl();
            if (Start(folder))
                return;
            if (attempt == 5)
                throw StateError("nginx ended before it listened, five times");
        }
    }
    ~Nginx() { Stop(); }

    std::string Url;
    std::string Text;

private:
    // True once nginx listens; false when it ended first, as it does when its port is taken.
    bool Start(const TemporaryFolder& folder)
    {
        File::WriteAllText(folder / "nginx.conf",
                           fmt::format(R"(daemon off; master_process off; pid {0}/pid; events {{}}
            http {{ access_log off; gzip on; gzip_types text/plain; add_header X-Requests $connection_requests;
                client_body_temp_path {0}; proxy_temp_path {0}; fastcgi_temp_path {0}; uwsgi_temp_path {0}; scgi_temp_path {0};
                server {{ listen {1}; root {0}; }} }})",
                                       folder.Path(), Uri(Url).Authority()));
        const std::string configuration = folder / "nginx.conf";
        const char* arguments[] = {"/usr/sbin/nginx", "-e", "/dev/null", "-c", configuration.c_str(), nullptr};
        if (posix_spawn(&_process, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ))
            throw StateError("Cannot start nginx");
        // It writes the pid file once its port is open. The two minutes stand only for a hang.
        const auto end = std::chrono::steady_clock::now() + 2min;
        while (!File::Exists(folder / "pid")) {
            if (waitpid(_process, nullptr, WNOHANG) == _process) {
                _process = 0;
                return false;
            }
            if (std::chrono::steady_clock::now() > end) {
                Stop();
                throw StateError("nginx did not start listening");
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    void Stop() const
    {
        if (_process == 0)
            return;
        kill(_process, SIGKILL);
        waitpid(_process, nullptr, 0);
    }

    pid_t _process = 0;
};

const std::pair<const char*, ScriptedServer::Reply> BadReplies[] = {
    {"nothing", {""}},
    {"reset", {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", Then::Reset}},
    {"cut-off body", {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}},
    {"cut-off head", {"HTTP/1.1 200 OK\r\nContent-Le"}},
    {"cut-off chunks", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"}},
    {"garbage", {"\x01\xff what\r\n\r\n"}},
    {"no reason phrase", {"HTTP/1.1 200\r\nContent-Length: 1\r\n\r\na"}},
    {"huge header", {"HTTP/1.1 200 OK\r\nX: " + std::string(100'000, 'x') + "\r\n\r\n"}},
    {"bad range", {"HTTP/1.1 200 OK\r\nContent-Range: 0-1\r\nContent-Length: 2\r\n\r\nab"}},
};
}

namespace {
/// A downloader whose run the test tells.
class ToldDownloader : public Vessa::Net::FileDownloader::FileDownloader {
public:
    ToldDownloader() : FileDownloader("http://127.0.0.1/file", "told", nullptr) {}
    void Download() override { TriggerOnBeforeStart(); }
    void Cancel() override { TriggerOnCancelled(); }
    void Complete() { TriggerOnComplete(); }
};
}

// The factory gives the engine's downloader when asked to, else the game's own, and starts neither.
TEST(FileDownloads, TheFactoryChoosesTheKindAndStartsNothing)
{
    const auto own = FileDownloaderFactory::Create("http://127.0.0.1:9/a.bun", "a.bun", false);
    const auto engine = FileDownloaderFactory::Create("http://127.0.0.1:9/a.bun", "a.bun", true);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTTPRequestFileDownloader>(own));
    EXPECT_TRUE(std::dynamic_pointer_cast<WWWFileDownloader>(engine));
    for (const auto& downloader : {own, engine}) {
        EXPECT_EQ(downloader->State(), States::Idle);
        EXPECT_EQ(downloader->Url, "http://127.0.0.1:9/a.bun");
        EXPECT_EQ(downloader->OutputPath, "a.bun");
        EXPECT_EQ(downloader->BufferSize, 32768);
    }
}

// The figures follow the run: no progress without a total, the time from the start until the run ends, and the
// speed of the bytes that came, or of the whole file once complete.
TEST_F(HttpThreads, ADownloadsFiguresFollowItsRun)
{
    const auto downloader = New<ToldDownloader>();
    EXPECT_EQ(downloader->TimeElapsed(), 0) << "idle";
    EXPECT_EQ(downloader->BytesPerSecond(), 0);
    downloader->DownloadedLength = 500;
    EXPECT_EQ(downloader->Progress(), 0) << "no total yet";
    downloader->Download();
    RunSeconds(2);
    EXPECT_NEAR(downloader->TimeElapsed(), 2, 0.1);
    EXPECT_NEAR(downloader->BytesPerSecond(), 250, 15);
    downloader->TotalLength = 1000;
    EXPECT_EQ(downloader->Progress(), 0.5f);
    downloader->Complete();
    RunSeconds(3);
    EXPECT_NEAR(downloader->TimeElapsed(), 2, 0.1) << "it stops at the end of the run";
    EXPECT_NEAR(downloader->BytesPerSecond(), 500, 30) << "the whole file over the time";
}

TEST(DownloadNames, RandomStringsAreCapitalLettersThatASeedRepeats)
{
    const std::string seeded = HttpDownloadRequest::RandomString(11, 42);
    EXPECT_EQ(seeded.size(), 11u);
    EXPECT_TRUE(std::ranges::all_of(seeded, [](char c) { return c >= 'A' && c <= 'Z'; })) << seeded;
    EXPECT_EQ(HttpDownloadRequest::RandomString(11, 42), seeded);
    EXPECT_NE(HttpDownloadRequest::RandomString(11, 43), seeded);
    EXPECT_EQ(HttpDownloadRequest::RandomString(0, 42), "");
    EXPECT_EQ(HttpDownloadRequest::RandomString(40).size(), 40u) << "from the clock";
}

TEST(Form, EncodesAsTheServersExpect)
{
    EXPECT_EQ(WWWTranscoder::URLEncode("{} a&\xC3"), "%7b%7d+a%26%c3");
    EXPECT_EQ(WWWTranscoder::URLEncode("~\x7f\x1f*"), "~%7f%1f*") << "126 is printable, 127 and 31 are not";
    EXPECT_EQ(WWWTranscoder::QPEncode("@:/ _"), "@:/_=5F") << "only its own nine are forbidden";
    EXPECT_EQ(WWWTranscoder::URLDecode("%41%4a+x%zz%4"), "AJ x?%4");
    EXPECT_EQ(WWWTranscoder::URLDecode("%4G%g1%-1%+1"), "????") << "no sign, and no letter past F";
    EXPECT_EQ(WWWTranscoder::URLDecode(std::string("%\x01\x02", 3)), "\x12") << "a control character is its code";
    EXPECT_EQ(WWWTranscoder::QPDecode("a=3Db_c=3d"), "a=b c=");

    WWWForm_Replacement form;
    form.AddField("a", 1);
    form.AddField("b", "x y");
    EXPECT_EQ(AsText(form.Data()), "a=1&b=x+y");

    form = {};
    form.AddBinaryData("p\xC3\xA9 c", AsBytes("\x89PNG\r\n\x1a\n."));
    const std::string boundary = form.ContentType().substr(31, 40);
    EXPECT_EQ(AsText(form.Data()), "\r\n--" + boundary +
                                       "\r\nContent-Type: image/png\r\nContent-disposition: form-data; "
                                       "name=\"=?utf-8?Q?p=C3=A9_c?=\"; filename=\"=?utf-8?Q?p=C3=A9_c.png?=\"\r\n\r\n"
                                       "\x89PNG\r\n\x1a\n.\r\n--" +
                                       boundary + "--\r\n");
    EXPECT_EQ(boundary.size(), 40u);
    EXPECT_TRUE(std::ranges::all_of(boundary, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        << boundary;
    EXPECT_EQ(WWWTranscoder::QPEncode("a=b c"), "a=3Db_c");

    // Other bytes, the signature's eight alone among them, are a file of data.
    for (const char* contents : {"12345678", "\x89PNG\r\n\x1a\n"}) {
        form = {};
        form.AddBinaryData("pic", AsBytes(contents));
        EXPECT_THAT(AsText(form.Data()),
                    HasSubstr("Content-Type: application/octet-stream\r\n"
                              "Content-disposition: form-data; name=\"pic\"; filename=\"pic.dat\""));
    }

    // A double quote would end the quoted name early and let the rest pass for header parameters of its own.
    form = {};
    form.AddBinaryData("f", AsBytes("data"), "a\"; name=\"x");
    EXPECT_THAT(AsText(form.Data()), HasSubstr("name=\"f\"; filename=\"=?utf-8?Q?a=22=3B_name=3D=22x?=\""));
}

TEST_F(HttpThreads, WritesItsRequestByteForByteAndContactsOnlyTheBackEnd)
{
    ScriptedServer server(ScriptedServer::Ok("fine"));
    const auto post = [&] {
        auto request = New<Http::Request>("post", server.Url() + "/a b?c", ToBytes("0123456789"));
        request->Headers.Add("X-Tag", " 1 ");
        request->Headers.Add("x-tag", "\xC3\xA9");
        return Sent(request);
    };
    EXPECT_THAT(post()->ErrorText(), HasSubstr("SocketError"));
    SetBackend(server.Url());
    EXPECT_EQ(post()->Text(), "fine");
    EXPECT_THAT(server.Requests(),
                testing::ElementsAre("POST /a%20b?c HTTP/1.1\r\nX-Tag:1\r\nX-Tag:?\r\nHost:127.0.0.1\r\n"
                                     "content-length: 10\r\n\r\n0123456789"));
}

TEST_F(HttpThreads, EachPhaseOfAnExchangeIsOneLineThatNamesTheAddressChosen)
{
    ScriptedServer server(ScriptedServer::Ok("fine"));
    SetBackend(server.Url());
    std::mutex mutex;
    std::vector<std::string> lines;
    const auto logging = Http::Request::LogMessage().Subscribe([&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    const auto request = Sent(New<Http::Request>("GET", server.Url() + "/x?y"));
    const auto line = [&](std::string_view phase, std::string_view status, int received) {
        return fmt::format("127.0.0.1/127.0.0.1\t{}\tGET\tHR\t{}\t/x?y\t0\t{}\t{}\t{}", Uri(server.Url()).Port(),
                           request->RequestId(), phase, status, received);
    };
    std::lock_guard lock(mutex);
    EXPECT_THAT(lines, testing::ElementsAre(line("START", "", 0), line("QUEUED", "", 0), line("DOWNLOADING", "", 0),
                                            line("END", "200", 4)));
}

// The header of a packed reply is set as the request is sent, before its cached tag and its host; a request bound
// to no pass ends at once, with neither a reply nor a failure.
TEST_F(HttpThreads, TheHeadersComeInTheOrderOfTheirSettingAndTheBoundOfPassesIsKept)
{
    ScriptedServer server(ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nETag: \"t1\"\r\nContent-Length: 2\r\n\r\nok"});
    SetBackend(server.Url());
    const auto get = [&] {
        auto request = New<Http::Request>("GET", server.Url() + "/tagged");
        request->UseCache = true;
        request->AcceptGzip = true;
        return request;
    };
    EXPECT_EQ(Sent(get())->Text(), "ok");
    EXPECT_EQ(Sent(get())->Text(), "ok");
    const auto unbound = get();
    unbound->MaximumRetryCount = 1;
    Sent(unbound);
    EXPECT_EQ(unbound->State(), Http::RequestState::Done);
    EXPECT_FALSE(unbound->GetResponse() || unbound->Exception());
    EXPECT_FALSE(unbound->IsActive());
    EXPECT_THAT(server.Requests(),
                testing::ElementsAre("GET /tagged HTTP/1.1\r\nAccept-Encoding:gzip\r\nHost:127.0.0.1\r\n\r\n",
                                     "GET /tagged HTTP/1.1\r\nAccept-Encoding:gzip\r\nIf-None-Match:\"t1\"\r\n"
                                     "Host:127.0.0.1\r\n\r\n"));
}

// On a held connection the reply's total is what came, already when its last progress is told.
TEST_F(HttpThreads, AHeldExchangeTellsItsLastProgressWithTheTotalThatCame)
{
    ScriptedServer server(ScriptedServer::Reply{
        "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-3/10\r\nContent-Length: 4\r\n\r\n0123"});
    SetBackend(server.Url());
    const auto held = New<Http::Request>("GET", server.Url() + "/part");
    held->Connect()->Wait();
    std::vector<std::int64_t> totals;
    held->OnProgress.Add([&](Http::Request& request) { totals.push_back(request.GetResponse()->TotalLength); });
    bool completed = false;
    held->OnComplete.Add([&](Http::Request&) { completed = true; });
    held->SendRequest_Blocking();
    held->CloseConnection();
    ASSERT_TRUE(completed);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), 4);
    EXPECT_THAT(server.Requests().front(), HasSubstr("Host:127.0.0.1\r\nKeep-Alive:timeout=5, max=20\r\n\r\n"));
}

// The blocking exchange leaves a cancelled work item to its caller: it reads the whole reply and tells every
// progress, so that the caller's own handler can choose to cancel.
TEST_F(HttpThreads, ABlockingExchangeInACancelledWorkItemReadsOnAndTellsItsProgress)
{
    ScriptedServer server(ScriptedServer::Ok("whole body"));
    SetBackend(server.Url());
    const auto held = New<Http::Request>("GET", server.Url() + "/file");
    const auto file = New<MemoryStream>();
    held->OutputStream = file;
    held->Connect()->Wait();
    int progresses = 0;
    held->OnProgress.Add([&](Http::Request&) { ++progresses; });
    WorkItem* running = nullptr;
    WorkItem item([&] {
        running->Cancel();
        ASSERT_TRUE(WorkItem::IsCurrentCanceled());
        held->SendRequest_Blocking();
    });
    running = &item;
    std::exception_ptr failure;
    item.Run([&](std::exception_ptr error) { failure = error; });
    held->CloseConnection();
    EXPECT_FALSE(failure) << FullText(failure);
    EXPECT_EQ(AsText(file->Data()), "whole body");
    EXPECT_GE(progresses, 3);
}
TEST_F(HttpThreads, SpeaksWithNginx)
{
    const Nginx nginx(_files);
    SetBackend(nginx.Url);
    const std::string url = nginx.Url + "/big.txt";

    auto held = New<Http::Request>("GET", url);
    held->Connect()->Wait();
    held->SendRequest_Blocking();
    EXPECT_EQ(held->Text(), nginx.Text);
    held->AcceptGzip = true;
    held->SendRequest()->Wait();
    EXPECT_EQ(held->GetResponse()->GetHeader("X-Requests"), "2");
    EXPECT_EQ(held->GetResponse()->GetHeader("Transfer-Encoding"), "chunked");
    EXPECT_EQ(held->GetResponse()->GetHeader("Content-Encoding"), "gzip");
    EXPECT_EQ(held->Text(), nginx.Text);

    for (int status : {200, 304}) {
        auto cached = New<Http::Request>("GET", url);
        cached->UseCache = true;
        EXPECT_EQ(Sent(cached)->GetResponse()->Status, status);
    }

    // A partial file is resumed, a whole one is left alone, and one that is too long is dropped.
    File::WriteAllText(_files / "copy", nginx.Text.substr(0, 1000));
    auto downloader = New<HTTPRequestFileDownloader>(url, _files / "copy");
    for (int run = 0; run < 2; ++run) {
        downloader->Download();
        EXPECT_EQ(downloader->State(), States::Complete);
        EXPECT_EQ(downloader->DownloadedLength, std::ssize(nginx.Text)) << "counted from the file's start";
        EXPECT_EQ(File::ReadAllText(_files / "copy"), nginx.Text);
    }
    EXPECT_EQ(downloader->HTTPStatusCode, 0) << "the status is told of a stream's download only";
    auto streaming = New<HTTPRequestFileDownloader>(url, New<MemoryStream>(ToBytes(nginx.Text.substr(0, 1000))));
    for (int status : {206, 416}) {
        streaming->Download();
        EXPECT_EQ(streaming->HTTPStatusCode, status);
        EXPECT_EQ(streaming->State(), States::Complete);
        const Bytes& held = std::static_pointer_cast<MemoryStream>(streaming->OutputStream)->Data();
        EXPECT_EQ(std::string(held.begin(), held.end()), nginx.Text);
    }
    File::AppendAllText(_files / "copy", "surplus");
    downloader->Download();
    EXPECT_EQ(downloader->State(), States::Failed);
    EXPECT_FALSE(File::Exists(_files / "copy"));
}

// A download into a file tells its start again as it opens the file. A refused one fails at the headers and leaves
// the file as it was, an empty one too; a stream's tells its start once.
TEST_F(HttpThreads, AFileDownloadStartsAgainAtItsFileAndARefusalLeavesTheFile)
{
    ScriptedServer server({"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"});
    SetBackend(server.Url());
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile);
        std::filesystem::remove(_files / "copy");
        const auto downloader = toFile ? New<HTTPRequestFileDownloader>(server.Url(), _files / "copy")
                                       : New<HTTPRequestFileDownloader>(server.Url(), New<MemoryStream>());
        int starts = 0;
        downloader->OnBeforeStart.Add([&](auto&) { ++starts; });
        std::string failure;
        downloader->OnError.Add([&](auto&, const std::exception_ptr& error) { failure = FullText(error); });
        downloader->Download();
        EXPECT_EQ(starts, toFile ? 2 : 1);
        EXPECT_EQ(downloader->State(), States::Failed);
        EXPECT_THAT(failure, HasSubstr("httpRequest.exception!"));
        EXPECT_THAT(failure, HasSubstr("Status Code:404:Not Found"));
        EXPECT_EQ(File::Exists(_files / "copy"), toFile);
        if (toFile)
            EXPECT_EQ(File::ReadAllBytes(_files / "copy").size(), 0U);
    }
}

// Without a file or a stream there is nothing to write to: the downloader says so, and its run stays started, telling
// nothing more.
TEST_F(HttpThreads, ADownloadWithNeitherAFileNorAStreamStaysStarted)
{
    std::mutex guard;
    std::vector<std::string> exceptions;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        const std::scoped_lock lock(guard);
        if (entry.Kind == LogKind::Exception)
            exceptions.push_back(entry.Text);
    });
    const auto downloader = New<HTTPRequestFileDownloader>(ScriptedServer::RefusingUrl() + "/file");
    int told = 0;
    downloader->OnAfterStart.Add([&](auto&) { ++told; });
    downloader->OnComplete.Add([&](auto&) { ++told; });
    downloader->OnError.Add([&](auto&, auto) { ++told; });
    downloader->Download();
    EXPECT_EQ(downloader->State(), States::Start);
    EXPECT_EQ(told, 0);
    Await([&] {
        const std::scoped_lock lock(guard);
        return !exceptions.empty();
    });
    const std::scoped_lock lock(guard);
    EXPECT_THAT(exceptions, testing::ElementsAre(HasSubstr("DownloadException:OutputPath is null!")));
}

// The blocking form's steps fetch file after file over one held connection; a refused file fails its own step.
TEST_F(HttpThreads, TheBlockingStepsFetchFileAfterFileOverOneConnection)
{
    const Nginx nginx(_files);
    SetBackend(nginx.Url);
    File::WriteAllText(_files / "small.txt", "small");
    const auto buffer = New<MemoryStream>();
    auto downloader = FileDownloaderFactory::Create<HTTPRequestFileDownloader>({}, buffer);
    int completed = 0;
    downloader->OnComplete.Add([&](auto&) { ++completed; });
    const auto text = [&] { return std::string(buffer->Data().begin(), buffer->Data().end()); };

    downloader->SetupConnection();
    downloader->SetUrl(nginx.Url + "/big.txt");
    downloader->Connect();
    downloader->Execute(false);
    EXPECT_EQ(text(), nginx.Text);
    EXPECT_EQ(downloader->DownloadedLength, std::ssize(nginx.Text));
    EXPECT_EQ(downloader->State(), States::Complete);

    buffer->SetLength(0);
    buffer->SetPosition(0);
    downloader->SetUrl(nginx.Url + "/small.txt");
    downloader->Execute_Blocking();
    EXPECT_EQ(text(), "small");
    EXPECT_EQ(completed, 1) << "a run completes once";

    downloader->SetUrl(nginx.Url + "/missing.txt");
    EXPECT_ANY_THROW(downloader->Execute(false));
    EXPECT_EQ(downloader->HTTPStatusCode, 404);
    downloader->Close();
    EXPECT_ANY_THROW(downloader->Execute_Blocking()) << "closed";
}

// A bad reply is no answer of the servers either: servers marked away by a connection they refused stay so, and only a
// whole reply marks them found.
TEST_F(HttpThreads, EveryBadReplyFailsOnceAndNeverCountsAsADownload)
{
    const auto reachability = NetworkStatus::NetworkReachability.load();
    for (const auto& [name, reply] : BadReplies) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        SetBackend(server.Url());
        HttpRequest::TellConnectionFailed();

        std::vector<std::string> outcomes;
        auto exchange = New<HttpRequest>();
        exchange->Url = server.Url();
        exchange->MaxRetries = 1;
        exchange->RetryDelay = 0;
        exchange->RequestDone.Add([&](HttpRequest&) { outcomes.push_back("done"); });
        exchange->RequestFailed.Add([&](HttpRequest&, const Error& error) { outcomes.push_back(error.Message()); });
        exchange->DownloadProcessThreaddable();
        EXPECT_THAT(outcomes, testing::ElementsAre(HasSubstr("[003] ")));
        EXPECT_EQ(server.Requests().size(), 2);

        auto downloader = New<HTTPRequestFileDownloader>(server.Url(), New<MemoryStream>());
        downloader->Download();
        EXPECT_EQ(downloader->State(), States::Failed);
        EXPECT_ANY_THROW(downloader->SyncDownload());
        EXPECT_NE(downloader->State(), States::Complete);
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable) << "still away";
    }
    ScriptedServer whole(ScriptedServer::Ok("a whole reply"));
    SetBackend(whole.Url());
    auto exchange = New<HttpRequest>();
    exchange->Url = whole.Url();
    exchange->DownloadProcessThreaddable();
    EXPECT_EQ(AsText(exchange->Data), "a whole reply");
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork) << "found";
    NetworkStatus::NetworkReachability = reachability;
}

// An exchange that waits for a slow server looks at it about once a millisecond at the most, not as often as the thread
// could: a thread that only gave its turn up would keep a core busy while the server took its time.
TEST_F(HttpThreads, AnExchangeWaitingForASlowServerLooksAtItOnceAMillisecondAtTheMost)
{
    ScriptedServer slow(
        ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nab", Then::Close, "x", 6, 50ms});
    SetBackend(slow.Url());
    auto exchange = New<HttpRequest>();
    exchange->Url = slow.Url();
    exchange->WaitMS = 0;
    std::atomic<int> looks = 0;
    exchange->RequestProcessing.Add([&](HttpRequest&, float) { ++looks; });
    const auto before = std::chrono::steady_clock::now();
    exchange->DownloadProcessThreaddable();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    EXPECT_EQ(AsText(exchange->Data), "abxxxxxx");
    EXPECT_GT(looks, 0);
    EXPECT_LE(looks, took.count() + 20) << "looked " << looks << " times in " << took.count() << " ms";
}

// A kept client request is dropped all the same when a handler of the success fails, and the failure is the caller's.
TEST_F(HttpThreads, AFailingSuccessHandlerDropsTheClientRequestThatWasToBeKept)
{
    ScriptedServer server(ScriptedServer::Ok("fine"));
    SetBackend(server.Url());
    for (const bool handlerFails : {false, true}) {
        SCOPED_TRACE(handlerFails);
        auto exchange = New<HttpRequest>();
        exchange->Url = server.Url();
        exchange->PreserveWWW = true;
        exchange->WaitMS = 5;
        exchange->RequestDone.Add([&](HttpRequest&) {
            if (handlerFails)
                throw StateError("the handler failed");
        });
        if (handlerFails)
            EXPECT_THROW(exchange->DownloadProcessThreaddable(), StateError);
        else
            exchange->DownloadProcessThreaddable();
        EXPECT_EQ(AsText(exchange->Data), "fine");
        EXPECT_EQ(exchange->WWW != nullptr, !handlerFails);
        EXPECT_EQ(Faults::Take().size(), handlerFails ? 1U : 0U);
    }
}

// A failed GET is tried again; a form is posted again only when none of it went out, for the server may have acted
// on one that did, whatever it answered.
TEST_F(HttpThreads, AFormThatWentOutIsNeverPostedTwice)
{
    ScriptedServer failing({"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nerror"});
    const auto run = [this](const std::string& url, bool isForm) {
        SetBackend(url);
        auto exchange = New<HttpRequest>();
        exchange->Url = url;
        exchange->MaxRetries = 1;
        exchange->RetryDelay = 0;
        if (isForm)
            exchange->AddPostData("a", "1");
        int attempts = 0;
        std::string outcome;
        exchange->RequestProcessing.Add([&](HttpRequest&, float progress) { attempts += progress == -1; });
        exchange->RequestDone.Add([&](HttpRequest&) { outcome = "done"; });
        exchange->RequestFailed.Add([&](HttpRequest&, const Error& error) { outcome = error.Message(); });
        exchange->DownloadProcessThreaddable();
        return std::pair{attempts, outcome};
    };
    EXPECT_EQ(run(failing.Url(), false).first, 2);
    EXPECT_EQ(failing.Requests().size(), 2U);
    const auto [attempts, outcome] = run(failing.Url(), true);
    EXPECT_EQ(attempts, 1);
    EXPECT_THAT(outcome, HasSubstr("[012] HTTP response error: 500"));
    EXPECT_EQ(failing.Requests().size(), 3U);
    EXPECT_EQ(run(ScriptedServer::RefusingUrl(), true).first, 2) << "a refused form never left";
}

// Each reply is judged by its status and then by its body: a 304 is an answer, a page of exactly 25 bytes is the
// servers' word for an address that they do not serve, and a GET carries none of the headers that were set.
TEST_F(HttpThreads, TheLayerJudgesEachReplyByItsStatusAndThenItsBody)
{
    const auto reply = [](const std::string& status, const std::string& body) {
        return ScriptedServer::Reply{
            fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body)};
    };
    const struct {
        const char* Name;
        ScriptedServer::Reply Reply;
        std::string Outcome;
    } cases[] = {
        {"not modified", reply("304 Not Modified", "kept"), "done: kept"},
        {"missing", reply("404 Not Found", "gone"), "[012] HTTP response error: 404 Not Found"},
        {"empty", reply("200 OK", ""), "[005] No data is downloaded"},
        {"no length", {"HTTP/1.1 200 OK\r\n\r\nunannounced"}, "[005] No data is downloaded"},
        {"inaccessible", reply("200 OK", std::string(25, 'x')), "[006] Url inaccessible"},
        {"one byte more", reply("200 OK", std::string(26, 'x')), "done: " + std::string(26, 'x')},
    };
    for (const auto& [name, answer, expected] : cases) {
        SCOPED_TRACE(name);
        ScriptedServer server(answer);
        SetBackend(server.Url());
        auto exchange = New<HttpRequest>();
        exchange->Url = server.Url() + "/page";
        exchange->MaxRetries = 0;
        exchange->AddHeader("X-Kept", "never sent");
        std::vector<std::string> outcomes;
        exchange->RequestDone.Add(
            [&](HttpRequest& done) { outcomes.push_back(fmt::format("done: {}", AsText(done.Data))); });
        exchange->RequestFailed.Add([&](HttpRequest&, const Error& error) { outcomes.push_back(error.Message()); });
        exchange->DownloadProcessThreaddable();
        const std::string outcome =
            expected.starts_with("done")
                ? expected
                : fmt::format("HttpRequest: DownloadProcess() {}/page {}", server.Url(), expected);
        EXPECT_THAT(outcomes, testing::ElementsAre(outcome));
        ASSERT_EQ(server.Requests().size(), 1U);
        EXPECT_TRUE(server.Requests()[0].starts_with("GET /page HTTP/1.1\r\n")) << server.Requests()[0];
        EXPECT_THAT(server.Requests()[0], testing::Not(HasSubstr("X-Kept")));
    }
}

// The tested event is heard once by each of its handlers; the others are heard each time they are run, and a
// handler that throws is written down without stopping the run.
TEST_F(HttpThreads, TheTestedEventIsHeardOnceAndTheOthersEachTime)
{
    int tested = 0, available = 0;
    const auto testedHook = HttpRequest::OnInternetConnectionTested().Subscribe([&] { ++tested; });
    const auto availableHook = HttpRequest::OnInternetConnectionAvailable().Subscribe([&] { ++available; });
    const auto throwing = HttpRequest::OnInternetConnectionDropped().Subscribe([] { throw StateError("dropped"); });
    for (int run = 0; run < 2; ++run) {
        HttpRequest::ExecuteOnInternetConnectionTested();
        HttpRequest::ExecuteOnInternetConnectionAvailable();
    }
    EXPECT_EQ(tested, 1);
    EXPECT_EQ(available, 2);
    HttpRequest::ExecuteOnInternetConnectionDropped();
    const auto faults = Faults::Take();
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_THAT(faults[0], HasSubstr("OnInternetConnectionDropped: "));
}

// A redirect points the request at the new address and is itself the reply: nothing is asked of the new address.
// One to an address that is not absolute, like a refused connection, fails the request without a reply.
TEST_F(HttpThreads, ARedirectMovesTheAddressAndIsItselfTheReply)
{
    std::mutex mutex;
    std::string location;
    const auto moveTo = [&](std::string address) {
        std::lock_guard lock(mutex);
        location = std::move(address);
    };
    ScriptedServer server([&](const std::string&) {
        std::lock_guard lock(mutex);
        return ScriptedServer::Reply{
            fmt::format("HTTP/1.1 302 Found\r\nLocation: {}\r\nContent-Length: 5\r\n\r\nmoved", location)};
    });
    SetBackend(server.Url());
    moveTo(server.Url() + "/new?x=1");
    const auto moved = Sent(New<Http::Request>("GET", server.Url() + "/old"));
    EXPECT_FALSE(moved->Exception());
    EXPECT_EQ(moved->GetResponse()->Status, 302);
    EXPECT_EQ(moved->Text(), "moved");
    EXPECT_EQ(moved->GetUri().PathAndQuery(), "/new?x=1");
    EXPECT_EQ(server.Requests().size(), 1U);

    moveTo("/new");
    const auto relative = Sent(New<Http::Request>("GET", server.Url() + "/old"));
    EXPECT_THAT(relative->ErrorText(), HasSubstr("not an absolute address"));
    EXPECT_FALSE(relative->GetResponse());
    EXPECT_EQ(relative->State(), Http::RequestState::Done);

    const std::string refusing = ScriptedServer::RefusingUrl();
    SetBackend(refusing);
    const auto refused = Sent(New<Http::Request>("GET", refusing + "/x"));
    EXPECT_TRUE(refused->IsDone());
    EXPECT_THAT(refused->ErrorText(), HasSubstr("SocketError"));
    EXPECT_FALSE(refused->GetResponse());
}

// A partial file is asked for from its length on, and its progress counts from the file's start.
TEST_F(HttpThreads, APartialFileIsAskedForItsTailOnly)
{
    ScriptedServer server(ScriptedServer::Reply{
        "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 4-9/10\r\nContent-Length: 6\r\n\r\n456789"});
    SetBackend(server.Url());
    File::WriteAllText(_files / "copy", "0123");
    const auto downloader = New<HTTPRequestFileDownloader>(server.Url() + "/file", _files / "copy");
    std::vector<std::int64_t> counted;
    downloader->OnProgressChanged.Add([&](auto& running) { counted.push_back(running.DownloadedLength); });
    downloader->Download();
    EXPECT_EQ(downloader->State(), States::Complete);
    EXPECT_EQ(File::ReadAllText(_files / "copy"), "0123456789");
    ASSERT_EQ(server.Requests().size(), 1U);
    EXPECT_THAT(server.Requests()[0], HasSubstr("Range:bytes=4-\r\n"));
    ASSERT_FALSE(counted.empty());
    EXPECT_GE(counted.front(), 4) << "the first report already counts what the file held";
    EXPECT_EQ(downloader->TotalLength, 10);

    // A whole file is asked for from its end, and the server's "416" completes it without a byte.
    // A stream's 404 empties it, and is its status.
    ScriptedServer gone(ScriptedServer::Reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"});
    SetBackend(gone.Url());
    const auto stream = New<MemoryStream>(ToBytes("part"));
    const auto streaming = New<HTTPRequestFileDownloader>(gone.Url() + "/file", stream);
    streaming->OnComplete.Add([](auto&) { ADD_FAILURE() << "no completion"; });
    streaming->Download();
    EXPECT_EQ(streaming->State(), States::Failed);
    EXPECT_EQ(streaming->HTTPStatusCode, 404);
    EXPECT_EQ(stream->Length(), 0);

    ScriptedServer whole(ScriptedServer::Reply{
        "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */10\r\nContent-Length: 0\r\n\r\n"});
    SetBackend(whole.Url());
    const auto again = New<HTTPRequestFileDownloader>(whole.Url() + "/file", _files / "copy");
    again->Download();
    EXPECT_EQ(again->State(), States::Complete);
    EXPECT_EQ(File::ReadAllText(_files / "copy"), "0123456789");
    ASSERT_EQ(whole.Requests().size(), 1U);
    EXPECT_THAT(whole.Requests()[0], HasSubstr("Range:bytes=10-\r\n"));
    EXPECT_EQ(again->DownloadedLength, 10);
}

TEST_F(HttpThreads, WellFormedRepliesThatAreNotTheFileFailTheDownload)
{
    for (const char* reply : {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
                              "HTTP/1.1 302 Found\r\nLocation: http://a/\r\nContent-Length: 0\r\n\r\n",
                              "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n",
                              "HTTP/1.1 200 OK\r\n\r\nno length",
                              "HTTP/1.1 206 Partial\r\nContent-Range: bytes 0-1/9\r\nContent-Length: 2\r\n\r\nab"}) {
        SCOPED_TRACE(reply);
        ScriptedServer server({reply});
        SetBackend(server.Url());
        int errors = 0;
        auto downloader = New<HTTPRequestFileDownloader>(server.Url(), New<MemoryStream>());
        downloader->OnError.Add([&](auto&, auto) { ++errors; });
        downloader->OnComplete.Add([](auto&) { ADD_FAILURE(); });
        downloader->Download();
        EXPECT_EQ(errors, 1);
        EXPECT_ANY_THROW(downloader->SyncDownload());
        EXPECT_EQ(errors, 1) << "the blocking form throws to its caller instead";
    }
}

// "The range cannot be satisfied" with no range means that a resumed file is whole already: nothing is read or
// counted. A reply held in memory resumes nothing, so there it is malformed.
TEST_F(HttpThreads, AnUnsatisfiableRangeEndsAResumeAtOnceAndFailsAReplyInMemory)
{
    const std::string reply = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */9\r\n"
                              "Content-Length: 3\r\n\r\nabc";
    ScriptedServer server(ScriptedServer::Reply{reply});
    SetBackend(server.Url());
    Http::Response::IsProfilingOn = true;
    const int counted = Http::Response::TotalDownloadedCount;

    auto resumed = New<Http::Request>("GET", server.Url());
    const auto file = New<MemoryStream>(ToBytes("123456789"));
    resumed->OutputStream = file;
    Sent(resumed);
    EXPECT_FALSE(resumed->Exception()) << resumed->ErrorText();
    EXPECT_EQ(resumed->GetResponse()->Downloaded, 9);
    EXPECT_EQ(AsText(file->Data()), "123456789");
    EXPECT_EQ(Http::Response::TotalDownloadedCount, counted);

    auto held = Sent(New<Http::Request>("GET", server.Url()));
    Http::Response::IsProfilingOn = false;
    EXPECT_THAT(held->ErrorText(), HasSubstr("Content range fuck up"));
}

// A range read into memory needs a "-" in its range; a streamed one resumes from the range's start, so its range
// must be the two ends.
TEST(HttpReply, ARangeInMemoryNeedsADashAndAStreamedOneItsTwoEnds)
{
    const auto reply = [](const std::string& range) {
        return ToBytes("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + range +
                       "\r\nContent-Length: 2\r\n\r\nab");
    };
    for (const auto& [range, inMemory, streamed] :
         {std::tuple{"0-1/9", true, true}, {"0-1-2/9", true, false}, {"01/9", false, false}}) {
        SCOPED_TRACE(range);
        Http::Response held;
        MemoryStream heldInput(reply(range));
        if (inMemory) {
            held.ReadFromStream(heldInput);
            EXPECT_EQ(held.Text(), "ab");
            EXPECT_EQ(held.TotalLength, 9);
            EXPECT_EQ(held.Downloaded, 2);
        } else {
            EXPECT_THROW(held.ReadFromStream(heldInput), Http::HttpException);
        }
        Http::Response resumed;
        MemoryStream resumedInput(reply(range));
        MemoryStream file;
        if (streamed)
            EXPECT_NO_THROW(resumed.ReadFromStream(resumedInput, &file));
        else
            EXPECT_THROW(resumed.ReadFromStream(resumedInput, &file), Http::HttpException);
    }
}

// A cancel is seen by the loops over header lines and chunks too, not only by those over the body's bytes, so a
// reply without a body is not taken for whole once cancelled.
TEST(HttpReply, ACancelEndsTheReadOfTheHeadersAndOfAChunkedBody)
{
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n";
    for (const std::string& head : {chunked, std::string("HTTP/1.1 204 No Content\r\nX-Late: 1\r\n\r\n")}) {
        SCOPED_TRACE(head);
        Http::Response cancelled;
        cancelled.Cancel();
        MemoryStream input(ToBytes(head));
        EXPECT_THROW(cancelled.ReadFromStream(input), Http::HttpException);
    }
    Http::Response streamed;
    streamed.OnHeadersReceived.Add([](Http::Response& read) { read.Cancel(); });
    MemoryStream input(ToBytes(chunked));
    MemoryStream file;
    EXPECT_THROW(streamed.ReadFromStream(input, &file), Http::HttpException);
}

TEST_F(HttpThreads, AServerThatIgnoresTheRangeReplacesThePartialFile)
{
    ScriptedServer server(ScriptedServer::Ok("abcdef"));
    SetBackend(server.Url());
    File::WriteAllText(_files / "file", "abc");
    FileDownloaderFactory::Create(server.Url(), _files / "file")->Download();
    EXPECT_EQ(File::ReadAllText(_files / "file"), "abcdef");
}

// Quitting cancels a request that still waits for its server, and goes on within the network workers' wait.
TEST_F(HttpThreads, QuittingCancelsARequestInFlightWithinTheWait)
{
    ScriptedServer silent(ScriptedServer::Reply{"", Then::Stall});
    SetBackend(silent.Url());
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    SceneObject::Create("GameController")->AddComponent<GameController>();
    auto exchange = New<HttpRequest>();
    exchange->Url = silent.Url();
    std::atomic<bool> failed = false;
    exchange->RequestDone.Add([](HttpRequest&) { ADD_FAILURE() << "a silent server answered"; });
    exchange->RequestFailed.Add([&](HttpRequest&, const Error& error) {
        EXPECT_THAT(error.Message(), HasSubstr("[013] Cancelled"));
        failed = true;
    });
    exchange->Start();
    Await([&] { return silent.Requests().size() == 1; });

    const auto before = std::chrono::steady_clock::now();
    Application::RunQuitStep();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1500ms) << "the network workers are waited on 1000 ms at most";
    EXPECT_TRUE(failed) << "the request ended before the quit went on";
    EXPECT_TRUE(HttpRequest::WorkerPool().IsShutDown());
    EXPECT_EQ(silent.Requests().size(), 1U) << "a cancelled request is not tried again";
}

TEST_F(HttpThreads, AStallEndsByTimeOutOrForGoodByCancelling)
{
    const ScriptedServer::Reply stall{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", Then::Stall};
    ScriptedServer first(stall), second(stall);
    SetBackend(first.Url());
    auto request = New<Http::Request>("GET", first.Url());
    request->ReceiveTimeout = 50ms;
    EXPECT_THAT(Sent(request)->ErrorText(), HasSubstr("timed out"));

    SetBackend(second.Url());
    auto downloader = FileDownloaderFactory::Create(second.Url(), _files / "file");
    downloader->OnError.Add([](auto&, auto) { ADD_FAILURE(); });
    std::thread worker([&] { downloader->Download(); });
    Await([&] { return downloader->DownloadedLength == 3; });
    downloader->Cancel();
    worker.join();
    EXPECT_EQ(downloader->State(), States::Cancelled);
    EXPECT_EQ(File::ReadAllText(_files / "file"), "abc");

    // The blocking form hands the cut-off exchange to its caller, as it does every failure.
    ScriptedServer third(stall);
    SetBackend(third.Url());
    const auto blocking = New<HTTPRequestFileDownloader>(third.Url(), New<MemoryStream>());
    std::atomic<bool> threw = false;
    std::thread caller([&] {
        try {
            blocking->SyncDownload();
        } catch (const std::exception&) {
            threw = true;
        }
    });
    Await([&] { return blocking->DownloadedLength == 3; });
    blocking->Cancel();
    caller.join();
    EXPECT_TRUE(threw);
    EXPECT_EQ(blocking->State(), States::Cancelled);
}

/// No answer can exhaust the game. A body larger than the request takes is refused as soon as it is announced, and
/// ended once it has sent more or unpacks to more; an answer that keeps coming too slowly ends by its time-out; a
/// download takes no more than the file that it expects. Ten gigabytes offered in each of these ways leave the process
/// far below 350 MB.
TEST_F(HttpThreads, NoAnswerCanExhaustTheClient)
{
    constexpr std::int64_t TenGigabytes = 10LL << 30;
    const std::string block(64 * 1024, 'x');
    const Bytes packed = Gzip::Compress(Bytes(16 << 20, 0));
    const std::string bomb(AsText(packed));
    const std::string endless = fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n", TenGigabytes);
    struct Case {
        const char* Name;
        ScriptedServer::Reply Reply;
        std::chrono::milliseconds AnswerTimeout;
        const char* Error;
    };
    const Case cases[] = {
        {"announced", {endless, Then::Close, block, TenGigabytes}, 120s, "more than the 8388608"},
        {"chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Then::Close, "10000\r\n" + block + "\r\n",
          TenGigabytes},
         120s,
         "more than the 8388608"},
        {"unpacked",
         {fmt::format("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: {}\r\n\r\n{}", bomb.size(), bomb)},
         120s,
         "more than the 8388608"},
        {"dripping",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", Then::Close, "x", 100000, 20ms},
         300ms,
         "took too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedServer server(c.Reply);
        SetBackend(server.Url());
        auto request = New<Http::Request>("GET", server.Url());
        request->AnswerTimeout = c.AnswerTimeout;
        EXPECT_THAT(Sent(request)->ErrorText(), HasSubstr(c.Error));
    }

    for (const std::int64_t expected : {std::int64_t{1000}, std::int64_t{0}}) {
        SCOPED_TRACE(expected);
        ScriptedServer server({endless, Then::Close, block, TenGigabytes});
        SetBackend(server.Url());
        auto downloader = New<HTTPRequestFileDownloader>(server.Url(), _files / "big");
        downloader->ExpectedLength = expected;
        downloader->Download();
        EXPECT_EQ(downloader->State(), States::Failed);
        EXPECT_EQ(downloader->DownloadedLength, 0);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#if __has_feature(address_sanitizer)
    // The sanitizer's shadow and its quarantine of freed blocks add their own hundreds of megabytes.
    constexpr long MostKilobytes = 1024 * 1024;
#else
    constexpr long MostKilobytes = 350 * 1024;
#endif
    EXPECT_LT(usage.ru_maxrss, MostKilobytes) << "kilobytes at the most";
}

// A reply that drips has stalled: kept under its pace for a whole span it fails as a socket time-out would, long before
// its answer's time-out, and the servers are marked away, as by one that stops after its first bytes. One that is slow
// and keeps its pace comes whole, and marks them found.
TEST_F(HttpThreads, AReplyThatDripsOrStopsHasStalledAndTheServersAreAway)
{
    const auto reachability = NetworkStatus::NetworkReachability.load();
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    const struct {
        const char* Name;
        ScriptedServer::Reply Reply;
        const char* Error;
    } stalls[] = {
        {"dripping", {head, Then::Close, "x", 100000, 20ms}, "less than 1024 bytes a second for 0.3 s"},
        {"stopping", {head + "abc", Then::Stall}, "timed out"},
    };
    for (const auto& [name, reply, text] : stalls) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        SetBackend(server.Url());
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        auto request = New<Http::Request>("GET", server.Url());
        request->Pace = {1024, 300ms};
        request->ReceiveTimeout = 300ms;
        request->AnswerTimeout = 20s;
        const auto started = std::chrono::steady_clock::now();
        Sent(request);
        try {
            std::rethrow_exception(request->Exception());
        } catch (const SocketTimeoutError& error) {
            EXPECT_THAT(error.what(), HasSubstr(text));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not a stall: " << error.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "ended by the stall, not the answer's time-out";
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable) << "away";
    }

    const std::string block(4096, 'y');
    ScriptedServer steady({"HTTP/1.1 200 OK\r\nContent-Length: 163840\r\n\r\n", Then::Close, block, 163840, 20ms});
    SetBackend(steady.Url());
    auto request = New<Http::Request>("GET", steady.Url());
    request->Pace = {1024, 300ms};
    EXPECT_EQ(Sent(request)->Text().size(), 163840u);
    EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork) << "found";
    NetworkStatus::NetworkReachability = reachability;
}

// Nor has one that thinks, after its head or within its body, for most of a span, and then sends at its pace: the
// silence is its time-out's to judge. A burst of a few blocks after the thought is all that the rest of the span holds,
// far under a pace of the whole span, and the reply still comes whole, its servers found.
TEST_F(HttpThreads, AReplyThatThinksAndThenKeepsItsPaceComesWhole)
{
    const auto reachability = NetworkStatus::NetworkReachability.load();
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 172032\r\n\r\n";
    const std::string block(4096, 'y');
    const struct {
        const char* Name;
        ScriptedServer::Reply Reply;
    } thinkers[] = {
        {"before its body", {head, Then::Close, block, 172032, 20ms, 250ms}},
        {"within its body", {head + std::string(8192, 'y'), Then::Close, block, 163840, 20ms, 250ms}},
    };
    for (const auto& [name, reply] : thinkers) {
        SCOPED_TRACE(name);
        ScriptedServer server(reply);
        SetBackend(server.Url());
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        auto request = New<Http::Request>("GET", server.Url());
        // 64 KB a second: some 19 KB in a span, where the burst after the thought is a few blocks of 4 KB.
        request->Pace = {64 * 1024, 300ms};
        EXPECT_EQ(Sent(request)->Text().size(), 172032u) << request->ErrorText();
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork) << "found";
    }
    NetworkStatus::NetworkReachability = reachability;
}

// A request whose server stops taking it, or takes it in drops, has stalled as a reply that does so has: a body
// larger than the connection's buffers (a backup's archive, a contest entry's picture) fails as a socket time-out
// within a span or two, however long the server would go on, and the servers are marked away. A server that takes it
// at a steady pace gets it whole, and is found. The system hands a sender room only in whole segments, so the drops are
// a segment now and then, under a pace raised to match.
TEST_F(HttpThreads, ARequestThatTheServerStopsTakingOrTakesInDropsHasStalledAndTheServersAreAway)
{
    const Bytes body(24 << 20, 'b');
    const auto reachability = NetworkStatus::NetworkReachability.load();
    const struct {
        const char* Name;
        bool Takes;
        std::chrono::milliseconds Pause;
        std::chrono::milliseconds SendTimeout;
        /// Only the dripping server is judged over short spans: a busy machine's pause of the steady one's thread is no
        /// stall, and the stopped one is to meet its silence first.
        std::chrono::milliseconds Span;
        const char* Error;
    } cases[] = {
        {"stopping", false, 0ms, 300ms, 3s, "Cannot send: Connection timed out"},
        {"dripping", true, 200ms, 20s, 300ms, "less than 1048576 bytes a second for 0.3 s"},
        {"steady", true, 0ms, 20s, 3s, nullptr},
    };
    for (const auto& [name, takes, pause, sendTimeout, span, text] : cases) {
        SCOPED_TRACE(name);
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(listen(listener, 1), 0);
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
        const std::string url = fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port));
        ManualResetEvent done;
        // Each server gives up after 20 s, so that a client that waits on it fails here rather than hanging.
        std::thread server([&, takes, pause] {
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const auto end = std::chrono::steady_clock::now() + 20s;
            std::vector<char> block(65536);
            std::size_t taken = 0;
            while (!done.IsSet() && std::chrono::steady_clock::now() < end && taken < body.size()) {
                if (!takes) {
                    (void)done.Wait(50ms);
                    continue;
                }
                const auto count = recv(connection, block.data(), block.size(), 0);
                if (count <= 0)
                    break;
                taken += static_cast<std::size_t>(count);
                if (pause.count() > 0)
                    (void)done.Wait(pause);
            }
            if (taken >= body.size()) {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
                (void)done.Wait(20s);
            }
            close(connection);
        });
        SetBackend(url);
        NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
        auto request = New<Http::Request>("POST", url, body);
        request->Pace = {1 << 20, span};
        request->SendTimeout = sendTimeout;
        request->AnswerTimeout = 60s;
        const auto started = std::chrono::steady_clock::now();
        Sent(request);
        done.Set();
        server.join();
        close(listener);
        if (!text) {
            EXPECT_EQ(request->Text(), "ok") << request->ErrorText();
            EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::ReachableViaLocalAreaNetwork) << "found";
            continue;
        }
        try {
            std::rethrow_exception(request->Exception());
        } catch (const SocketTimeoutError& error) {
            EXPECT_THAT(error.what(), HasSubstr(text));
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not a stall: " << error.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "ended by the stall, not by the server";
        EXPECT_EQ(NetworkStatus::NetworkReachability, AdapterConnectivity::NotReachable) << "away";
    }
    NetworkStatus::NetworkReachability = reachability;
}

// A test may set the pace that new requests take while the network's workers make theirs.
TEST_F(HttpThreads, TheDefaultPaceMayBeSetWhileRequestsAreMadeOnOtherThreads)
{
    const Http::ReplyPace pace = Http::Request::DefaultPace();
    std::atomic<bool> stopping = false;
    std::thread maker([&] {
        while (!stopping) {
            const auto request = New<Http::Request>("GET");
            EXPECT_GT(request->Pace.BytesPerSecond, 0);
        }
    });
    for (int turn = 0; turn < 2000; ++turn)
        Http::Request::SetDefaultPace({1024 + turn % 2, std::chrono::milliseconds(1000 + turn % 2)});
    stopping = true;
    maker.join();
    Http::Request::SetDefaultPace(pace);
    EXPECT_EQ(New<Http::Request>("GET")->Pace.Span, pace.Span);
}

TEST_F(HttpThreads, DownloadQueuesTakeTurnsUnderTheirCommonLimit)
{
    ScriptedServer server([](const std::string&) {
        EXPECT_EQ(HttpDownloadControl::GlobalConnectionCount(), 1);
        return ScriptedServer::Ok("body");
    });
    SetBackend(server.Url());
    std::atomic<int> saved = 0, failed = 0;
    std::mutex mutex;
    std::string temporary;
    const auto save = [&](HttpDownloadRequest& done) { saved += File::ReadAllText(done.LocalPath()) == "body"; };
    const auto fail = [&](HttpDownloadRequest&) { ++failed; };
    for (auto [queue, path] : {std::pair{"a", "one"}, {"b", "two"}, {"a", "no/such/folder"}})
        HttpDownloadControl::GetOrCreate(queue)->Download(server.Url(), path, save, fail);
    // Without a path, the body goes to a new temporary file.
    HttpDownloadControl::Instance()->Download(
        server.Url(),
        [&](HttpDownloadRequest& done) {
            std::lock_guard lock(mutex);
            temporary = done.LocalPath();
            save(done);
        },
        fail);
    Await([&] { return saved == 3 && failed == 1 && HttpDownloadControl::GlobalConnectionCount() == 0; });
    std::lock_guard lock(mutex);
    EXPECT_THAT(temporary, testing::MatchesRegex(".*/[a-z0-9]{8}\\.[a-z0-9]{3}\\.tmp"));
}

// Without the common limit, the queues run up to their own limits at once.
TEST_F(HttpThreads, WithoutTheCommonLimitEachQueueRunsItsOwn)
{
    std::atomic<int> most = 0;
    ScriptedServer server([&](const std::string&) {
        // The other queue's download starts as this one waits for its answer.
        for (int look = 0; look < 5000 && HttpDownloadControl::GlobalConnectionCount() < 2; ++look)
            std::this_thread::sleep_for(1ms);
        most = std::max(most.load(), HttpDownloadControl::GlobalConnectionCount());
        return ScriptedServer::Ok("body");
    });
    SetBackend(server.Url());
    HttpDownloadControl::SetGlobalMaxConnections(HttpDownloadControl::Unlimited);
    std::atomic<int> saved = 0;
    for (const char* queue : {"a", "b"})
        HttpDownloadControl::GetOrCreate(queue)->Download(server.Url(), queue, [&](auto&) { ++saved; });
    Await([&] { return saved == 2 && HttpDownloadControl::GlobalConnectionCount() == 0; });
    HttpDownloadControl::SetGlobalMaxConnections(1);
    EXPECT_EQ(most, 2);
}

TEST_F(HttpThreads, ARequestDisabledWhileItWaitsGivesUpItsTurn)
{
    ScriptedServer server(ScriptedServer::Ok("body"));
    SetBackend(server.Url());
    // The handlers run on the workers.
    std::mutex mutex;
    std::vector<std::string> ended;
    const auto end = [&](std::string what) {
        std::lock_guard lock(mutex);
        ended.push_back(std::move(what));
    };
    const auto endings = [&] {
        std::lock_guard lock(mutex);
        return ended;
    };
    std::vector<Ptr<HttpDownloadRequest>> requests;
    for (const char* path : {"first", "disabled", "last"}) {
        auto request = HttpDownloadControl::Instance()->CreateDownloadRequest(server.Url(), path);
        request->SuccessHandler = [end, path](HttpDownloadRequest&) { end(path); };
        request->FailureHandler = [end](HttpDownloadRequest&) { end("failed"); };
        request->Send();
        requests.push_back(request);
    }
    requests[1]->Enabled = false;
    Await([&] { return endings().size() == 2 && HttpDownloadControl::GlobalConnectionCount() == 0; });
    RunFrames(3);
    EXPECT_EQ(endings(), (std::vector<std::string>{"first", "last"}));
    EXPECT_FALSE(requests[1]->IsComplete);
    EXPECT_EQ(server.Requests().size(), 2U);
}

TEST_F(HttpThreads, ACancelledDownloadStaysCancelledWhateverArrivesAfter)
{
    const std::string body(8 << 20, 'x');
    ScriptedServer server(ScriptedServer::Ok(body));
    SetBackend(server.Url());
    // Told at the first report, the rest is not read; told at the last, the whole file is there, and still is not
    // complete.
    for (const bool atTheEnd : {false, true})
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(fmt::format("at the end: {}, to a file: {}", atTheEnd, toFile));
            std::filesystem::remove(_files / "copy");
            const auto copy = New<MemoryStream>();
            const auto downloader = toFile ? New<HTTPRequestFileDownloader>(server.Url(), _files / "copy")
                                           : New<HTTPRequestFileDownloader>(server.Url(), copy);
            std::atomic<int> cancelled = 0, others = 0;
            downloader->OnProgressChanged.Add([&](Vessa::Net::FileDownloader::FileDownloader& running) {
                if (running.State() != States::Downloading)
                    ++others;
                if (!atTheEnd || running.DownloadedLength == std::ssize(body))
                    running.Cancel();
            });
            downloader->OnCancelled.Add([&](auto&) { ++cancelled; });
            downloader->OnComplete.Add([&](auto&) { ++others; });
            downloader->OnError.Add([&](auto&, auto) { ++others; });
            downloader->Download();
            EXPECT_EQ(downloader->State(), States::Cancelled);
            EXPECT_EQ(cancelled, 1);
            EXPECT_EQ(others, 0);
            const std::size_t kept = !toFile                         ? copy->Length()
                                     : File::Exists(_files / "copy") ? File::ReadAllBytes(_files / "copy").size()
                                                                     : 0;
            EXPECT_EQ(kept == body.size(), atTheEnd);
        }
}

TEST_F(HttpThreads, TheEngineRequestDownloaderWritesOnlyAWholeAnswer)
{
    const std::pair<ScriptedServer::Reply, States> cases[] = {
        {ScriptedServer::Ok("body"), States::Complete},
        {{"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}, States::Failed},
        {{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}, States::Failed},
        {{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", Then::Stall}, States::Cancelled},
    };
    for (const auto& [reply, outcome] : cases) {
        SCOPED_TRACE(reply.Bytes);
        ScriptedServer server(reply);
        SetBackend(server.Url());
        std::filesystem::remove(_files / "copy");
        const auto downloader = FileDownloaderFactory::Create(server.Url(), _files / "copy", true);
        std::vector<States> ends;
        for (auto* event : {&downloader->OnComplete, &downloader->OnCancelled})
            event->Add([&](auto& ended) { ends.push_back(ended.State()); });
        downloader->OnError.Add([&](auto& ended, auto) { ends.push_back(ended.State()); });
        downloader->Download();
        if (outcome == States::Cancelled) {
            ASSERT_TRUE(RunUntil([&] { return !server.Requests().empty(); }));
            RunFrames(3);
            downloader->Cancel();
        }
        ASSERT_TRUE(RunUntil([&] { return downloader->HasEnded(); }));
        RunFrames(3);
        EXPECT_THAT(ends, testing::ElementsAre(outcome));
        EXPECT_EQ(File::Exists(_files / "copy"), outcome == States::Complete);
    }

    const auto streaming = FileDownloaderFactory::Create(ScriptedServer::RefusingUrl(), {}, true);
    streaming->OutputStream = New<MemoryStream>();
    EXPECT_THROW(streaming->Download(), NotSupportedError);
}

// The bare socket client asks once and keeps the answer whole; a connection that fails at any step ends the exchange
// with the step's error, never with the caller left waiting.
TEST_F(HttpThreads, TheBareSocketClientKeepsTheAnswerOrTellsWhichStepFailed)
{
    ScriptedServer server(ScriptedServer::Ok("the packing list"));
    const auto request = New<Http::AsyncHttpRequest>("127.0.0.1", server.Port(), "/content/packing_list.json?v=2");
    EXPECT_EQ(request->Main(), 0);
    EXPECT_THAT(request->Response(), testing::StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(request->Response(), testing::EndsWith("\r\n\r\nthe packing list"));
    EXPECT_TRUE(request->Errors().empty());
    ASSERT_EQ(server.Requests().size(), 1U);
    EXPECT_THAT(server.Requests()[0],
                testing::StartsWith("GET /content/packing_list.json?v=2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));

    ScriptedServer resetting(ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", Then::Reset});
    const auto cut = New<Http::AsyncHttpRequest>("127.0.0.1", resetting.Port());
    cut->Main();
    EXPECT_EQ(cut->Response(), "") << "an answer cut off is not kept";
    ASSERT_EQ(cut->Errors().size(), 1U);
    EXPECT_THAT(cut->Errors()[0], testing::StartsWith("Receive callback error:"));

    const Uri refusing(ScriptedServer::RefusingUrl());
    const auto refused = New<Http::AsyncHttpRequest>(refusing.Host(), refusing.Port());
    refused->Main();
    ASSERT_EQ(refused->Errors().size(), 3U) << "each step goes on after a failed one";
    EXPECT_THAT(refused->Errors()[0], testing::StartsWith("Connect error:"));
    EXPECT_THAT(refused->Errors()[1], testing::StartsWith("Send callback error:"));
    EXPECT_THAT(refused->Errors()[2], testing::StartsWith("Receive"));
    EXPECT_EQ(refused->Response(), "");
}
