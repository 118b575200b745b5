#include "net/NetworkTest.h"

#include "engine/web/WebRequest.h"
#include "net/download/WWWFileDownloader.h"
#include "runtime/formats/Gzip.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"

#include <sys/resource.h>
#include <thread>

using namespace std::chrono_literals;
using testing::HasSubstr;
using Then = ScriptedServer::Then;
using Vessa::Net::FileDownloader::States;
using Vessa::Net::FileDownloader::WWWFileDownloader;

namespace {

class WebAnswerThreads : public NetworkTest {
protected:
    Ptr<WebRequest> Fetched(const Ptr<WebRequest>& request)
    {
        request->Send();
        EXPECT_TRUE(RunUntil([&] { return request->IsDone(); }, 120));
        return request;
    }

    /// Without end, as far as any request can tell.
    static constexpr std::int64_t Flood = 10LL << 30;
    const std::string _block = std::string(64 * 1024, 'x');
    TemporaryFolder _files;
};

/// No answer can grow the game without end: a body over the request's ceiling, however it is sent or packed, ends the
/// request as a failure that keeps none of it, while an answer within it arrives whole.
TEST_F(WebAnswerThreads, AnAnswerOverItsCeilingEndsTheRequestAsAFailure)
{
    const std::string bomb(AsText(Gzip::Compress(Bytes(32 << 20, 0))));
    struct Case {
        const char* Name;
        ScriptedServer::Reply Reply;
    };
    const Case cases[] = {
        {"announced", {"HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\n\r\n", Then::Close, _block, Flood}},
        {"in chunks without end",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Then::Close, "10000\r\n" + _block + "\r\n", Flood}},
        {"until the connection closes", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", Then::Close, _block, Flood}},
        {"packed small, unpacked large",
         {fmt::format("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: {}\r\n\r\n{}", bomb.size(), bomb)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        ScriptedServer server(test.Reply);
        SetBackend(server.Url());
        const auto request = Fetched(WebRequest::Get(server.Url() + "/location"));
        EXPECT_EQ(request->GetState(), WebRequest::State::Error);
        EXPECT_FALSE(request->Succeeded());
        EXPECT_THAT(request->ErrorText(), HasSubstr("more than the 8388608 bytes"));
        EXPECT_TRUE(request->Data().empty()) << "no part of it passes for the whole";
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    // A sanitizer's shadow memory, and the quarantine of freed blocks, add their own hundreds of megabytes.
    constexpr long MostKilobytes = 1024 * 1024;
#else
    constexpr long MostKilobytes = 350 * 1024;
#endif
    EXPECT_LT(usage.ru_maxrss, MostKilobytes) << "kilobytes at the most";
}

// A head over what a reply may hold, in one line or in many, is told as what it is, not as the memory running out,
// also after an interim reply's head.
TEST_F(WebAnswerThreads, AHeadTooLongEndsTheRequestSayingSo)
{
    std::string manyLines = "HTTP/1.1 200 OK\r\n";
    for (int line = 0; line < 1200; ++line)
        manyLines += fmt::format("X-Line-{}: {}\r\n", line, line);
    std::string longLines = "HTTP/1.1 200 OK\r\n";
    for (int line = 0; line < 30; ++line)
        longLines += fmt::format("X-{}: {}\r\n", line, std::string(10'000, 'y'));
    const std::pair<const char*, std::string> heads[] = {
        {"one long line", "HTTP/1.1 200 OK\r\nX: " + std::string(300'000, 'x') + "\r\nContent-Length: 2\r\n\r\nok"},
        {"many lines", manyLines + "Content-Length: 2\r\n\r\nok"},
        {"many long lines", longLines + "Content-Length: 2\r\n\r\nok"},
        // The head of an interim reply ends before the reply's own begins.
        {"one long line after an interim reply", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nX: " +
                                                     std::string(300'000, 'x') + "\r\nContent-Length: 2\r\n\r\nok"},
    };
    for (const auto& [name, reply] : heads) {
        SCOPED_TRACE(name);
        ScriptedServer server(ScriptedServer::Reply{reply});
        SetBackend(server.Url());
        const auto request = Fetched(WebRequest::Get(server.Url() + "/location"));
        EXPECT_EQ(request->GetState(), WebRequest::State::Error);
        EXPECT_EQ(request->ErrorText(), "The reply's headers are too long");
        EXPECT_TRUE(request->Data().empty());
    }
    // Within them, a reply is taken.
    ScriptedServer fine(
        ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nX: " + std::string(50'000, 'x') + "\r\nContent-Length: 2\r\n\r\nok"});
    SetBackend(fine.Url());
    const auto request = Fetched(WebRequest::Get(fine.Url() + "/location"));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(AsText(request->Data()), "ok");
}

TEST_F(WebAnswerThreads, EachCallerSetsItsOwnCeiling)
{
    ScriptedServer server(ScriptedServer::Ok(std::string(300'000, 'y')));
    SetBackend(server.Url());
    const auto whole = Fetched(WebRequest::Get(server.Url() + "/config"));
    EXPECT_TRUE(whole->Succeeded());
    EXPECT_EQ(whole->Data().size(), 300'000u);

    const auto small = WebRequest::Get(server.Url() + "/config");
    small->MaxBodySize = 100'000;
    EXPECT_THAT(Fetched(small)->ErrorText(), HasSubstr("more than the 100000 bytes"));

    // A file is held to it too.
    File::WriteAllText(_files / "music.wav", std::string(5000, 'z'));
    const auto file = WebRequest::Get("file://" + _files / "music.wav");
    file->MaxBodySize = 4999;
    EXPECT_THAT(Fetched(file)->ErrorText(), HasSubstr("more than the 4999 bytes"));
    EXPECT_EQ(Fetched(WebRequest::Get("file://" + _files / "music.wav"))->Data().size(), 5000u);

    // A download takes no more than the file that it expects, and writes nothing of a larger one.
    ScriptedServer flood({"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", Then::Close, _block, Flood});
    SetBackend(flood.Url());
    const auto downloader = New<WWWFileDownloader>(flood.Url() + "/files/big", _files / "big");
    downloader->ExpectedLength = 1000;
    downloader->OnError.Add([](auto&, auto) {});
    downloader->Download();
    EXPECT_TRUE(RunUntil([&] { return downloader->HasEnded(); }, 120));
    EXPECT_EQ(downloader->State(), States::Failed);
    EXPECT_FALSE(File::Exists(_files / "big"));
}

/// The start runs at once on the main thread, where the engine's request is driven; any other thread's start waits for
/// the dispatcher's next turn.
TEST_F(WebAnswerThreads, TheEngineDownloaderStartsAtOnceOnlyOnTheMainThread)
{
    ScriptedServer server(ScriptedServer::Ok("the file"));
    SetBackend(server.Url());
    const auto here = New<WWWFileDownloader>(server.Url() + "/files/here", _files / "here");
    int started = 0;
    here->OnBeforeStart.Add([&](auto&) { ++started; });
    here->Download();
    EXPECT_EQ(started, 1);
    EXPECT_NE(here->State(), States::Idle);
    EXPECT_NE(here->State(), States::Start) << "its request is sent";

    const auto there = New<WWWFileDownloader>(server.Url() + "/files/there", _files / "there");
    std::thread([&] { there->Download(); }).join();
    EXPECT_EQ(there->State(), States::Idle);

    EXPECT_TRUE(RunUntil([&] { return here->HasEnded() && there->HasEnded(); }, 120));
    EXPECT_EQ(here->State(), States::Complete);
    EXPECT_EQ(there->State(), States::Complete);
    EXPECT_EQ(File::ReadAllText(_files / "there"), "the file");
}

TEST_F(WebAnswerThreads, TheEngineDownloaderWritesOnlyAWholeAnswerAndNeverToAStream)
{
    EXPECT_THROW(WWWFileDownloader("http://127.0.0.1:9/a.bun", Ptr<Stream>()), NotSupportedError);

    ScriptedServer server(ScriptedServer::Reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope"});
    SetBackend(server.Url());
    const auto failed = New<WWWFileDownloader>(server.Url() + "/files/gone", _files / "gone");
    std::string message;
    failed->OnError.Add([&](auto&, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const Vessa::Net::FileDownloader::WWWFileDownloaderException& caught) {
            message = caught.what();
        }
    });
    failed->Download();
    EXPECT_TRUE(RunUntil([&] { return failed->HasEnded(); }, 120));
    EXPECT_EQ(failed->State(), States::Failed);
    EXPECT_THAT(message, HasSubstr("404")) << "the engine's own text";
    EXPECT_FALSE(File::Exists(_files / "gone")) << "the bytes of an error page are no file";
}

// Each download is numbered in turn, and tells its start, its end and what came in lines of ten fields.
TEST_F(WebAnswerThreads, TheEngineDownloaderLogsEachDownloadUnderANumberOfItsOwn)
{
    ScriptedServer server(ScriptedServer::Ok("the file"));
    SetBackend(server.Url());
    std::vector<std::string> lines;
    const auto logging =
        WWWFileDownloader::LogMessage().Subscribe([&](const std::string& line) { lines.push_back(line); });
    const auto first = New<WWWFileDownloader>(server.Url() + "/files/one?x=1", _files / "one");
    const auto second = New<WWWFileDownloader>(server.Url() + "/files/two", _files / "two");
    first->Download();
    second->Download();
    EXPECT_TRUE(RunUntil([&] { return first->HasEnded() && second->HasEnded(); }, 120));
    ASSERT_EQ(lines.size(), 4U);
    const auto fields = [](const std::string& line) { return Strings::Split(line, '\t'); };
    const auto start = fields(lines[0]), next = fields(lines[1]);
    ASSERT_EQ(start.size(), 10U);
    EXPECT_EQ(start[0], "127.0.0.1");
    EXPECT_EQ(start[1], std::to_string(server.Port()));
    EXPECT_EQ(std::vector(start.begin() + 2, start.end()),
              (std::vector<std::string>{"GET", "WWW", start[4], "/files/one?x=1", "0", "START", "", "0"}));
    EXPECT_EQ(std::stoi(next[4]), std::stoi(start[4]) + 1) << "numbered in turn";
    for (const std::string& line : {lines[2], lines[3]}) {
        const auto end = fields(line);
        ASSERT_EQ(end.size(), 10U);
        EXPECT_TRUE(end[4] == start[4] || end[4] == next[4]);
        EXPECT_EQ(std::vector(end.begin() + 7, end.end()), (std::vector<std::string>{"END", "200", "8"}));
    }
}

// A cancel is seen at the next frame: the download tells it once, and writes no file.
TEST_F(WebAnswerThreads, TheEngineDownloaderCancelledWritesNothing)
{
    ScriptedServer server({"", ScriptedServer::Then::Stall});
    SetBackend(server.Url());
    const auto downloader = New<WWWFileDownloader>(server.Url() + "/files/slow", _files / "slow");
    int cancelled = 0, others = 0;
    downloader->OnCancelled.Add([&](auto&) { ++cancelled; });
    downloader->OnComplete.Add([&](auto&) { ++others; });
    downloader->OnError.Add([&](auto&, auto) { ++others; });
    downloader->Download();
    EXPECT_EQ(downloader->State(), States::Downloading);
    downloader->Cancel();
    RunFrames(3);
    EXPECT_EQ(downloader->State(), States::Cancelled);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(File::Exists(_files / "slow"));
    downloader->Cancel();
    RunFrames(3);
    EXPECT_EQ(cancelled, 1) << "after its end a cancel changes nothing";
}

}
