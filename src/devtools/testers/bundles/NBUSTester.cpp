/*
 * Exercises the bundle updater on files in a test folder: it unpacks shipped bundles, lets many
 * pool tasks record downloads at once, and times the parsing and lookups of a packing list.
 * MakeTestFiles writes small inputs with known answers, which the Expect methods compare with what
 * the tests left behind; results go out through Found, whose second argument marks a failure. The
 * tests therefore have to run between the two. Unpacking goes on after its test returns, so its
 * expectation waits over several frames on counters shared with the callbacks.
 */
#include "devtools/testers/bundles/NBUSTester.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "engine/Application.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Stopwatch.h"

#include <fstream>
#include <thread>
#include <unistd.h>

namespace {
// Used by the test and by its expectation, so both mean the names File_0 to File_99.
constexpr int ConcurrencyTasks = 100;
constexpr auto HistoryFile = "bundle-history.default.general.ggl-hd_pvretc1-2x.json";

/// A length that does not parse, whole, counts as none, as the packing list's reader has it.
int LengthOf(const Json& length)
{
    // The number 2 gives 2, the text "3" gives 3, and "1 file" gives 0.
    return length.IsNumber() ? length.AsInt() : TryParseInt(length.ToString()).value_or(0);
}
}

NBUSTester::NBUSTester() : DevTester("NBUSTester") {}

NBUSTester::~NBUSTester() = default;

void NBUSTester::OnDestroy()
{
    // The tester's own pool goes first, since its tasks call the updater whose pools are shut down
    // next. The updaters are made on demand, so either may be absent.
    ShutDownTesterPool(_stp);
    if (_bus)
        _bus->ShutDownThreadPools();
    if (_extractingService)
        _extractingService->ShutDownThreadPools();
}

std::string NBUSTester::Under(const std::string& folder) const
{
    // With the data folder "/data", "bundles" becomes "/data/bundles", while "/tmp/bundles" stays
    // as it is.
    return Path::IsAbsolute(folder) ? folder : Path::Join(Application::Settings().DataFolder, folder);
}

std::string NBUSTester::Secure() const
{
    return Under(SecureDocuments);
}

ThreadPool& NBUSTester::Stp()
{
    // Made on first use without a lock, which is enough while the pool is asked for only from the
    // thread that runs the tests and never from its own tasks.
    if (!_stp)
        _stp = NewTesterPool("NBUSTester", 20, ThreadPriority::BelowNormal);
    return *_stp;
}

NewBundleUpdateService& NBUSTester::BUS()
{
    if (!_bus)
        _bus = New<NewBundleUpdateService>(Secure(), std::string());
    return *_bus;
}

void NBUSTester::JsonTest()
{
    const auto updater = New<NewBundleUpdateService>(Secure(), std::string());
    // Kept apart from the updater of BUS(), so that the pools it unpacks on can be shut down with
    // the tester.
    _extractingService = updater;
    // The callbacks share ownership of the counters, which therefore outlive this call. A second
    // run gets a new set, and late callbacks of the first cannot disturb it.
    auto extraction = std::make_shared<Extraction>();
    _extraction = extraction;
    const std::string target = Path::Join(Secure(), "Temp/test");
    const std::string source = Under(StreamingAssets);
    for (const std::string& file :
         Directory::Exists(source) ? Directory::Files(source, "*.bun") : std::vector<std::string>{}) {
        // Counted before the call, because the callback may run on another thread before
        // ExtractFile returns, and Done would then pass Queued. A refused file is taken off again
        // below.
        ++extraction->Queued;
        const bool queued = updater->ExtractFile(
            file, target,
            [extraction](bool success) {
                extraction->Succeeded += success;
                // Raised last, so the wait, which watches Done, does not end before the success
                // has been counted.
                ++extraction->Done;
            },
            false);
        if (!queued)
            --extraction->Queued;
    }
    BundleInfoDB::Instance()->CloseConnection();
    Found(fmt::format("Test nbus queued {} bundle files to unpack", extraction->Queued.load()));
}

void NBUSTester::Concurrency_1()
{
    Log::Info("Coincurrency test 1");
    auto shared = std::make_shared<Concurrency>();
    // Set to the full count before any task is queued. If it grew with each task, a quick first
    // one could bring it back to zero and release the semaphore early.
    shared->Counter = ConcurrencyTasks;
    // The updater is made here, before the tasks: made on first use by up to 20 workers at once, several would be.
    BUS();
    const Ptr<NewBundleUpdateService> updater = _bus;
    for (int id = 0; id < ConcurrencyTasks; ++id) {
        Stp().Queue([shared, updater, id] {
            const std::string name = "File_" + std::to_string(id);
            // Caught inside the task, so one that fails still counts down; otherwise the wait
            // would last its full 60 seconds.
            try {
                updater->EnqueueBundleFile(name);
                std::this_thread::sleep_for(std::chrono::milliseconds(0));
                updater->SaveToHistory(name);
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
            // The decrement and the test use one atomic result, so exactly one task sees zero and
            // the semaphore is released once.
            if (--shared->Counter == 0)
                shared->s.release();
        });
    }
    Log::Info("Start to wait");
    bool ended = false;
    {
        // Under a script the pools hold their work until the frame ends; a main thread that waits starts it.
        const Lockstep::Waiting waiting;
        // After a time-out the tasks may still be running; they hold the shared state and the
        // updater themselves, so returning here does not pull either from under them.
        ended = shared->s.try_acquire_for(std::chrono::seconds(60));
    }
    if (!ended)
        return Found(fmt::format("{} tasks had not ended after 60 s", shared->Counter.load()), true);
    Log::Info("Test done");
    Found("Coincurrency test 1, Start to wait, Test done");
}

void NBUSTester::TestPackingList()
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    // The file is read inside the timed statement, so the reported time covers disk access as well
    // as parsing.
    const Json list = Json::Parse(File::ReadAllText(Path::Join(Secure(), "packing_list.json")));
    Found(fmt::format("Time take to parse:{}", watch.ElapsedMilliseconds()));
    // The results are not used; the loop only performs the lookups. The scripted list holds three
    // of these seven names: tags, bundles and info.
    for (const char* member :
         {"tags", "platforms", "bundles", "image_qualities", "texture_qualities", "dependency_list", "info"})
        list.Find(member);
    // The order matters: the map and then the history must be filled before TestFileIO looks one
    // up in the other.
    ParseBundles(list["bundles"]);
    ParseBundleHistory();
    TestFileIO();
}

// Turns the list round, from the files of each bundle to the bundles of each file.
void NBUSTester::ParseBundles(const Json& bundles)
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    FileToBundleMap.clear();
    for (const Json::Member& bundle : bundles.Members()) {
        const int length = LengthOf(bundle.Value["length"]);
        const Json& files = bundle.Value["files"];
        // The stated length drives the loop, not the size of the file list, so a bundle whose
        // length reads as 0 adds nothing.
        for (int index = 0; index < length; ++index) {
            const std::string file = files.At(index)["file"].ToString();
            std::vector<std::string>& holders = FileToBundleMap[file];
            // Keeps each bundle once per file: "b" names "shared.png" twice but is entered a
            // single time.
            if (std::ranges::find(holders, bundle.Key) == holders.end())
                holders.push_back(bundle.Key);
        }
    }
    Found(fmt::format("Map construction time:{}", watch.ElapsedMilliseconds()));
    watch.Reset();
    Log::Info("Done");
}

void NBUSTester::ParseBundleHistory()
{
    const Json history = Json::Parse(File::ReadAllText(Path::Join(Secure(), HistoryFile)));
    // A history that is not an object is not refused here; the throw comes at the first lookup,
    // after the disk test has been timed and reported.
    BundleHistory = history.IsTable() ? std::optional<Json>(history) : std::nullopt;
}

void NBUSTester::TestFileIO()
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    int present = 0;
    for (const auto& [file, bundles] : FileToBundleMap)
        present += IsInSecureFolder(file);
    Found(fmt::format("(IO)File exist test:{}", watch.ElapsedMilliseconds()));
    watch.Restart();
    // Counts pairs of file and bundle, not files: a file held by two bundles is looked up twice.
    int recorded = 0;
    for (const auto& [file, bundles] : FileToBundleMap)
        for (size_t i = 0; i < bundles.size(); ++i) {
            if (!BundleHistory)
                throw StateError("The download history is not an object");
            recorded += BundleHistory->Contains(file);
        }
    Found(fmt::format("(Mem)File exist test:{}", watch.ElapsedMilliseconds()));
    Found(fmt::format("{} of the files on disk, {} lookups found in the history", present, recorded));
}

bool NBUSTester::IsInSecureFolder(const std::string& file) const
{
    // The names come from the server's packing list: one that leads out of the folder is not asked about.
    try {
        return File::Exists(Path::JoinInside(Secure(), file));
    } catch (const FileError& error) {
        Log::Warning("{}", error.what());
        return false;
    }
}

float NBUSTester::GetMem() const
{
    long size = 0, residentPages = 0;
    // The second number is the resident size in pages, hence the page size below: 25,600 pages of
    // 4,096 bytes give about 104.9. If the file cannot be read both stay 0, and so does the
    // result.
    std::ifstream("/proc/self/statm") >> size >> residentPages;
    return static_cast<float>(residentPages * sysconf(_SC_PAGESIZE)) / 1'000'000.0f;
}

// The scripted run

void NBUSTester::MakeTestFiles()
{
    Directory::Create(Secure());
    // "b" holds "shared.png" twice; "a" and "b" both hold it; "c" has a length that is not a number.
    const Json bundles = Json::Table({
        {"a", Json::Table(
                  {{"length", 2},
                   {"files", Json::List({Json::Table({{"file", "shared.png"}}), Json::Table({{"file", "a1.png"}})})}})},
        {"b",
         Json::Table({{"length", "3"},
                      {"files", Json::List({Json::Table({{"file", "b1.png"}}), Json::Table({{"file", "shared.png"}}),
                                            Json::Table({{"file", "shared.png"}})})}})},
        {"c", Json::Table({{"length", "1 file"}, {"files", Json::List({Json::Table({{"file", "c1.png"}})})}})},
    });
    File::WriteAllText(
        Path::Join(Secure(), "packing_list.json"),
        Json::Table({{"tags", Json::List()}, {"bundles", bundles}, {"info", Json::Table()}}).Serialize());
    // Only "a1.png" is recorded here and written below. In a fresh folder TestFileIO thus finds 1
    // of 3 files on disk, and 1 of its 4 history lookups succeeds.
    File::WriteAllText(Path::Join(Secure(), HistoryFile),
                       Json::Table({{"a1.png", Json::Table({{"status", "Downloaded"}})}}).Serialize());
    File::WriteAllText(Path::Join(Secure(), "a1.png"), "a picture");
    const std::string shipped = Under(StreamingAssets);
    Directory::Create(shipped);
    ZipWriter zip;
    // ExpectExtracted looks for these paths and compares the lamp's text, so both places must
    // change together.
    zip.AddText("furniture/chair.txt", "A chair of pale oak.");
    zip.AddText("furniture/lamp.txt", "A lamp with a linen shade.");
    zip.Save(Path::Join(shipped, "furniture.bun"));
}

void NBUSTester::OpenHistory()
{
    // Goes through BUS(), so the updater opened here is the one that Concurrency_1 hands to its
    // tasks.
    BUS().Open(true);
}

void NBUSTester::ExpectConcurrencyRecords()
{
    const auto history = UserBundleDownloadInfoController::Instance();
    int downloaded = 0;
    for (int id = 0; id < ConcurrencyTasks; ++id)
        downloaded += history->GetUserBundleDownloadInfoByBundleInfoName("File_" + std::to_string(id)).IsDownloaded();
    Found(fmt::format("{} of {} names recorded as downloaded", downloaded, ConcurrencyTasks),
          downloaded != ConcurrencyTasks);
}

void NBUSTester::ExpectFileMap()
{
    // Presence is tested first because `at` throws for a missing key. The comparison also fixes
    // the order: "a" before "b".
    const bool shared = FileToBundleMap.contains("shared.png") &&
                        FileToBundleMap.at("shared.png") == std::vector<std::string>{"a", "b"};
    // The three files are "shared.png", "a1.png" and "b1.png"; "c1.png" must be absent because its
    // bundle's length reads as 0.
    const bool sound = shared && FileToBundleMap.size() == 3 && !FileToBundleMap.contains("c1.png");
    Found(sound ? "a file of two bundles lists both, once each; a length that is no number reads none"
                : fmt::format("the file map is wrong: {} files", FileToBundleMap.size()),
          !sound);
}

std::optional<Routine> NBUSTester::RoutineOf(const std::string& command)
{
    // This expectation alone needs a routine, as it has to let frames pass while the unpacking
    // goes on.
    if (command == "ExpectExtracted")
        return WaitForExtraction();
    return std::nullopt;
}

void NBUSTester::ExpectExtracted()
{
    const bool whole =
        File::Exists(Path::Join(Secure(), "Temp/test/furniture/chair.txt")) &&
        File::ReadAllText(Path::Join(Secure(), "Temp/test/furniture/lamp.txt")) == "A lamp with a linen shade.";
    const bool kept = File::Exists(Path::Join(Under(StreamingAssets), "furniture.bun"));
    Found(whole && kept ? "the shipped bundle was unpacked whole and kept" : "the shipped bundle was not unpacked",
          !(whole && kept));
}

Routine NBUSTester::WaitForExtraction()
{
    // Waits at most 900 frames, and not at all when JsonTest has not run. Running out of frames is
    // no failure in itself: the files on disk decide.
    for (int frame = 0; frame < 30 * 30 && _extraction && _extraction->Done < _extraction->Queued; ++frame)
        co_yield Nothing{};
    ExpectExtracted();
}

DESCRIBE(NBUSTester)
{
    Base<DevTester>();
    FIELDS(SecureDocuments, StreamingAssets);
    METHODS(JsonTest, Concurrency_1, TestPackingList, MakeTestFiles, OpenHistory, ExpectConcurrencyRecords,
            ExpectFileMap, ExpectExtracted);
}
