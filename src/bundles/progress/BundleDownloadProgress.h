#pragma once

#include "bundles/progress/DownloadProgress.h"
#include "runtime/Routine.h"
#include "runtime/time/Stopwatch.h"

namespace Vessa::WebService {

class BundleFileDownloadProgress;

/// The progress of a set of bundle files, weighted by their sizes. It looks at them at most once a second, unless it
/// is forced to.
class BundleDownloadProgress : public DownloadProgress {
public:
    using Files = std::vector<Ptr<BundleFileDownloadProgress>>;

    static constexpr int UpdateTimeoutInMilliseconds = 1000;

    explicit BundleDownloadProgress(bool allowEmptyBundleFiles) : _allowsEmpty(allowEmptyBundleFiles) {}

    /// A file counts once.
    void Add(const Ptr<BundleFileDownloadProgress>& file);
    void BundleFilesAddingComplete();
    /// Empties the set.
    void Reset();
    const Files& GetBundleFileDownloadProgress() const { return _files; }

    int TotalBundleFiles() const { return _totals.Files; }
    int CompletedBundleFiles() const { return _totals.CompletedFiles; }
    int64_t TotalBundleFileSize() const { return _totals.Size; }
    int64_t CompletedBundleFileSize() const { return _totals.DownloadedSize; }

    float Progress() override;
    int64_t GetDiskSpaceRequired() const override;
    void UpdateProgress() override;
    void ForceUpdateProgress();
    void StartTrackStateChange() override;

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

    ProgressState Judge();
    Routine Track();

    const bool _allowsEmpty;
    Files _files;
    Totals _totals;
    Stopwatch _sinceUpdate = Stopwatch::StartNew();
    bool _isAddingComplete = false;
    bool _isUpdating = false;
    bool _isTracked = false;
};

}
