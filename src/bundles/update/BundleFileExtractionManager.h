#pragma once

#include "bundles/update/BundleFileQueue.h"
#include "runtime/Signal.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace Vessa::WebService {

class BundleFileDownloadProgress;
class ParallelBundleUpdateService;
struct BundleFileInfo;

enum class BundleFileExtractionState { Idle, Queued, Extracting, Extracted, Moving, Moved, Complete, Error };

/// One downloaded archive on its way into the content folder. Its state and counters are read and written under its
/// own lock; the callback runs outside it, on the extracting worker.
class BundleFileExtractionTask : public Object {
public:
    using Callback = std::function<void(BundleFileExtractionTask&)>;

    BundleFileExtractionTask(Ptr<WebService::BundleFileInfo> info, Ptr<BundleFileDownloadProgress> progress,
                             Callback onProgress);

    const Ptr<WebService::BundleFileInfo> BundleFileInfo;
    const Ptr<WebService::BundleFileDownloadProgress> BundleFileDownloadProgress;
    const Callback OnProgress;

    BundleFileExtractionState State() const;
    void SetState(BundleFileExtractionState state);
    std::exception_ptr Exception() const;
    int TotalEntries() const;
    int TotalExtracted() const;
    int TotalMoved() const;

private:
    friend class BundleFileExtractionManager;

    mutable std::mutex _mutex;
    BundleFileExtractionState _state = BundleFileExtractionState::Idle;
    std::exception_ptr _exception;
    int _totalEntries = 0;
    int _totalExtracted = 0;
    int _totalMoved = 0;
};

/// The download order of two tasks, by their files' progress.
struct BundleFileExtractionTaskComparer {
    WeakPtr<ParallelBundleUpdateService> Service;
    bool operator()(const Ptr<BundleFileExtractionTask>& a, const Ptr<BundleFileExtractionTask>& b) const;
};

/// Unpacks the downloaded archives one at a time, straight into the content folder, in the order of their types and
/// then of the download order. An entry whose name leads out of the folder fails its archive.
class BundleFileExtractionManager : public Object {
public:
    using BundleTypes = BundleFileQueue::BundleTypes;

    /// Finished tasks since start, whether they succeeded or not.
    static inline std::atomic<int> TotalExtracted = 0;
    /// Archives are unpacked beside themselves and then moved into place, rather than straight into the content
    /// folder; that needs room for a second copy.
    static inline std::atomic<bool> IsTwoStep = false;

    BundleFileExtractionManager(std::vector<BundleTypes> acceptedBundleTypes, int maxExtractionWorker);
    void SetService(WeakPtr<ParallelBundleUpdateService> service);

    Signal<const std::string&> LogCallbackHandler;
    const std::vector<BundleTypes> AcceptedBundleTypes;
    const int MaxExtractionWorker;
    int ExtractionWorkerCount() const { return _workers; }

    /// A file is listed once.
    void EnqueueBundleFile(const Ptr<WebService::BundleFileInfo>& info, BundleFileExtractionTask::Callback onProgress);
    void TriggerExtractNextBundleFile();
    /// Of the tasks that are extracting or moving.
    std::vector<Ptr<BundleFileDownloadProgress>> ProcessingBundleProgress() const;
    std::vector<Ptr<BundleFileExtractionTask>> BundleFileExtractionTasks() const;
    /// Unpacks into "<archive>.tmp" beside the archive, without a task.
    void ExtractBundleFile(const WebService::BundleFileInfo& info);

private:
    Ptr<ParallelBundleUpdateService> Service() const;
    void CustomLog(const std::string& message) { LogCallbackHandler.Raise(message); }
    /// Milliseconds for which a target that cannot be deleted is tried again.
    static constexpr int LockedFileWait = 1000;
    static void RemoveStale(const std::string& target);
    void ExtractNext();
    void ExtractTwoStep(const Ptr<BundleFileExtractionTask>& task);
    /// Every entry into the folder, reported to the task when there is one; gives the number of entries.
    int ExtractAll(const std::string& archivePath, const std::string& folder, BundleFileExtractionTask* task);
    void Fail(const Ptr<BundleFileExtractionTask>& task, std::exception_ptr error);
    void Extract(const Ptr<BundleFileExtractionTask>& task);
    void ReportExtraction(BundleFileExtractionTask& task);
    void ReportMove(int moved, int total, BundleFileExtractionTask& task);
    void Finalise(const Ptr<BundleFileExtractionTask>& task);

    mutable std::mutex _serviceMutex;
    WeakPtr<ParallelBundleUpdateService> _service;
    /// The task list; held for a whole extraction, and re-entrant for it.
    mutable std::recursive_mutex _mutex;
    std::vector<Ptr<BundleFileExtractionTask>> _tasks;
    std::atomic<int> _workers = 0;
};

}
