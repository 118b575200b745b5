/*
 * Runs the bundle update services against files laid in a server folder, and checks what reaches
 * the content folder, the history and the progress records. Serve writes an archive and its list
 * entry, List hands the entries to the service, and a test then starts a download and polls with
 * AwaitInRealTime while workers fetch and unpack. Downloads take two routes: the queue, filled by
 * ActivateLevelBundles and DownloadBundle, and the one-at-a-time download of the base class,
 * called by its qualified name and over when IsDownloading turns false. Static settings of the
 * streams and the extraction manager are shared between tests, so TearDown puts them back.
 */
#include "bundles/BundleFixture.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleFileExtractionManager.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ExtendedBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "devtools/testers/bundles/BundleUpdateServiceDebugger.h"
#include "net/ServerSettings.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <mutex>

using namespace Vessa::WebService;

namespace {

/// Queue mode against the loopback back end: the package list names archives that lie in the server's folder.
class QueueDownloads : public BundleTest {
protected:
    // The server folder has to be online before a test lists anything, because List builds its
    // base URL from the current server settings.
    void SetUp() override
    {
        GoOnline(ServerFolder.Path());
        CheckForUpdateSettings settings;
        Service = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>("qoxa", settings, "queue", false);
        Service->UseNewBundleUpdateService = false;
        Service->Folders = {
            .SecureDocuments = Secure.Path(), .Content = ContentFolder.Path(), .Temporary = Temporary.Path()};
        // This is a static member, so the short pause holds for whatever stream runs until
        // TearDown sets it to 5 again. It also sets how soon a failed file comes back into the
        // queue, and so how likely a retry is while a test is still checking.
        BundleStream::IdleSeconds = 0.2;
    }
    // The order matters: the service is shut down and given a second to wind up first, and the
    // statics change after that. Were IsTwoStep cleared earlier, an archive being retried could be
    // unpacked in one step in the middle of a two-step test.
    void TearDown() override
    {
        Service->Shutdown();
        RunSeconds(1);
        BundleStream::IdleSeconds = 5;
        BundleFileExtractionManager::IsTwoStep = false;
        ParallelBundleUpdateService::Reset();
    }
    using BundleStream = BundleDownloadStream;

    /// An archive on the server, listed with its real size unless told another.
    void Serve(Json& files, const std::string& name, const std::map<std::string, std::string>& entries,
               std::optional<int64_t> listedSize = {})
    {
        // The entries come from a std::map, so they go into the archive in key order and not in
        // the order a test writes them. "../../outside.png" therefore precedes
        // "Images/2x/inside.png", as '.' sorts before 'I', while "Images/2x/inside.png" precedes
        // "Images/2x/zz/...".
        ZipWriter zip;
        for (const auto& [entry, text] : entries)
            zip.AddText(entry, text);
        const std::string path = Path::Join(ServerFolder.Path(), name);
        zip.Save(path);
        // The size is measured after Save, from the file as the server will send it. The md5 is a
        // label made from the name, not a digest of the archive, so tests can compare the history
        // with a readable text. Type and tag are the same for each archive; a test that needs
        // another tag overwrites it on the last item.
        files.Add(Json::Table({{"name", name},
                               {"size", std::to_string(listedSize.value_or(File::Length(path)))},
                               {"md5", "MD5-" + name},
                               {"types", Json::List({"level"})},
                               {"tags", Json::List({"level-9"})}}));
    }
    // Calling this again within a test replaces the packing list of the same service, which is how
    // a later version of the package is played.
    void List(const Json& files)
    {
        const std::string baseUrl = "http://" + Vessa::Net::ServerSettings::Current().BundleUpdateHost + "/content/";
        Service->Package()->SetPackingList(
            Json::Table({{"version_hash", "Q1"}, {"base_url", baseUrl}, {"size", 1}, {"files", files}}));
    }
    // GetOrCreate lets a test take the record before the download has touched the file, and so
    // subscribe to its events in time to hear the first change.
    Ptr<BundleFileDownloadProgress> Record(const std::string& name)
    {
        return Service->FileProgresses->GetOrCreate(name, nullptr);
    }
    // True means that each named file has either completed or failed at least once, not that it
    // succeeded, so callers still check the state or the history. Waiting for Complete alone would
    // never end for the files that are meant to fail.
    bool Settled(const std::vector<std::string>& names)
    {
        return AwaitInRealTime([&] {
            return std::ranges::all_of(names, [&](const auto& name) {
                // A file's progress reads complete once its entries are in place; the archive is
                // recorded in the history, and its unpacked copy removed, just after. A failed file is
                // queued again after the streams' idle pause, so its count of failures is what stays.
                const auto record = Record(name);
                // Complete by itself is too early to stop: a test that went on at that moment
                // could still find the archive in the temporary folder or no digest in the
                // history.
                return (record->State() == ProgressState::Complete && Service->History()->GetMd5(name)) ||
                       record->ErrorCount() > 0;
            });
        });
    }

    // Members are destroyed in reverse order, so the fixture lets go of its service pointer before
    // the folders that the service was given.
    TemporaryFolder Secure, ContentFolder, Temporary;
    Ptr<ParallelBundleUpdateService> Service;
};

}

using QueueDownloadsThreads = QueueDownloads;

/// The developer panel reads every frame, without locks of its own, what the stream and extraction workers change:
/// each field it reads is published whole, so that a mixed moment is the worst it shows.
TEST_F(QueueDownloadsThreads, TheDebugPanelMirrorsTheStreamsWhileTheirWorkersReplaceTheirFiles)
{
    // Six archives of one entry each give the two mirrored streams several changes of file while
    // the panel is being polled.
    Json files = Json::List();
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back(fmt::format("f{}.bun", i));
        Serve(files, names.back(), {{fmt::format("Images/2x/f{}.png", i), std::string(4096, 'x')}});
    }
    List(files);
    const auto panel = Spawn("<Object/>")->AddComponent<ParallelBundleUpdateServiceDebugger>();
    panel->TrackDownloadStreams = panel->TrackExtractionManager = panel->TrackBundleQueue = true;
    panel->Tag = "level-9";
    panel->SetBundleUpdateService(Service);
    Service->ActivateLevelBundles();
    Service->DownloadBundle({"level-9"});

    std::set<std::string> seen;
    // The panel is refreshed inside the polling condition, so its reads on this thread overlap
    // with the workers' writes. Names are gathered on the way and judged after the wait.
    ASSERT_TRUE(AwaitInRealTime([&] {
        panel->UpdateProgressState();
        for (const auto* stream : {&panel->Primary, &panel->Secondary})
            if (stream->File)
                seen.insert(stream->File->Name);
        return std::ranges::all_of(names, [&](const auto& name) {
            return Record(name)->State() == ProgressState::Complete && Service->History()->GetMd5(name);
        });
    }));
    // The last refresh in the loop ran before the records were found complete, so the panel may
    // still mirror an older moment. One more refresh brings it level with the finished downloads.
    panel->UpdateProgressState();
    EXPECT_EQ(panel->BundleTagsDownloadProgresses.size(), names.size());
    for (const auto& file : panel->BundleTagsDownloadProgresses)
        EXPECT_EQ(file->State(), ProgressState::Complete) << file->FileName;
    // A file can come and go between two polls, so the test does not ask that all six names were
    // seen, just that each name seen is one of those listed.
    for (const std::string& name : seen)
        EXPECT_THAT(names, testing::Contains(name)) << "a stream's file is read whole or not at all";
    EXPECT_TRUE(panel->IsStarted);
    EXPECT_EQ(panel->IsTagReady, "") << "the queue-mode service here has had no set-up";
    // The tag list is the service's whatever its set-up.
    panel->TrackTagList = true;
    panel->UpdateProgressState();
    EXPECT_THAT(panel->TagsAvailable, testing::Contains("level-9"));
}

// One run takes three files to three ends: good.bun is unpacked and recorded, short.bun fails
// while it downloads, and escape.bun downloads whole but fails when it is unpacked.
TEST_F(QueueDownloads, TheStreamsDownloadCheckAndUnpackQueuedFilesAndRecordThem)
{
    Json files = Json::List();
    Serve(files, "good.bun", {{"Images/2x/good.png", "good"}, {"Images/2x/deep/more.png", "more"}});
    // Five bytes is less than a zip archive can have, since its closing record alone takes 22, so
    // the reply is sure to exceed the listed size.
    Serve(files, "short.bun", {{"Images/2x/short.png", "short"}}, 5);
    Serve(files, "escape.bun", {{"../../outside.png", "evil"}, {"Images/2x/inside.png", "inside"}});
    List(files);
    // Log lines can arrive from worker threads, hence the lock. Both variables are declared before
    // the subscription, so they outlive its handle when the test body ends.
    std::mutex linesLock;
    std::vector<std::string> lines;
    const auto logging = BundleFileDownloadProgress::LogMessage().Subscribe([&](const std::string& line) {
        const std::lock_guard lock(linesLock);
        lines.push_back(line);
    });
    Service->ActivateLevelBundles();
    Service->DownloadBundle({"level-9"});
    ASSERT_TRUE(Settled({"good.bun", "short.bun", "escape.bun"}));
    {
        // Each file's request log names the content server that the package list gives.
        const std::lock_guard lock(linesLock);
        // The iterator is found and used under one lock. The two failed files may be tried again
        // meanwhile, and a line added by push_back could move the vector's storage and leave the
        // iterator dangling.
        const auto good = std::ranges::find_if(lines, [](const std::string& line) {
            return Strings::Contains(line, "\t/content/good.bun\t") && Strings::Contains(line, "\tEND\t");
        });
        ASSERT_NE(good, lines.end());
        EXPECT_FALSE(good->starts_with("bundles.invalid")) << *good;
    }

    EXPECT_EQ(Record("good.bun")->State(), ProgressState::Complete);
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/deep/more.png")), "more");
    EXPECT_EQ(Service->History()->GetMd5("good.bun"), "MD5-good.bun");
    EXPECT_FALSE(File::Exists(Service->GetTempPath("good.bun"))) << "the archive goes once unpacked";

    EXPECT_EQ(Record("short.bun")->State(), ProgressState::Error);
    // Just the start of the message is fixed here; the text of the inner exception after the arrow
    // is left open.
    EXPECT_THAT(Record("short.bun")->GetErrorMessage(),
                testing::StartsWith("Vessa::Net::FileDownloader::HTTPRequestFileDownloaderException: "
                                    "httpRequest.exception! ---> "))
        << "a reply longer than the list says is refused while it arrives";
    EXPECT_FALSE(Service->History()->GetMd5("short.bun"));

    EXPECT_EQ(Record("escape.bun")->State(), ProgressState::Error) << "an entry may not leave the content folder";
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../../outside.png")));
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../outside.png")));
    EXPECT_FALSE(Service->History()->GetMd5("escape.bun"));

    // The order is left open because it depends on which stream gave up its file first. That
    // good.bun is absent shows that a completed file leaves the queue.
    EXPECT_THAT(Service->Queue->QueuedNames(), testing::UnorderedElementsAre("short.bun", "escape.bun"))
        << "failed files stay queued for the next activation";
}

// An archive is reported once before it is opened and then before each entry, with the entries done so far, and then
// as moved whole before it completes.
TEST_F(QueueDownloads, AnArchiveIsReportedBeforeEachEntryAndThenMovedWhole)
{
    // No download takes place here: the archive is copied to the path where a download would have
    // left it, and the extraction manager is given the task directly. The reports heard are thus
    // those of the extraction alone.
    Json files = Json::List();
    Serve(files, "three.bun", {{"Images/2x/a.png", "a"}, {"Images/2x/b.png", "b"}, {"Images/2x/c.png", "c"}});
    List(files);
    const std::string archive = Service->GetTempPath("three.bun");
    // The folder for temporary archives may not exist yet, as no download has run to create it.
    Directory::Create(Path::DirectoryName(archive));
    File::Copy(Path::Join(ServerFolder.Path(), "three.bun"), archive, true);
    std::mutex heardLock;
    std::vector<std::string> heard;
    // A state without a name of its own becomes "other", so an unexpected report shows up in the
    // list and fails the comparison instead of being dropped.
    const auto name = [](BundleFileExtractionState state) {
        switch (state) {
        case BundleFileExtractionState::Extracting: return "Extracting";
        case BundleFileExtractionState::Moving: return "Moving";
        case BundleFileExtractionState::Complete: return "Complete";
        default: return "other";
        }
    };
    Service->ExtractionManager->EnqueueBundleFile(
        Service->Package()->GetBundleInfo("three.bun"), [&](BundleFileExtractionTask& task) {
            const std::lock_guard lock(heardLock);
            heard.push_back(fmt::format("{} {}/{} {}", name(task.State()), task.TotalExtracted(), task.TotalEntries(),
                                        task.TotalMoved()));
        });
    // The empty check comes first because back() on an empty vector is undefined, and the first
    // polls may run before any report.
    ASSERT_TRUE(AwaitInRealTime([&] {
        const std::lock_guard lock(heardLock);
        return !heard.empty() && heard.back().starts_with("Complete");
    }));
    // The first report has 0/0 because the number of entries is unknown until the archive is
    // opened. With three entries the count before each is then 0, 1 and 2 of 3. TotalMoved stays 0
    // until the Moving report, where it jumps straight to 3.
    EXPECT_THAT(heard, testing::ElementsAre("Extracting 0/0 0", "Extracting 0/3 0", "Extracting 1/3 0",
                                            "Extracting 2/3 0", "Moving 3/3 3", "Complete 3/3 3"));
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/c.png")), "c");
    EXPECT_FALSE(File::Exists(archive)) << "the archive goes once unpacked";
}

// A file in direct mode is complete with its last byte, and stays so while it is placed: whoever waits for it hears
// that once.
TEST_F(QueueDownloads, AFileInDirectModeIsPlacedAsItCameAndIsHeardCompleteOnce)
{
    const std::string text = "a picture as it is used";
    File::WriteAllText(Path::Join(ServerFolder.Path(), "plain.png"), text);
    // The entry is written by hand because Serve makes archives. With direct_mode the file itself
    // is the content, and file_path says where under the content folder it belongs.
    Json files = Json::List();
    files.Add(Json::Table({{"name", "plain.png"},
                           {"size", std::to_string(text.size())},
                           {"md5", "MD5-plain"},
                           {"direct_mode", true},
                           {"file_path", "Images/2x/plain.png"},
                           {"types", Json::List({"level"})},
                           {"tags", Json::List({"level-9"})}}));
    List(files);
    std::mutex heardLock;
    std::vector<ProgressState> states;
    int completions = 0;
    // Both subscriptions are made before the queue is activated; made later, they could miss the
    // single completion that the test counts.
    const auto record = Record("plain.png");
    const auto changed = record->OnStateChanged.Subscribe([&](IStateAndProgress& progress, ProgressState) {
        const std::lock_guard lock(heardLock);
        states.push_back(progress.State());
    });
    const auto completed = record->OnComplete.Subscribe([&](IStateAndProgress&) {
        const std::lock_guard lock(heardLock);
        ++completions;
    });
    Service->ActivateLevelBundles();
    Service->DownloadBundle({"level-9"});
    ASSERT_TRUE(Settled({"plain.png"}));

    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/plain.png")), text);
    EXPECT_FALSE(File::Exists(Service->GetTempPath("plain.png")));
    // The lock is held to the end of the body, since the lists are shared with callbacks. It is
    // declared last and so released first, before the subscription handles go.
    const std::lock_guard lock(heardLock);
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(states.empty());
    // One Complete that is also the last state rules out both a second completion and a step back
    // to another state while the file is moved into place.
    EXPECT_EQ(std::ranges::count(states, ProgressState::Complete), 1);
    EXPECT_EQ(states.back(), ProgressState::Complete);
}

TEST_F(QueueDownloads, TheTwoStepExtractionUnpacksBesideTheArchiveAndThenMovesIntoPlace)
{
    // Until the service has stopped: the failed archive is tried again meanwhile, and that too in two steps.
    BundleFileExtractionManager::IsTwoStep = true;
    Json files = Json::List();
    Serve(files, "good.bun", {{"Images/2x/good.png", "good"}, {"Images/2x/deep/more.png", "more"}});
    // The good entry comes first: unpacked in place it would be in the content folder before the bad one fails.
    Serve(files, "escape.bun", {{"Images/2x/inside.png", "inside"}, {"Images/2x/zz/../../../../outside.png", "evil"}});
    List(files);
    // An older file already lies at the target, so the move has to replace it and cannot rely on
    // the name being free.
    Directory::Create(Path::Join(ContentFolder.Path(), "Images/2x"));
    File::WriteAllText(Path::Join(ContentFolder.Path(), "Images/2x/good.png"), "an older good");
    Service->ActivateLevelBundles();
    Service->DownloadBundle({"level-9"});
    ASSERT_TRUE(Settled({"good.bun", "escape.bun"}));

    EXPECT_EQ(Record("good.bun")->State(), ProgressState::Complete);
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/good.png")), "good");
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/deep/more.png")), "more");
    EXPECT_FALSE(Directory::Exists(Service->GetTempPath("good.bun") + ".tmp")) << "the unpacked copy goes";
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "Images/2x/good.png.tmp")));
    EXPECT_EQ(Service->History()->GetMd5("good.bun"), "MD5-good.bun");

    // It may be on its way again by now, so what shows its failure is what stays.
    EXPECT_GE(Record("escape.bun")->ErrorCount(), 1);
    EXPECT_FALSE(Service->History()->GetMd5("escape.bun"));
    // The bad entry resolves to this path: "Images/2x/zz" goes three folders down and the four
    // ".." go four up, which ends one level above the content folder.
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../outside.png")));
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "Images/2x/inside.png"))) << "nothing of it is moved";
}

// A new list that comes while a download is on its way merges into the entries that the download holds: the file is
// checked against the size and recorded with the digest that the list gives last.
TEST_F(QueueDownloads, ADownloadOnItsWayChecksItsFilesAgainstTheListThatCameLast)
{
    // Both lists name the same archive with the same content. The stale one says 5 bytes and
    // "OLD", so using its values would either refuse the reply as too long or leave "OLD" in the
    // history.
    Json stale = Json::List();
    Serve(stale, "moved.bun", {{"Images/2x/moved.png", "moved"}}, 5);
    stale.Items().back().Set("md5", "OLD");
    List(stale);
    Json current = Json::List();
    Serve(current, "moved.bun", {{"Images/2x/moved.png", "moved"}});
    // The callable chooses the files from the stale list and replaces the list before it returns,
    // so the download always starts with entries taken before the change. That fixes the order
    // without depending on timing.
    Service->BundleUpdateService::DownloadBundle([&] {
        auto files = Service->GetDownloadListAndBundleHistory({"level-9"});
        List(current);
        return files;
    });
    ASSERT_TRUE(AwaitInRealTime([&] { return !Service->IsDownloading(); }));
    RunFrames(2);
    EXPECT_EQ(Service->CurrentProgress().State, BundleUpdateProgressState::UpdateComplete)
        << Service->CurrentProgress().Message;
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/moved.png")), "moved");
    EXPECT_EQ(Service->History()->GetMd5("moved.bun"), "MD5-moved.bun");
}

TEST_F(QueueDownloads, TheSequentialDownloadStopsAtTheFirstFileThatFailsAndReusesAWholeDownload)
{
    Json files = Json::List();
    Serve(files, "first.bun", {{"Images/2x/first.png", "first"}});
    Serve(files, "kept.bun", {{"Images/2x/kept.png", "kept"}});
    List(files);
    // A whole earlier download is used as it is, though the server no longer has it.
    const std::string kept = Service->GetTempPath("kept.bun");
    // With the archive in the temporary folder and deleted from the server, kept.bun can succeed
    // only if the earlier download is reused; an attempt to fetch it would fail.
    Directory::Create(Path::DirectoryName(kept));
    File::Copy(Path::Join(ServerFolder.Path(), "kept.bun"), kept);
    File::Delete(Path::Join(ServerFolder.Path(), "kept.bun"));

    // Choosing the files is the whole update's stage as well, until the first file is under way.
    EXPECT_EQ(Service->GetDownloadListAndBundleHistory({"level-9"}).size(), 2u);
    RunFrames(2);
    EXPECT_EQ(Service->OverallProgress().State, BundleUpdateProgressState::Verifying);
    EXPECT_EQ(Service->OverallProgress().FilesToProcess, 2);
    // Differences are compared, not absolute totals, so the check holds whatever else the service
    // counts as already complete.
    const auto counted = Service->ComputeCompletedSizeAndCount(Service->GetDownloadListAndBundleHistory({"level-9"}));
    EXPECT_EQ(counted.TotalCount - counted.CurrentCount, 2) << "all but the two files count as done";
    EXPECT_EQ(counted.CurrentSize, counted.TotalSize - Service->Package()->GetBundleInfo("first.bun")->Size -
                                       Service->Package()->GetBundleInfo("kept.bun")->Size);

    std::vector<std::pair<int, int>> reports;
    const auto hook = Service->ProgressDelegate.Subscribe([&](const Vessa::WebService::SimpleBundleProgress& progress) {
        reports.emplace_back(progress.TotalCount, progress.CurrentCount);
    });
    // The qualified name calls the base class's version and bypasses the one that the plain call
    // on ParallelBundleUpdateService would find. The second call comes at once, while the first
    // download is still running, and has to be refused.
    Service->BundleUpdateService::DownloadBundle(std::vector<std::string>{"level-9"});
    EXPECT_THROW(Service->BundleUpdateService::DownloadBundle(std::vector<std::string>{"level-9"}), Error)
        << "one download at a time";
    ASSERT_TRUE(AwaitInRealTime([&] { return !Service->IsDownloading(); }));
    RunFrames(2);
    EXPECT_EQ(Service->CurrentProgress().State, BundleUpdateProgressState::UpdateComplete);
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/kept.png")), "kept");
    EXPECT_EQ(Service->History()->GetMd5("first.bun"), "MD5-first.bun");
    EXPECT_EQ(reports.back(), std::pair(0, 0));
    // The fine progress stays readable from here, as the worker left it: whole, not half-written.
    const auto unpacked = Service->CurrentExtractProgress();
    EXPECT_EQ(unpacked.State, BundleUpdateProgressState::Extracting);
    // Without this check the next comparison would also pass for a progress that was never filled
    // in, as 0 equals 0.
    EXPECT_GT(unpacked.TotalCount, 0);
    EXPECT_EQ(unpacked.CurrentCount, unpacked.TotalCount) << "the last entry of the last archive";
    EXPECT_EQ(Service->CurrentSetupProgress().FileName, unpacked.FileName);
    const auto downloaded = Service->LastDownloadProgress();
    EXPECT_FALSE(downloaded.FileName.empty());
    EXPECT_EQ(downloaded.CurrentSize, downloaded.TotalSize);

    // An archive with an entry that leads out of the content folder fails, and writes nothing outside.
    Json escaping = Json::List();
    // The tag level-11 sets this archive apart from the earlier ones, so the next call selects
    // just the file that is meant to fail.
    Serve(escaping, "escape.bun", {{"../../outside.png", "evil"}});
    escaping.Items().back().Set("tags", Json::List({"level-11"}));
    List(escaping);
    Service->BundleUpdateService::DownloadBundle(std::vector<std::string>{"level-11"});
    ASSERT_TRUE(AwaitInRealTime([&] { return !Service->IsDownloading(); }));
    RunFrames(2);
    EXPECT_EQ(Service->CurrentProgress().State, BundleUpdateProgressState::Error);
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../../outside.png")));
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "../outside.png")));
    for (const auto* beside : {"outside.png", "bundles/outside.png"})
        EXPECT_FALSE(File::Exists(Path::Join(Temporary.Path(), beside))) << "nor beside the unpacking";
    EXPECT_FALSE(Service->History()->GetMd5("escape.bun"));

    // The next version lists a file that the server does not have before one that it has.
    Json next = Json::List();
    // The entry is made by hand because Serve would also put the archive on the server. Its place
    // ahead of after.bun matters: the sequential download must meet the failure first for the test
    // to show that it stops there.
    next.Add(Json::Table({{"name", "missing.bun"}, {"size", "10"}, {"md5", "M"}, {"tags", Json::List({"level-10"})}}));
    Serve(next, "after.bun", {{"Images/2x/after.png", "after"}});
    next.Items().back().Set("tags", Json::List({"level-10"}));
    List(next);
    Service->BundleUpdateService::DownloadBundle(std::vector<std::string>{"level-10"});
    ASSERT_TRUE(AwaitInRealTime([&] { return !Service->IsDownloading(); }));
    RunFrames(2);
    EXPECT_EQ(Service->CurrentProgress().State, BundleUpdateProgressState::Error);
    EXPECT_EQ(Service->CurrentProgress().FileName, "missing.bun");
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "Images/2x/after.png"))) << "later files are not tried";
    EXPECT_FALSE(File::Exists(Service->GetTempPath("missing.bun")));
}

TEST(FileDigests, AreUpperCaseMd5AndCountNonAsciiAsAQuestionMark)
{
    // This is the well-known MD5 of "abc", which pins the algorithm and the upper case
    // independently of the service's own code.
    EXPECT_EQ(BundleUpdateService::Md5Encode("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The accented letter is two bytes in UTF-8 yet counts as one question mark, so the
    // replacement goes by character and not by byte.
    EXPECT_EQ(BundleUpdateService::Md5Encode("caf\xC3\xA9"), BundleUpdateService::Md5Encode("caf?"));
    const TemporaryFolder folder;
    File::WriteAllText(folder / "a", "same");
    File::WriteAllText(folder / "b", "same");
    File::WriteAllText(folder / "c", "longer");
    EXPECT_TRUE(BundleUpdateService::AreIdenticalFiles(folder / "a", folder / "b"));
    EXPECT_FALSE(BundleUpdateService::AreIdenticalFiles(folder / "a", folder / "c"));
    EXPECT_EQ(BundleUpdateService::GetFileMd5(folder / "a"), BundleUpdateService::Md5Encode("same"));
    // A stream is read from where it stands.
    const std::string_view text = "xsame";
    MemoryStream stream(Bytes(text.begin(), text.end()));
    // Position 1 skips the "x", which leaves "same" to be digested. A digest of the whole stream
    // would differ.
    stream.SetPosition(1);
    EXPECT_EQ(BundleUpdateService::GetFileMd5(stream), BundleUpdateService::Md5Encode("same"));
}

TEST_F(QueueDownloads, TheExtendedServiceFetchesWhatIsNotCurrentOfOneTypeAndChoosesStreamsByType)
{
    using Stream = ExtendedBundleUpdateService::DownloadStreamTypes;
    // A second service is made next to the fixture's own and given the same folders, so the
    // fixture's paths serve for its checks too.
    const auto extended = BundleUpdateService::GetOrCreate<ExtendedBundleUpdateService>("qoxa", {}, "extended", false);
    extended->UseNewBundleUpdateService = false;
    extended->Folders = Service->Folders;
    struct Case {
        std::vector<std::string> Types;
        Stream Expected;
    };
    // A known type decides the stream, as "ondemand" gives Tertiary; an unknown type or an empty
    // list falls back to Primary.
    for (const auto& c : {Case{{"special", "initial"}, Stream::Primary}, Case{{"ondemand"}, Stream::Tertiary},
                          Case{{"unknown"}, Stream::Primary}, Case{{}, Stream::Primary}})
        EXPECT_EQ(extended->GetDownloadStreamType(c.Types), c.Expected) << testing::PrintToString(c.Types);

    Json files = Json::List();
    Serve(files, "level.bun", {{"Images/2x/level.png", "level"}});
    Serve(files, "current.bun", {{"Images/2x/current.png", "current"}});
    const std::string baseUrl = "http://" + Vessa::Net::ServerSettings::Current().BundleUpdateHost + "/content/";
    extended->Package()->SetPackingList(
        Json::Table({{"version_hash", "E1"}, {"base_url", baseUrl}, {"size", 1}, {"files", files}}));
    // The recorded digest equals the listed one, which is what makes current.bun current. Both
    // files have the type "level", so this record is the sole reason why one of them is left out
    // below.
    extended->History()->SetMd5("current.bun", "MD5-current.bun");
    // An empty type does not filter, so both files come back. A type that no listed file has is an
    // error rather than an empty download.
    EXPECT_EQ(extended->GetAllBundlesByType("").size(), 2U);
    EXPECT_THROW(extended->DownloadBundleByType("special"), Error) << "Bundle Type not found";

    extended->DownloadBundleByType("level");
    ASSERT_TRUE(AwaitInRealTime([&] { return !extended->IsDownloading(); }));
    EXPECT_EQ(File::ReadAllText(Path::Join(ContentFolder.Path(), "Images/2x/level.png")), "level");
    EXPECT_FALSE(File::Exists(Path::Join(ContentFolder.Path(), "Images/2x/current.png"))) << "it is current";
    // TearDown resets through ParallelBundleUpdateService, so this test resets the extended
    // service itself.
    ExtendedBundleUpdateService::Reset();
}
