/*
 * Builds a table from tag to bundle files out of a package JSON file, compares it with the
 * download history, and runs a simulated download queue over thread pools. `BuildPackage` fills a
 * `BundlePackage` from disk and `InitBundlePackage` stores it in `BP`, which the queue commands
 * need before they can run. From there one pool enqueues the files of missing tags, while a second
 * pool sleeps for each dequeued name and then removes it from the saved list. Pool jobs hold their
 * own shared pointer to the package, so it outlives a replaced `BP`. Separate commands time the
 * parsing and writing of the state files, and the last part writes small test files and checks the
 * results against them.
 */
#include "devtools/testers/bundles/NewBundleUpdateServicePrototyper.h"

#include "engine/Application.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"

#include <algorithm>
#include <thread>

namespace {
// Not owned. A newer tester overwrites it on its first frame, so an older one may clear it only
// while it still points to itself.
NewBundleUpdateServicePrototyper* instance = nullptr;

// Ticks first, then milliseconds, parted by a colon.
std::string Timing(const Stopwatch& watch)
{
    return fmt::format("{}:{}", watch.Elapsed().Ticks(), watch.ElapsedMilliseconds());
}

std::optional<Json> ParseFile(const std::string& path)
{
    if (!File::Exists(path))
        return std::nullopt;
    return Json::Parse(File::ReadAllText(path));
}

// The number is not padded: 7 gives "level-7", though the test files' bundle names use two digits,
// as in "level07_0.bun".
std::string LevelTag(int level)
{
    return fmt::format("level-{}", level);
}
}

// The package

void NewBundleUpdateServicePrototyper::BundlePackage::SetupPackages(const Json* parsed)
{
    // A null or non-table tree leaves the earlier contents in place, whereas a table without a
    // "files" list empties both the list and the mapping.
    if (!parsed || !parsed->IsTable())
        return;
    const Json* files = parsed->Find("files");
    FileList = files && files->IsList() ? *files : Json::List();
    TagToBunMapping.clear();
    for (const Json& file : FileList.Items()) {
        const std::string name = file["name"].ToString();
        // A file is added under each of its tags, so one with "level-3" and "level-4" appears in
        // two lists. A file without tags stays in `FileList` but never enters the mapping, and the
        // tag-based listings pass over it.
        if (const Json* tags = file.Find("tags"); tags && tags->IsList())
            for (const Json& tag : tags->Items())
                TagToBunMapping[tag.ToString()].push_back(name);
    }
}

void NewBundleUpdateServicePrototyper::BundlePackage::SetupHistory(const Json* parsed)
{
    if (!parsed || !parsed->IsTable())
        return;
    const std::lock_guard lock(_hashLock);
    // Only the member names are kept. An entry counts as downloaded whatever its "status" says.
    DownloadHistory.clear();
    for (const Json::Member& member : parsed->Members())
        DownloadHistory.insert(member.Key);
}

// True when the history holds every file of the tag; an unknown tag gives false. It searches
// `DownloadHistory` directly because `IsDownloadedFile` takes the same `_hashLock`, which is not
// recursive.
bool NewBundleUpdateServicePrototyper::BundlePackage::IsDownloadedTag(const std::string& tag) const
{
    const std::lock_guard lock(_hashLock);
    const auto files = TagToBunMapping.find(tag);
    if (files == TagToBunMapping.end())
        return false;
    return std::ranges::all_of(files->second, [&](const std::string& file) { return DownloadHistory.contains(file); });
}

// An empty list of tags gives true. The lock is taken anew for each tag, so the answer is not one
// snapshot of the history.
bool NewBundleUpdateServicePrototyper::BundlePackage::IsDownloadedTags(const std::vector<std::string>& tags) const
{
    return std::ranges::all_of(tags, [&](const std::string& tag) { return IsDownloadedTag(tag); });
}

bool NewBundleUpdateServicePrototyper::BundlePackage::IsDownloadedFile(const std::string& fileName) const
{
    const std::lock_guard lock(_hashLock);
    return DownloadHistory.contains(fileName);
}

// Must not hold `_hashLock` here, since `IsDownloadedTag` takes it for each tag.
std::vector<std::string> NewBundleUpdateServicePrototyper::BundlePackage::ListTagsNotDownloaded() const
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    std::vector<std::string> tags;
    for (const auto& [tag, files] : TagToBunMapping)
        if (!IsDownloadedTag(tag))
            tags.push_back(tag);
    watch.Stop();
    Log::Info("List tags time:{}:{}", Timing(watch), tags.size());
    return tags;
}

std::vector<std::string> NewBundleUpdateServicePrototyper::BundlePackage::ListFilesNotDownloaded() const
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    std::vector<std::string> missing;
    std::set<std::string> seen;
    for (const auto& [tag, files] : TagToBunMapping) {
        if (IsDownloadedTag(tag))
            continue;
        // `seen` keeps a file shared by several missing tags from being listed twice; the result
        // follows the order in which tags and files are met.
        for (const std::string& file : files)
            if (!IsDownloadedFile(file) && seen.insert(file).second)
                missing.push_back(file);
    }
    watch.Stop();
    Log::Info("List time:{}:{}", Timing(watch), missing.size());
    return missing;
}

// An unknown tag is ignored. The queue lock is taken per file, so names from tags enqueued on
// other threads may come in between.
void NewBundleUpdateServicePrototyper::BundlePackage::EnqueueTagForDownload(const std::string& tag)
{
    const auto files = TagToBunMapping.find(tag);
    if (files == TagToBunMapping.end())
        return;
    for (const std::string& file : files->second)
        EnqueueFileForDownload(file);
}

void NewBundleUpdateServicePrototyper::BundlePackage::EnqueueFileForDownload(const std::string& fileName)
{
    // The empty test and the restart of the watch belong under the lock too: pool workers change the queue.
    const std::lock_guard lock(_queueLock);
    if (_runtimeQueue.empty())
        _sw.Restart();
    // `_history` holds names that wait and names already dequeued but not yet removed, so a file
    // whose download is under way is not queued again. The search is linear in the length of that
    // list.
    if (std::ranges::find(_history, fileName) != _history.end())
        return;
    _runtimeQueue.push_back(fileName);
    _history.push_back(fileName);
    SerializeQueue();
    // Compares the names waiting at this moment, so dequeuing in the meantime delays the log line.
    if (_runtimeQueue.size() == TimedQueueLength) {
        _sw.Stop();
        Log::Info("Total time taken:{}", _sw.ElapsedMilliseconds());
    }
}

// Writes the whole of `_history`, not `_runtimeQueue`, so a name stays in the file until its
// download ends. The lock is held during the write to keep the file in step with the list.
void NewBundleUpdateServicePrototyper::BundlePackage::SerializeQueue()
{
    const std::lock_guard lock(_queueLock);
    File::WriteAllText(_queuePath, Json::ListOf(_history).Serialize(Json::Layout::Indented));
}

// Takes the name from the waiting queue only. It remains in `_history` and in the file until
// `RemoveFileFromQueue` is called for it.
std::string NewBundleUpdateServicePrototyper::BundlePackage::DequeueFileForDownload()
{
    const std::lock_guard lock(_queueLock);
    if (_runtimeQueue.empty())
        return {};
    std::string next = std::move(_runtimeQueue.front());
    _runtimeQueue.pop_front();
    return next;
}

// Meant for a name already dequeued, as `_runtimeQueue` is not touched. Erasing and rewriting
// share one lock, so a thread that sees the name gone from `History` also finds the file updated.
void NewBundleUpdateServicePrototyper::BundlePackage::RemoveFileFromQueue(const std::string& fileName)
{
    const std::lock_guard lock(_queueLock);
    std::erase(_history, fileName);
    SerializeQueue();
}

// Changes memory only; the file keeps its old list until the next `SerializeQueue`.
void NewBundleUpdateServicePrototyper::BundlePackage::ClearDownloadQueue()
{
    const std::lock_guard lock(_queueLock);
    _runtimeQueue.clear();
    _history.clear();
}

// Counts waiting names only. It can be 0 while downloads are still running, when `History` is not
// yet empty.
int NewBundleUpdateServicePrototyper::BundlePackage::QueueCount() const
{
    const std::lock_guard lock(_queueLock);
    return static_cast<int>(_runtimeQueue.size());
}

std::vector<std::string> NewBundleUpdateServicePrototyper::BundlePackage::History() const
{
    const std::lock_guard lock(_queueLock);
    return _history;
}

// The names are collected before anything is enqueued, because each `EnqueueFileForDownload`
// overwrites the same file with the names restored so far. A missing file or one that is no list
// leaves the queue empty, and repeated names collapse into one.
void NewBundleUpdateServicePrototyper::BundlePackage::DeserializeQueue()
{
    const std::optional<Json> parsed = ParseFile(_queuePath);
    std::vector<std::string> names;
    if (parsed && parsed->IsList())
        for (const Json& name : parsed->Items())
            if (name.IsText())
                names.push_back(name.ToString());
    const std::lock_guard lock(_queueLock);
    _runtimeQueue.clear();
    _history.clear();
    for (const std::string& name : names)
        EnqueueFileForDownload(name);
}

// The component

NewBundleUpdateServicePrototyper::~NewBundleUpdateServicePrototyper()
{
    if (instance == this)
        instance = nullptr;
}

NewBundleUpdateServicePrototyper* NewBundleUpdateServicePrototyper::Instance()
{
    return instance;
}

void NewBundleUpdateServicePrototyper::OnFirstFrame()
{
    instance = this;
    DevTester::OnFirstFrame();
}

void NewBundleUpdateServicePrototyper::OnDestroy()
{
    // The pools go first, while the object their jobs were started from still exists.
    ShutDownTesterPool(_stp);
    ShutDownTesterPool(_stp2);
    if (instance == this)
        instance = nullptr;
}

ThreadPool& NewBundleUpdateServicePrototyper::STP()
{
    if (!_stp)
        _stp = NewTesterPool("Prototyper");
    return *_stp;
}

// Kept apart from the first pool so that `WaitForTagsQueued` can ask whether enqueuing is finished
// without counting sleeping downloads.
ThreadPool& NewBundleUpdateServicePrototyper::STP2()
{
    if (!_stp2)
        _stp2 = NewTesterPool("Prototyper2");
    return *_stp2;
}

std::string NewBundleUpdateServicePrototyper::PathOf(const std::string& name) const
{
    const std::string folder =
        Path::IsAbsolute(Folder) ? Folder : Path::Join(Application::Settings().DataFolder, Folder);
    return Path::Join(folder, name);
}

std::vector<std::optional<Json>> NewBundleUpdateServicePrototyper::ParseStateFiles() const
{
    // `TimeWriters` pairs these results with its output names by index, so the order history,
    // package, queue must stay the same in both.
    return {ParseFile(PathOf(HistoryFile)), ParseFile(PathOf(PackageFile)), ParseFile(PathOf(QueueFile))};
}

// One reader serves both timings; the older writer is its compact form and the newer its indented one.
void NewBundleUpdateServicePrototyper::TestAndParse()
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    ParseStateFiles();
    Found(fmt::format("Parse all json time:{}", watch.ElapsedMilliseconds()));
}

void NewBundleUpdateServicePrototyper::TestAndParse_Old()
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    ParseStateFiles();
    Found(fmt::format("(old)Parse all json time:{}", watch.ElapsedMilliseconds()));
}

void NewBundleUpdateServicePrototyper::OldWriter()
{
    TimeWriters(Writer::Older);
}

void NewBundleUpdateServicePrototyper::NewWriter()
{
    TimeWriters(Writer::Newer);
}

// Parses the three files, then writes copies under shorter names in the chosen layout. The third
// copy is `QueueCopy`, the file a `BundlePackage` saves its queue to, so a run replaces a list
// saved there.
void NewBundleUpdateServicePrototyper::TimeWriters(Writer writer)
{
    const std::string prefix = writer == Writer::Older ? "(old)" : "(new)";
    const auto layout = writer == Writer::Older ? Json::Layout::Compact : Json::Layout::Indented;
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const auto trees = ParseStateFiles();
    Found(fmt::format("{}Parse all json time:{}", prefix, watch.ElapsedMilliseconds()));
    const std::vector<std::string> outputs{"bundle-history.json", "bundle-package.json", QueueCopy};
    // Old copies are deleted first, because the loop below skips an output that exists. The watch
    // restarts afterwards, which keeps the deletions out of the encoding time.
    for (const std::string& output : outputs)
        if (File::Exists(PathOf(output)))
            File::Delete(PathOf(output));
    watch.Restart();
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!trees[i] || File::Exists(PathOf(outputs[i])))
            continue;
        auto write = Stopwatch::StartNew(Stopwatch::Source::Real);
        File::WriteAllText(PathOf(outputs[i]), trees[i]->Serialize(layout));
        // Index 1 is the package file; only the newer writer reports its time separately.
        if (writer == Writer::Newer && i == 1)
            Found("Write:" + Timing(write));
    }
    Found(fmt::format("{}Encode all json time:{}", prefix, watch.ElapsedMilliseconds()));
    // The type is left blank when the package file was missing.
    Found(prefix + "Object type:" +
          (trees[1] ? std::string(trees[1]->GetKind() == Json::Kind::Table ? "table" : "other") : std::string()));
}

// Reads package and history afresh and gives a new object without touching `BP`. Its queue is
// saved to `QueueCopy`, so `QueueFile` is never written by it.
std::shared_ptr<NewBundleUpdateServicePrototyper::BundlePackage>
NewBundleUpdateServicePrototyper::BuildPackage(bool timeChecks)
{
    auto package = std::make_shared<BundlePackage>(PathOf(QueueCopy));
    const std::optional<Json> tree = ParseFile(PathOf(PackageFile));
    package->SetupPackages(tree ? &*tree : nullptr);
    const std::optional<Json> history = ParseFile(PathOf(HistoryFile));
    package->SetupHistory(history ? &*history : nullptr);
    if (timeChecks) {
        auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
        int ready = 0;
        // Runs from 1 to 59, adding 1 for each downloaded tag. With the files from
        // `MakeTestFiles`, levels 1 and 2 count and the report reads "2 of 59".
        for (int level = 1; level < 60; ++level)
            ready += package->IsDownloadedTag(LevelTag(level));
        watch.Stop();
        Found("Check time:" + Timing(watch));
        Found(fmt::format("{} of 59 level tags downloaded", ready));
    }
    return package;
}

// Works on a throwaway package, so it neither needs nor changes `BP`.
void NewBundleUpdateServicePrototyper::ParsePackageJSON()
{
    if (!File::Exists(PathOf(PackageFile)))
        return Found("Can't find json");
    try {
        const auto package = BuildPackage(true);
        package->IsDownloadedTag(LevelTag(60));
        package->ListFilesNotDownloaded();
    } catch (const std::exception& error) {
        // A trial that only measures: what it cannot read ends the command, and is no fault of the game's.
        Log::Info("{}", FullText(error));
    }
}

void NewBundleUpdateServicePrototyper::CheckAllLevelTags()
{
    if (!File::Exists(PathOf(PackageFile)))
        return Found("Can't find json");
    try {
        BuildPackage(true);
    } catch (const std::exception& error) {
        // As above: the measurement ends.
        Log::Info("{}", FullText(error));
    }
}

void NewBundleUpdateServicePrototyper::InitBundlePackage()
{
    if (!File::Exists(PathOf(PackageFile)))
        return;
    // Assigned only once the build has succeeded; an exception leaves the earlier package in
    // place.
    BP = BuildPackage(false);
    // Called for the time and count it logs; the list itself is dropped.
    BP->ListFilesNotDownloaded();
    Found(fmt::format("Tags:{}", BP->ListTagsNotDownloaded().size()));
}

// Guards the commands that need a package: without one it throws instead of dereferencing null.
NewBundleUpdateServicePrototyper::BundlePackage& NewBundleUpdateServicePrototyper::Existing() const
{
    if (!BP)
        throw StateError("Init BundlePackage first");
    return *BP;
}

void NewBundleUpdateServicePrototyper::QueueAllTagsForDownload()
{
    // Clearing also forgets `_history`; otherwise names left from an earlier run would be taken
    // for duplicates and skipped.
    Existing().ClearDownloadQueue();
    const std::shared_ptr<BundlePackage> package = BP;
    // Returns before the jobs have run, so the queue may still be filling. With the test files
    // four tags are handed over, and their 9 listings give 8 queued names, because "level03_0.bun"
    // occurs under two tags.
    for (const std::string& tag : package->ListTagsNotDownloaded())
        STP().Queue([package, tag] { package->EnqueueTagForDownload(tag); });
}

void NewBundleUpdateServicePrototyper::StartFakeDownload()
{
    const std::shared_ptr<BundlePackage> package = BP;
    // Throws when there is no package, before the null copy above could be used.
    Existing();
    while (package->QueueCount() >= 1) {
        // The name is dequeued while the lambda is being made, on the calling thread. That
        // shortens the queue on each turn and lets the loop end; dequeuing inside the job would
        // leave the count unchanged until a worker ran.
        STP2().Queue([package, name = package->DequeueFileForDownload()] {
            Random random;
            // From 500 to 1999 ms, both included.
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(500, 2000)));
            package->RemoveFileFromQueue(name);
        });
    }
}

void NewBundleUpdateServicePrototyper::CheckDownloadQueueCount()
{
    Found(fmt::format("Queue count:{}", Existing().QueueCount()));
}

void NewBundleUpdateServicePrototyper::CheckSerialization()
{
    Existing().SerializeQueue();
}

bool NewBundleUpdateServicePrototyper::CheckTag(const std::string& tag)
{
    // Counted before the package is looked up, so a call that throws is counted too.
    ++Count;
    return Existing().IsDownloadedTag(tag);
}

// The scripted run

void NewBundleUpdateServicePrototyper::MakeTestFiles()
{
    Directory::Create(Path::DirectoryName(PathOf(PackageFile)));
    Json files = Json::List();
    Json history = Json::Table();
    // Levels 1 to 6, two files each; "level-3" and "level-4" share one; levels 1 and 2 are downloaded.
    for (int level = 1; level <= 6; ++level) {
        for (int part = 0; part < 2; ++part) {
            const std::string name = fmt::format("level{:02}_{}.bun", level, part);
            Json tags = Json::List({LevelTag(level)});
            if (level == 3 && part == 0)
                tags.Add(LevelTag(4));
            files.Add(Json::Table({{"name", name}, {"tags", std::move(tags)}}));
            if (level <= 2)
                history.Set(name, Json::Table({{"md5", "0"}, {"status", "Downloaded"}}));
        }
    }
    // Belongs to no tag, so it must not raise the number of missing files that `ExpectTagTable`
    // expects.
    files.Add(Json::Table({{"name", "untagged.bun"}, {"tags", Json::List()}}));
    Json package = Json::Table({{"version_hash", "prototype"}, {"files", std::move(files)}});
    File::WriteAllText(PathOf(PackageFile), package.Serialize());
    File::WriteAllText(PathOf(HistoryFile), history.Serialize());
    // Input for the parsing and writing trials; a `BundlePackage` uses `QueueCopy` instead.
    File::WriteAllText(PathOf(QueueFile), Json::List({"level05_0.bun"}).Serialize());
}

void NewBundleUpdateServicePrototyper::ExpectTagTable()
{
    const BundlePackage& package = Existing();
    // The second argument of `Found` is true when the check fails.
    const auto check = [&](bool ok, const std::string& what) { Found(what + (ok ? "" : ": wrong"), !ok); };
    check(package.IsDownloadedTag("level-1") && package.IsDownloadedTags({"level-1", "level-2"}),
          "the downloaded levels 1 and 2 count as downloaded");
    check(!package.IsDownloadedTag("level-3") && !package.IsTagExists("level-60") &&
              !package.IsDownloadedTag("level-60"),
          "a missing file, and a tag the package lacks, are not downloaded");
    // Its own two files and "level03_0.bun" make 3.
    check(package.TagToBunMapping.at("level-4").size() == 3, "a file of two tags is listed under both");
    // Levels 3 to 6 have two files each, which gives 4 * 2 = 8.
    check(package.ListFilesNotDownloaded().size() == 8, "8 files are missing, the shared one counted once");
}

// These two commands spread their waiting over several frames; the others get no routine.
std::optional<Routine> NewBundleUpdateServicePrototyper::RoutineOf(const std::string& command)
{
    if (command == "ExpectQueueDrained")
        return WaitForQueueDrained();
    if (command == "WaitForTagsQueued")
        return WaitForTagsQueued();
    return std::nullopt;
}

void NewBundleUpdateServicePrototyper::ExpectQueueDrained()
{
    const std::optional<Json> file = ParseFile(PathOf(QueueCopy));
    // Both sides must agree: the file has to exist and hold an empty list, and the list in memory
    // has to be empty as well.
    const bool empty = file && file->IsList() && file->Count() == 0 && Existing().History().empty();
    Found(empty ? "the fake downloads emptied the queue and its file" : "the queue file still lists names", !empty);
}

Routine NewBundleUpdateServicePrototyper::WaitForTagsQueued()
{
    int frame = 0;
    // Asks the pool once per frame with a wait of 0 ms, for at most 900 frames, which is 30 s at
    // 30 frames a second. If the pool was never made, there is nothing to wait for.
    for (; frame < 30 * 30 && _stp && !_stp->WaitForIdle(std::chrono::milliseconds(0)); ++frame)
        co_yield Nothing{};
    if (frame == 30 * 30)
        Found("The tags were still being queued after 30 s", true);
}

Routine NewBundleUpdateServicePrototyper::WaitForQueueDrained()
{
    // Watches `History` rather than `QueueCount`, which falls to 0 as soon as the names are handed
    // to the pool. The limit is 1800 frames; after that the check below runs anyway and reports
    // names that are left.
    for (int frame = 0; frame < 30 * 60 && BP && !BP->History().empty(); ++frame)
        co_yield Nothing{};
    ExpectQueueDrained();
    CheckDownloadQueueCount();
}

// "WaitForTagsQueued" is absent from the methods because `RoutineOf` answers it.
DESCRIBE(NewBundleUpdateServicePrototyper)
{
    Base<DevTester>();
    FIELDS(Folder);
    METHODS(TestAndParse, TestAndParse_Old, OldWriter, NewWriter, ParsePackageJSON, CheckAllLevelTags,
            InitBundlePackage, QueueAllTagsForDownload, StartFakeDownload, CheckDownloadQueueCount, CheckSerialization,
            MakeTestFiles, ExpectTagTable, ExpectQueueDrained);
}
