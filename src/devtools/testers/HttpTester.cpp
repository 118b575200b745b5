/*
 * Runs download tests against the back end and tests of the thread pools that carry them. Commands
 * put work on one of two pools made on first use: the first takes the single tests, the second the
 * batches that `STPAbort` cancels and counts. Work items hold the `Shared` state instead of the
 * tester, so they can record findings and register downloaders even when the tester has gone. Some
 * commands wait for their work, some return at once, and two run as routines that yield each
 * frame. `OnDestroy` cancels downloads, then the group, then both pools.
 */
#include "devtools/testers/HttpTester.h"

#include "engine/Application.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "net/download/HTTPRequestFileDownloader.h"
#include "net/http/AsyncHttpRequest.h"
#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/threading/WorkGroup.h"
#include "runtime/time/Stopwatch.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <thread>

using SQLite::SQLiteConnection;
using SQLite::SQLiteOpenFlags;
using Vessa::Net::FileDownloader::FileDownloader;
using Vessa::Net::FileDownloader::HTTPRequestFileDownloader;

namespace {
// Serves both as the length of one long work item and as the limit for waiting on the pools.
constexpr std::chrono::milliseconds LongWait{30'000};

/// Megabytes (of a million bytes) a second.
float Rate(std::int64_t bytes, std::int64_t milliseconds)
{
    // 3,000,000 bytes in 1500 ms give 3.0 / 1.5 = 2.0. A time of zero counts as one millisecond,
    // which avoids a division by zero.
    return (static_cast<float>(bytes) / 1'000'000.0f) /
           (static_cast<float>(std::max<std::int64_t>(milliseconds, 1)) / 1000.0f);
}

bool IsRefusal(int status)
{
    // Redirects count as refusals too. A status below 300, such as 206 for part of a file, does
    // not, so the download loops may go on after it.
    return status >= 300 && status <= 599;
}

/// a.b.c.d as a * 2^24 + b * 2^16 + c * 2^8 + d.
std::uint32_t AddressNumber(std::string_view text)
{
    const std::string trimmed = Strings::Trim(text);
    const auto parts = Strings::Split(trimmed, ".");
    if (parts.size() != 4)
        throw FormatError("Not an IPv4 address: \"{}\"", text);
    std::uint32_t number = 0;
    for (const auto& part : parts) {
        unsigned byte = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), byte);
        // An empty part, a sign or a letter at the start gives an error from `from_chars`, and so
        // does a number too large for `unsigned`. The end check catches what follows the digits,
        // as in "12a", and the last check catches 256 and above.
        if (error != std::errc() || end != part.data() + part.size() || byte > 255)
            throw FormatError("Not an IPv4 address: \"{}\"", text);
        number = number << 8 | byte;
    }
    return number;
}

/// The ranges that no country owns, for a table made here rather than imported.
void FillReservedRanges(SQLiteConnection& database)
{
    struct Range {
        const char* Start;
        const char* End;
        const char* ShortCode;
        const char* LongCode;
    };
    // Both ends belong to the range, to match the `<=` and `>=` of the lookup in `GetGlobalIP`.
    // The ranges do not overlap, so an address lies in one of them at most.
    constexpr Range reserved[] = {
        {"10.0.0.0", "10.255.255.255", "ZZ", "Private network"},
        {"127.0.0.0", "127.255.255.255", "LO", "Loopback"},
        {"169.254.0.0", "169.254.255.255", "ZZ", "Link-local"},
        {"172.16.0.0", "172.31.255.255", "ZZ", "Private network"},
        {"192.168.0.0", "192.168.255.255", "ZZ", "Private network"},
    };
    database.RunInTransaction([&] {
        for (const Range& range : reserved)
            database.Execute("INSERT INTO Country (StartIP, EndIP, StartIP_Int, EndIP_Int, ShortCode, LongCode) "
                             "VALUES (?, ?, ?, ?, ?, ?)",
                             {range.Start, range.End, AddressNumber(range.Start), AddressNumber(range.End),
                              range.ShortCode, range.LongCode});
    });
}

}

// Work items capture this by shared pointer, so it lasts as long as the last of them, whatever
// happens to the tester.
struct HttpTester::Shared {
    explicit Shared(std::shared_ptr<TesterFindings> findings) : Findings(std::move(findings)) {}

    const std::shared_ptr<TesterFindings> Findings;
    // Guards `Downloaders`, which work items on pool threads and commands on the calling thread
    // both add to.
    std::mutex Mutex;
    // Weak pointers, so that the list does not keep a downloader and its buffer alive after its
    // user has let go of it.
    std::vector<WeakPtr<FileDownloader>> Downloaders;

    void Found(std::string line, bool isFault = false) { Findings->Found(std::move(line), isFault); }

    Ptr<HTTPRequestFileDownloader> NewDownloader(std::string url, Ptr<Stream> target)
    {
        auto downloader = New<HTTPRequestFileDownloader>(std::move(url), std::move(target));
        std::lock_guard lock(Mutex);
        // Dropping the expired entries at each addition keeps the list from growing with every
        // download of a long session.
        std::erase_if(Downloaders, [](const WeakPtr<FileDownloader>& kept) { return kept.expired(); });
        Downloaders.push_back(downloader);
        return downloader;
    }

    void CancelDownloads()
    {
        std::vector<WeakPtr<FileDownloader>> downloaders;
        {
            std::lock_guard lock(Mutex);
            // The list is taken out under the lock and cancelled after the lock is released.
            // `Cancel` can then take its time without holding up `NewDownloader`, and a handler
            // that came back to this object would not block on a mutex its own thread holds.
            downloaders.swap(Downloaders);
        }
        for (const auto& kept : downloaders)
            if (const auto downloader = kept.lock())
                downloader->Cancel();
    }
};

namespace {
/// One download on a connection of its own, on the calling thread; a cancelled work item cancels it.
void DownloadCancellably(const std::string& url, const std::shared_ptr<HttpTester::Shared>& shared)
{
    auto downloader = shared->NewDownloader({}, New<MemoryStream>());
    downloader->OnComplete.Add([](FileDownloader& done) {
        Log::Info("<Color=Green>HTTPFileDownloader OnComplete:{}:{}</Color>", done.Url, EnumName(done.State()));
    });
    downloader->OnError.Add([](FileDownloader&, std::exception_ptr) { Log::Info("OnError"); });
    // Cancelling a work item does not interrupt it. This handler asks for the item's state
    // whenever progress is reported and passes a cancellation on to the downloader.
    // `CancelDownloads` reaches the same downloader from outside, through the shared list.
    downloader->OnProgressChanged.Add([](FileDownloader& running) {
        if (WorkItem::IsCurrentCanceled()) {
            Log::Info("HTTP is cancelled:{}", running.Progress());
            running.Cancel();
        }
    });
    try {
        downloader->SetupConnection();
        downloader->SetUrl(url);
        downloader->Connect();
        Log::Info("Start Downloading");
        downloader->Execute_Blocking();
    } catch (const std::exception& error) {
        // Cancelled by the pool, or shut down with it.
        Log::Info("OnError:{}", error.what());
    }
    Log::Info("Done Downloading");
}

void TestLongWork()
{
    try {
        const auto start = std::chrono::steady_clock::now();
        // Keeps a pool thread busy for 30 seconds unless its item is cancelled, which it has to
        // ask for itself. The steady clock keeps the length right when the system time is changed.
        // The break leaves just the loop, so "Long work done" is logged after a cancellation as
        // well.
        while (std::chrono::steady_clock::now() - start < LongWait) {
            std::this_thread::yield();
            if (WorkItem::IsCurrentCanceled()) {
                Log::Info("Cancelled");
                break;
            }
        }
        Log::Info("Long work done");
    } catch (const std::exception& error) {
        Log::Info("Exception long work:{}", error.what());
    }
}

/// Every file over one kept-alive connection.
void DLCoroutine2(std::vector<std::string> urls, std::shared_ptr<HttpTester::Shared> shared)
{
    Log::Info("Executing blocking call loop");
    // With no files there is no finding at all, and `urls.front()` below needs at least one entry.
    if (urls.empty())
        return;
    const auto buffer = New<MemoryStream>();
    const Stopwatch stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const auto downloader = shared->NewDownloader({}, buffer);
    downloader->OnComplete.Add([](FileDownloader& done) { TesterFindings::Print("OnComplete:" + done.Url); });
    downloader->OnProgressChanged.Add([](FileDownloader& running) {
        TesterFindings::Print(fmt::format("OnProgress changed:{}:{}", running.Progress(), running.Url));
    });
    std::int64_t total = 0;
    // Declared outside the `try`, so that the code after it can tell how far the loop came: it
    // equals the number of files when none of them threw.
    std::size_t index = 0;
    try {
        // The first address is set before connecting. Later files change the address alone and
        // reuse the connection, which is what this test is about.
        downloader->SetupConnection();
        downloader->SetUrl(urls.front());
        downloader->Connect();
        for (; index < urls.size(); ++index) {
            downloader->Execute(false);
            total += downloader->DownloadedLength;
            TesterFindings::Print(fmt::format("Done:{}", index));
            if (index + 1 < urls.size()) {
                // One buffer serves all the files. Without the cut and the rewind, the next file
                // would be written behind the last one. After the last file there is no next
                // address to set, so this step is skipped.
                buffer->SetLength(0);
                buffer->SetPosition(0);
                downloader->SetUrl(urls[index + 1]);
            }
        }
    } catch (const std::exception& error) {
        // The clamp keeps the subscript valid for any value of the index. A failure while
        // connecting names the first file, since the index is still 0.
        shared->Found(fmt::format("pipeline: {} answered {}: {}", urls[std::min(index, urls.size() - 1)],
                                  downloader->HTTPStatusCode.load(), error.what()),
                      true);
    }
    // Reached after success and after a failure, as the handler above does not rethrow.
    downloader->Close();
    const auto milliseconds = stopwatch.ElapsedMilliseconds();
    Log::Info("New!!!:{}:{}:{}", milliseconds, total, Rate(total, milliseconds));
    if (index == urls.size())
        shared->Found(fmt::format("pipeline: {} files, {} bytes on one connection", urls.size(), total));
}
}

HttpTester::HttpTester() : DevTester("HttpTester"), _shared(std::make_shared<Shared>(SharedFindings())) {}

std::vector<std::string> HttpTester::TestBundles()
{
    // Fourteen names: animation-1.bun to animation-8.bun, then boutique-assetbundles-1-ggl.bun to
    // boutique-assetbundles-6-ggl.bun.
    std::vector<std::string> names;
    for (int number = 1; number <= 8; ++number)
        names.push_back(fmt::format("animation-{}.bun", number));
    for (int number = 1; number <= 6; ++number)
        names.push_back(fmt::format("boutique-assetbundles-{}-ggl.bun", number));
    return names;
}

HttpTester::~HttpTester() = default;

// `PlayRun` asks here before it looks for a described method. The methods of these two names start
// their routine and return at once, whereas a routine handed back here is waited for, so the next
// command starts after the download has ended.
std::optional<Routine> HttpTester::RoutineOf(const std::string& command)
{
    if (command == "DLUsingCoroutine")
        return DLCoroutine();
    if (command == "TestOldHttp")
        return DLCoroutine_Performance();
    return std::nullopt;
}

void HttpTester::OnDestroy()
{
    // The downloads are cancelled first, so that pool threads busy with one can come free before
    // the pools are shut down and waited for.
    _shared->CancelDownloads();
    if (_workgroup)
        _workgroup->Cancel();
    // The braced list holds copies of the two pointers, so the members still have to be reset
    // after the loop. A pool that was never used is null and is skipped.
    for (const auto& pool : {_stp2, _stp})
        if (pool) {
            pool->CancelAll();
            pool->Shutdown(LongWait);
        }
    _stp2.reset();
    _stp.reset();
}

ThreadPool& HttpTester::STP()
{
    // Made at the first use and without a lock, so this belongs to the commands and not to the
    // work items, which get what they need through their captures.
    if (!_stp)
        _stp = NewTesterPool("HttpTester");
    return *_stp;
}

ThreadPool& HttpTester::STP2()
{
    // `STPAbort` resets the pointer after shutting the pool down, so the next use starts a fresh
    // pool.
    if (!_stp2)
        _stp2 = NewTesterPool("HttpTester2");
    return *_stp2;
}

std::string HttpTester::Address(const std::string& path) const
{
    const std::string& backend = Application::Settings().BackendUrl;
    if (backend.empty())
        throw StateError("The HTTP tests need a back end (--backend)");
    // The two are joined as they stand. A path must bring its own leading slash when the back
    // end's address does not end in one.
    return backend + path;
}

std::string HttpTester::BundleAddress(std::size_t index) const
{
    // `at` throws `std::out_of_range` for an index past the list, as when `BundleFiles` has been
    // set to an empty one.
    return Address(BundleFolder + BundleFiles.at(index));
}

/// One exchange of the bare socket client, for the first of the test files.
void HttpTester::TestOne()
{
    const Stopwatch stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    // The address is parsed for its host and port alone. The socket client gets the file's path
    // separately, so a path in the back end's address plays no part here.
    const Uri server(Address("/"));
    const auto request = New<Http::AsyncHttpRequest>(server.Host(), server.Port(), BundleFolder + BundleFiles.at(0));
    request->Main();
    Log::Info("Done:{}:{}", stopwatch.Elapsed().Ticks(), stopwatch.ElapsedMilliseconds());
    const std::string answer = request->Response();
    // "HTTP/1.1 200 OK" is what remains of an answer that starts with that line. When there is no
    // carriage return, `find` gives `npos` and the whole answer is kept. An empty answer stays
    // empty and so counts as a fault below.
    const std::string status = answer.substr(0, answer.find('\r'));
    _shared->Found(fmt::format("one exchange: {}", answer.empty() ? "no answer" : status),
                   !status.starts_with("HTTP/1.1 200"));
}

void HttpTester::TestTaskWaitSystem()
{
    Log::Info("Starting");
    const Uri server(Address("/"));
    const std::string path = BundleFolder + BundleFiles.at(0);
    // Kept apart from the queue commands' work, which the second pool's abort cancels.
    std::vector<Ptr<WorkItem>> work;
    for (int index = 0; index < 10; ++index)
        work.push_back(STP().Queue([host = server.Host(), port = server.Port(), path] {
            New<Http::AsyncHttpRequest>(host, port, path)->Main();
        }));
}

void HttpTester::GetGlobalIP()
{
    const Stopwatch stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    auto request = New<Http::Request>("GET", Address(GlobalIpPath));
    STP()
        .Queue([request] {
            request->Send();
            request->WaitUntilDone();
        })
        ->Wait();
    // The work item leaves a failed request's exception in the request. It is thrown again here,
    // on the caller's thread, before the text is read as an address.
    if (request->Exception())
        std::rethrow_exception(request->Exception());
    // Taken before the database is opened, so that the log can tell the time of the request from
    // the time of the whole lookup.
    const auto elapsed = stopwatch.ElapsedMilliseconds();
    const std::string address(Strings::Trim(request->Text()));
    const std::uint32_t number = AddressNumber(address);

    const std::string path = Path::IsAbsolute(CountryDatabase)
                                 ? CountryDatabase
                                 : Path::Join(Application::Settings().DataFolder, CountryDatabase);
    // SQLite can create the file but not the folders above it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SQLiteConnection database(path, SQLiteOpenFlags::ReadWrite | SQLiteOpenFlags::Create | SQLiteOpenFlags::FullMutex);
    // The reserved ranges go into a table made here. A `Country` table that is already there is
    // used with the rows it has.
    if (database.ExecuteScalar<std::int64_t>("SELECT count(*) FROM sqlite_master WHERE name = 'Country'") == 0) {
        database.Execute("CREATE TABLE Country (StartIP TEXT, EndIP TEXT, StartIP_Int INTEGER, EndIP_Int INTEGER, "
                         "ShortCode TEXT, LongCode TEXT)");
        FillReservedRanges(database);
    }
    const auto rows = database.Query(
        "SELECT ShortCode, LongCode FROM Country WHERE StartIP_Int <= ? AND EndIP_Int >= ? LIMIT 1", {number, number});
    if (rows.empty())
        throw StateError("No country holds the address {}", address);
    const auto shortCode = rows.front().at(0).As<std::string>();
    const auto longCode = rows.front().at(1).As<std::string>();
    Log::Info("Time:{}", stopwatch.ElapsedMilliseconds());
    Log::Info("Elapsed1:{}", elapsed);
    Log::Info("Your global country:{}:{}", shortCode, longCode);
    _shared->Found(fmt::format("global address {} lies in {}:{}", address, shortCode, longCode));
}

void HttpTester::TestHttpFileRequest()
{
    // The address is built while the item is being queued, so a missing back end throws in the
    // command itself and not on the pool.
    const auto item = STP().Queue([url = Address(PicturePath), shared = _shared] {
        const Stopwatch stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
        const auto buffer = New<MemoryStream>();
        auto downloader = shared->NewDownloader(url, buffer);
        downloader->OnError.Add([](FileDownloader&, std::exception_ptr error) {
            Log::Info("http Filedownloader onError:{}", FullText(error));
        });
        downloader->OnComplete.Add([](FileDownloader&) { Log::Info("http Filedownloader onComplete"); });
        downloader->Download();
        const auto t1 = stopwatch.ElapsedMilliseconds();
        Log::Info("sw:{}:{}:0:{}", stopwatch.ElapsedMilliseconds(), t1, buffer->Length());
        // An empty buffer is never whole, not even when the total length is zero too.
        const bool whole = buffer->Length() > 0 && buffer->Length() == downloader->TotalLength;
        shared->Found(fmt::format("picture: {} of {} bytes", buffer->Length(), downloader->TotalLength.load()), !whole);
    });
    const Stopwatch waited = Stopwatch::StartNew(Stopwatch::Source::Real);
    item->Wait();
    Log::Info("Done waiting!:{}", waited.ElapsedMilliseconds());
}

void HttpTester::DLWithContinuation()
{
    Log::Info("DL with continuation");
    // Every attempt gets this same buffer and nothing empties it in between, so the bytes of a
    // broken attempt still count towards the full length.
    const auto buffer = New<MemoryStream>();
    // The handlers outlive the statement that adds them and the download runs on a pool thread, so
    // the counter is both shared and atomic.
    const auto retry = std::make_shared<std::atomic<int>>(30);
    std::int64_t totalLength = 0;
    int attempts = 0;
    for (;;) {
        ++attempts;
        // New for each attempt, so that an earlier failure cannot pass for one of this attempt.
        const auto failed = std::make_shared<std::atomic<bool>>(false);
        auto downloader = _shared->NewDownloader(Address(ContinuationPath), buffer);
        downloader->BufferSize = 131072;
        downloader->OnComplete.Add(
            [retry, buffer](FileDownloader&) { Log::Info("OnComplete:{}:{}", retry->load(), buffer->Length()); });
        downloader->OnError.Add([retry, buffer, failed](FileDownloader&, std::exception_ptr) {
            Log::Info("OnError:{}", buffer->Length());
            *failed = true;
            --*retry;
        });
        downloader->OnProgressChanged.Add([](FileDownloader& running) {
            Log::Info("On Progress:{}", running.Progress());
            Log::Info("On Progress(Bytes):{}/{}", running.DownloadedLength.load(), running.TotalLength.load());
        });
        STP().Queue([downloader] { downloader->Download(); })->Wait();
        totalLength = downloader->TotalLength;
        Log::Info("Content length:{}", totalLength);
        if (buffer->Length() == totalLength)
            break;
        Log::Info("{}:{}", buffer->Length(), totalLength);
        // An attempt that ended short without an error is not repeated. After an error the loop
        // goes on until the counter, which starts at 30, has come down to zero.
        if (!*failed || *retry == 0)
            break;
    }
    Log::Info("Finally done!!!:{}:{}", retry->load(), buffer->Length());
    // An attempt that got neither a length nor any bytes leaves the loop because 0 equals 0.
    // Asking for a total above zero keeps that from counting as a whole file.
    const bool whole = totalLength > 0 && buffer->Length() == totalLength;
    _shared->Found(fmt::format("continuation: {} of {} bytes in {} attempts, {} left", buffer->Length(), totalLength,
                               attempts, retry->load()),
                   !whole && *retry > 0);
}

void HttpTester::DLUsingCoroutine()
{
    StartRoutine(DLCoroutine());
}

Routine HttpTester::DLCoroutine()
{
    const auto buffer = New<MemoryStream>();
    const auto retry = std::make_shared<std::atomic<int>>(30);
    // Built once, before the loop, so that a missing back end or an empty file list throws before
    // anything is queued.
    const std::string url = BundleAddress(0);
    bool stop = false;
    while (!stop) {
        const auto failed = std::make_shared<std::atomic<bool>>(false);
        auto downloader = _shared->NewDownloader(url, buffer);
        downloader->OnComplete.Add(
            [retry, buffer](FileDownloader&) { Log::Info("OnComplete:{}:{}", retry->load(), buffer->Length()); });
        downloader->OnError.Add([retry, buffer, failed](FileDownloader&, std::exception_ptr error) {
            Log::Info("OnError:{}:{}", buffer->Length(), FullText(error));
            *failed = true;
            --*retry;
        });
        const auto item = STP().Queue([downloader] { downloader->Download(); });
        // Yields a frame at a time where `DLWithContinuation` blocks, so the game keeps running.
        // Both states are tested because a cancelled item might otherwise keep the routine
        // waiting.
        while (!item->IsCompleted() && !item->IsCanceled())
            co_yield Nothing{};
        Log::Info("Content length:{}", downloader->TotalLength.load());
        // Sets the flag without leaving the loop, so the checks below still see the result of this
        // last attempt.
        if (!*failed || *retry == 0)
            stop = true;
        if (buffer->Length() == downloader->TotalLength && downloader->TotalLength >= 1) {
            _shared->Found(fmt::format("coroutine: {} bytes", buffer->Length()));
            break;
        }
        Log::Info("{}:{}", buffer->Length(), downloader->TotalLength.load());
        // A refusal is the server's answer, not a broken connection, so it ends the attempts even
        // when retries are left.
        if (IsRefusal(downloader->HTTPStatusCode)) {
            Log::Info("WE have an error!!!!:{}", downloader->HTTPStatusCode.load());
            _shared->Found(fmt::format("coroutine: {} answered {}", url, downloader->HTTPStatusCode.load()));
            break;
        }
    }
    Log::Info("Finally done!!!:{}:{}", retry->load(), buffer->Length());
}

void HttpTester::TestOldHttp()
{
    StartRoutine(DLCoroutine_Performance());
}

Routine HttpTester::DLCoroutine_Performance()
{
    const auto buffer = New<MemoryStream>();
    // One counter for all the files together, not 30 retries for each.
    const auto retry = std::make_shared<std::atomic<int>>(30);
    std::size_t index = 0;
    std::int64_t total = 0;
    const Stopwatch stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    while (index < BundleFiles.size()) {
        const auto failed = std::make_shared<std::atomic<bool>>(false);
        auto downloader = _shared->NewDownloader(BundleAddress(index), buffer);
        downloader->OnError.Add([retry, failed](FileDownloader&, std::exception_ptr) {
            *failed = true;
            --*retry;
        });
        const auto item = STP().Queue([downloader] { downloader->Download(); });
        while (!item->IsCompleted() && !item->IsCanceled())
            co_yield Nothing{};
        // A success adds the file's bytes, empties the buffer and moves to the next file. An
        // attempt that failed with retries left keeps both buffer and index, so the same file is
        // tried again.
        if (!*failed || *retry == 0) {
            total += buffer->Length();
            buffer->SetLength(0);
            buffer->SetPosition(0);
            ++index;
        }
        // Ends the whole routine and not just this file. The finding below then gives the number
        // of files passed so far.
        if (IsRefusal(downloader->HTTPStatusCode)) {
            Log::Info("WE have an error!!!!:{}", downloader->HTTPStatusCode.load());
            break;
        }
    }
    const auto milliseconds = stopwatch.ElapsedMilliseconds();
    Log::Info("Old:{}:{}:{}", milliseconds, total, Rate(total, milliseconds));
    _shared->Found(fmt::format("one connection a file: {} files, {} bytes", index, total));
}

void HttpTester::TestHttpPipeline()
{
    std::vector<std::string> urls;
    // The addresses are put together here because `BundleAddress` reads the tester's fields, which
    // the work item does not touch.
    for (std::size_t index = 0; index < BundleFiles.size(); ++index)
        urls.push_back(BundleAddress(index));
    Http::Request::WorkerPool();
    // Captures copies of the list and of the shared pointer, so the item needs nothing from the
    // tester itself.
    const auto item = STP().Queue([urls, shared = _shared] { DLCoroutine2(urls, shared); });
    Log::Info("Waiting");
    item->Wait();
    Log::Info("Done");
}

void HttpTester::TestPipelineDownloader()
{
    auto downloader = _shared->NewDownloader({}, New<MemoryStream>());
    downloader->OnComplete.Add([](FileDownloader& done) { Log::Info("HTTPFileDownloader OnComplete:{}", done.Url); });
    downloader->OnError.Add([](FileDownloader&, std::exception_ptr) { Log::Info("OnError"); });
    downloader->OnProgressChanged.Add(
        [](FileDownloader& running) { Log::Info("HTTPFileDownloader OnProgress:{}", running.Progress()); });
    // Connecting waits on the client's pool, which a blocked main thread would hold back under a script; the
    // exchange itself goes on in that pool, and the work item keeps the downloader until it has ended.
    STP().Queue([downloader, url = BundleAddress(0)] {
        try {
            downloader->SetupConnection();
            downloader->SetUrl(url);
            downloader->Connect();
            // With `true` the call hands back something to wait on, and this thread waits for it.
            // `DLCoroutine2` passes `false` and reads the length as soon as the call returns.
            downloader->Execute(true)->Wait();
        } catch (const std::exception& error) {
            Log::Info("OnError:{}", error.what());
        }
        // Stands after the handler, so the connection is closed whether the exchange ended or
        // threw.
        downloader->Close();
    });
    // Logged once the work is queued, which may be well before the download ends.
    Log::Info("Done Test");
}

void HttpTester::TestPipelineDownloader_Sync()
{
    // The client's exchanges run on its own pool, which a blocked main thread would hold back under a script.
    STP().Queue([url = BundleAddress(0), shared = _shared] { DownloadCancellably(url, shared); })->Wait();
}

void HttpTester::QueueInGroup(int count, bool download)
{
    _aborting = false;
    _workgroup = std::make_shared<WorkGroup>(STP2(), 4);
    // `STPAbort` waits for and counts the items in this list, so its finding is about the latest
    // batch alone.
    _work.clear();
    // Long work asks for no address, so those batches run without a back end.
    const std::string url = download ? BundleAddress(0) : std::string();
    for (int index = 0; index < count; ++index)
        _work.push_back(download ? _workgroup->Queue([url, shared = _shared] { DownloadCancellably(url, shared); })
                                 : _workgroup->Queue(TestLongWork));
}

void HttpTester::STPQueue_Download()
{
    QueueInGroup(30, true);
}

void HttpTester::STPQueue_Alt()
{
    QueueInGroup(30, false);
}

void HttpTester::TestEnqueuePerformance()
{
    // Left alone, 3000 items of 30 seconds on the pool's four threads would take 22,500 seconds,
    // more than six hours. The batch is there to be queued and then cancelled.
    QueueInGroup(3000, false);
}

void HttpTester::STPQueue()
{
    STPQueue_Download();
}

void HttpTester::STPAbort()
{
    // The cancelling goes from the single items to their group and then to the pool. The waiting
    // follows in the same order, and the pool is shut down after the items have been counted.
    for (const auto& item : _work)
        item->Cancel();
    Log::Info("workgroup cancel");
    if (_workgroup)
        _workgroup->Cancel();
    Log::Info("workgroup wait idle");
    if (_workgroup)
        _workgroup->WaitForIdle();
    Log::Info("Starting cancel");
    STP2().CancelAll();
    Log::Info("Waiting for all work");
    // One deadline for all the items together: 30 items share 30 seconds and cannot add up to 900.
    // Once it has passed, the `max` turns a negative remainder into a wait of zero, so the rest
    // are merely looked at.
    const auto deadline = std::chrono::steady_clock::now() + LongWait;
    // What ended in time is counted below.
    for (const auto& item : _work)
        (void)item->WaitFor(
            std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                     std::chrono::milliseconds(0)));
    Log::Info("Waiting for idle");
    if (!STP2().WaitForIdle(LongWait))
        Log::Info("Timeout Waiting for idle");
    Log::Info("Starting shutdown");
    // Counted before the shutdown, so that an item which ends during it does not pass for one that
    // ended in time.
    const auto ended = std::ranges::count_if(_work, [](const Ptr<WorkItem>& item) { return item->IsCompleted(); });
    STP2().Shutdown(LongWait);
    Log::Info("Shutdown done");
    _shared->Found(fmt::format("second pool: {} of {} items ended before it shut down", ended, _work.size()),
                   ended != static_cast<std::ptrdiff_t>(_work.size()));
    // A null pointer is how `STPToggle` knows that the next call has to queue a new batch.
    _stp2.reset();
}

void HttpTester::STPToggle()
{
    if (_stp2)
        STPAbort();
    else
        STPQueue_Download();
}

void HttpTester::STPJobs()
{
    // Asking makes the second pool when there is none, and `STPToggle` will then take its aborting
    // branch.
    const int busy = STP2().BusyThreads();
    Log::Info("Threads in use:{}", busy);
    _shared->Found(fmt::format("second pool: {} threads in use", busy));
}

DESCRIBE(HttpTester)
{
    Base<DevTester>();
    FIELDS(GlobalIpPath, PicturePath, BundleFolder, BundleFiles, ContinuationPath, CountryDatabase);
    // These names are the commands that `PlayRun` looks up by text, so renaming a method changes
    // what a scene's `Run` list must say. `DLUsingCoroutine` and `TestOldHttp` are described too,
    // but in a run `RoutineOf` answers for them first.
    METHODS(TestTaskWaitSystem, TestOne, GetGlobalIP, ToggleNetworkStatus, TestHttpFileRequest, DLWithContinuation,
            DLUsingCoroutine, TestHttpPipeline, TestOldHttp, TestPipelineDownloader, TestPipelineDownloader_Sync,
            STPQueue, STPAbort, STPToggle, STPJobs, TestEnqueuePerformance, STPQueue_Download, STPQueue_Alt);
}
