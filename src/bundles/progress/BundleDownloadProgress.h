#pragma once

#include "bundles/progress/DownloadProgress.h"
#include "runtime/Routine.h"
#include "runtime/time/Stopwatch.h"

#include <mutex>
#include <set>

namespace Vessa::WebService {

class BundleFileDownloadProgress;
class BundleFileDownloadProgressManager;
class BundleHistoryInfo;
struct BundleFileInfo;

/// The progress of a set of bundle files, weighted by their sizes: a file of 90 MB half done counts nine times as much
/// as one of 10 MB half done. It looks at its files at most once a second, unless it is forced to, and its events run
/// on the thread that refreshes it. Any thread.
class BundleDownloadProgress : public DownloadProgress {
public:
    using Files = std::vector<Ptr<BundleFileDownloadProgress>>;

    static constexpr int UpdateTimeoutInMilliseconds = 1000;

    /// The files' progress objects come from the registry; without one the set keeps its own.
    BundleDownloadProgress(Ptr<BundleFileDownloadProgressManager> registry, bool allowEmptyBundleFiles);
    explicit BundleDownloadProgress(bool allowEmptyBundleFiles);

    /// A file counts once.
    void Add(const BundleFileInfo& info, const Ptr<BundleHistoryInfo>& history = {});
    void Add(const std::string& bundleFileName, const BundleFileInfo* info, const Ptr<BundleHistoryInfo>& history = {});
    void Add(const std::string& bundleFileName, const Ptr<BundleFileDownloadProgress>& progress);
    void Add(const Ptr<BundleFileDownloadProgress>& file);
    void BundleFilesAddingComplete();
    bool IsBundleFilesAddingComplete() const { return _isAddingComplete; }
    /// Empties the set; the counters keep their values until the next refresh.
    void Reset();

    std::vector<std::string> GetBundleFileNames() const;
    Files GetBundleFileDownloadProgress() const;
    Files GetBundleFileDownloadProgressByState(const std::set<ProgressState>& states) const;

    /// At the last refresh.
    int TotalBundleFiles() const;
    int CompletedBundleFiles() const;
    int64_t TotalBundleFileSize() const;
    int64_t CompletedBundleFileSize() const;

    float Progress() override;
    int64_t GetDiskSpaceRequired() const override;
    /// Refreshes when the last refresh is a second old.
    void UpdateProgress() override;
    /// Refreshes now, unless this thread is refreshing it already, or another holds it for ten seconds.
    void ForceUpdateProgress();
    void StartTrackStateChange() override;

protected:
    void TriggerOnStateChanged(ProgressState lastState) override;
    /// Every unfinished file starts again and is forgotten by the history.
    void ResetProgress() override;

private:
    struct Totals {
        int Files = 0;
        int CompletedFiles = 0;
        int64_t Size = 0;
        int64_t DownloadedSize = 0;
        /// The sum of each file's size times its fraction.
        int64_t WeightedSize = 0;

        void Count(BundleFileDownloadProgress& file);
    };

    Ptr<BundleFileDownloadProgress> Lookup(const std::string& name, const BundleFileInfo* info,
                                           const Ptr<BundleHistoryInfo>& history);
    static Routine Track(Ptr<BundleDownloadProgress> self);

    const Ptr<BundleFileDownloadProgressManager> _registry;
    const bool _allowsEmpty;
    /// The member list.
    mutable std::mutex _filesMutex;
    std::vector<std::string> _names;
    Files _files;
    Totals _totals;
    Stopwatch _sinceUpdate = Stopwatch::StartNew();
    std::atomic<bool> _isAddingComplete = false;
    /// Serialises refreshes.
    std::recursive_timed_mutex _updateLock;
    std::atomic<bool> _isUpdating = false;
    std::thread::id _updatingThread;
    std::atomic<bool> _isTracked = false;
};

}
