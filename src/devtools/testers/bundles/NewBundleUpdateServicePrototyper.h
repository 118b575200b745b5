#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/OrderedMap.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Stopwatch.h"

#include <deque>
#include <set>

class ThreadPool;

/// Tries out a leaner model of the bundle service's package and queue state: a table from tag to bundle files built
/// from the package file, download checks against the download history, a download queue kept as a JSON list, and
/// fake downloads that drain it from a pool. It also times reading and writing the service's three state files. The
/// files lie in `Folder`, relative to the data folder.
class NewBundleUpdateServicePrototyper : public DevTester {
public:
    static constexpr auto HistoryFile = "bundle-history.default.general.ggl-hd_pvretc1-2x.json";
    static constexpr auto PackageFile = "bundle-package.default.general.ggl-hd_pvretc1-2x.json";
    static constexpr auto QueueFile = "bundle-queue.default.default.ggl-hd_pvretc1-2x.json";
    static constexpr auto QueueCopy = "bundle-queue.json";

    /// The package as the prototype models it. Any thread may use it.
    class BundlePackage {
    public:
        explicit BundlePackage(std::string queuePath) : _queuePath(std::move(queuePath)) {}

        std::string version_hash;
        int64_t BundlePackageSize = 0;
        OrderedMap<std::string, std::vector<std::string>> TagToBunMapping;
        Json FileList = Json::List();
        std::set<std::string> DownloadHistory;

        /// From a package tree, an object whose "files" each have a "name" and their "tags".
        void SetupPackages(const Json* parsed);
        /// From a history tree, an object whose member names are the downloaded files.
        void SetupHistory(const Json* parsed);

        bool IsDownloadedTag(const std::string& tag) const;
        bool IsDownloadedTags(const std::vector<std::string>& tags) const;
        bool IsDownloadedFile(const std::string& fileName) const;
        bool IsTagExists(const std::string& tag) const { return TagToBunMapping.contains(tag); }
        std::vector<std::string> ListFilesNotDownloaded() const;
        std::vector<std::string> ListTagsNotDownloaded() const;

        void EnqueueTagForDownload(const std::string& tag);
        void EnqueueFileForDownload(const std::string& fileName);
        void SerializeQueue();
        /// Empty when nothing waits.
        std::string DequeueFileForDownload();
        void RemoveFileFromQueue(const std::string& fileName);
        void ClearDownloadQueue();
        int QueueCount() const;
        std::vector<std::string> History() const;
        void DeserializeQueue();

        /// Names queued since the queue was last empty, after which the time it took is logged.
        static constexpr size_t TimedQueueLength = 3771;

    private:
        const std::string _queuePath;
        mutable std::mutex _hashLock;
        // Recursive: enqueuing and removal hold it while they rewrite the file.
        mutable std::recursive_mutex _queueLock;
        std::deque<std::string> _runtimeQueue;
        std::vector<std::string> _history;
        Stopwatch _sw{Stopwatch::Source::Real};
    };

    NewBundleUpdateServicePrototyper() : DevTester("NewBundleUpdateServicePrototyper") {}
    ~NewBundleUpdateServicePrototyper() override;

    /// The one that most recently began.
    static NewBundleUpdateServicePrototyper* Instance();

    std::string Folder = "LocalData/SecureDocuments/";
    std::shared_ptr<BundlePackage> BP;
    std::atomic<int> Count = 0;

    ThreadPool& STP();
    ThreadPool& STP2();

    void TestAndParse();
    void TestAndParse_Old();
    void OldWriter();
    void NewWriter();
    void ParsePackageJSON();
    void CheckAllLevelTags();
    void InitBundlePackage();
    void QueueAllTagsForDownload();
    void StartFakeDownload();
    void CheckDownloadQueueCount();
    void CheckSerialization();

    bool CheckTag(const std::string& tag);
    void QueueTagForDownload(const std::string& tag) { Existing().EnqueueTagForDownload(tag); }

    /// For a run with nobody at the keys: writes a small package, history and queue in the service's formats.
    void MakeTestFiles();
    /// A run waits first for the tags to be queued ("WaitForTagsQueued"), for the fake downloads take only the names
    /// queued so far. Then it waits until they have emptied the queue, and says whether its file holds an empty list.
    void ExpectQueueDrained();
    /// Checks the tag table against the package that `MakeTestFiles` wrote.
    void ExpectTagTable();

    std::string PathOf(const std::string& name) const;

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    enum class Writer { Older, Newer };
    /// Parses the three state files; a missing one gives nothing.
    std::vector<std::optional<Json>> ParseStateFiles() const;
    void TimeWriters(Writer writer);
    std::shared_ptr<BundlePackage> BuildPackage(bool timeChecks);
    BundlePackage& Existing() const;
    Routine WaitForQueueDrained();
    /// Until the tags that `QueueAllTagsForDownload` handed to the pool are all queued.
    Routine WaitForTagsQueued();

    std::shared_ptr<ThreadPool> _stp;
    std::shared_ptr<ThreadPool> _stp2;
};
