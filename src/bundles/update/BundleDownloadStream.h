#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "bundles/update/BundleFileQueue.h"
#include "runtime/Signal.h"

#include <atomic>
#include <mutex>

namespace Vessa::WebService {

class BundleFileDownloadProgress;
class BundleFileExtractionTask;
class ParallelBundleUpdateService;
struct BundleFileInfo;

/// A worker of queue mode that takes the next queued file of the types it accepts, downloads it, checks its size and
/// hands it to the extraction manager (or moves a direct-mode file into place), then goes on with the next. When
/// nothing is queued it waits five seconds and asks for the streams to be activated again, which also puts the failed
/// files back in the queue. At most one pass of a stream is scheduled or running.
class IBundleDownloadStream : public Object {
public:
    using BundleTypes = BundleFileQueue::BundleTypes;

    void SetService(WeakPtr<ParallelBundleUpdateService> service);
    Ptr<WebService::ParallelBundleUpdateService> ParallelBundleUpdateService() const;

    bool IsActivated() const { return _isActivated; }
    bool IsDownloading() const { return _isDownloading; }
    ProgressState State() const { return _state; }
    std::vector<BundleTypes> AcceptedBundleTypes() const;
    void SetAcceptedBundleTypes(std::vector<BundleTypes> acceptedBundleTypes);

    void Activate();
    /// A pass that is downloading finishes its file.
    void Deactivate() { _isActivated = false; }
    void ProceedNextDownload();
    virtual Ptr<BundleFileInfo> GetNextBundleFile();
    virtual void DownloadNextFile() = 0;
    virtual void Dispose();

protected:
    mutable std::mutex _mutex;
    WeakPtr<WebService::ParallelBundleUpdateService> _service;
    std::vector<BundleTypes> _acceptedTypes;
    std::atomic<bool> _isActivated = false;
    std::atomic<bool> _isDownloading = false;
    std::atomic<ProgressState> _state = ProgressState::Idle;
};

class BundleDownloadStream : public IBundleDownloadStream {
public:
    explicit BundleDownloadStream(std::vector<BundleTypes> acceptedBundleTypes = {});

    Signal<const std::string&> LogCallbackHandler;
    /// Seconds that an idle stream waits before it asks to be activated again.
    static inline std::atomic<double> IdleSeconds = 5;

    Ptr<BundleFileInfo> CurrentBundleFile() const;
    void SetCurrentBundleFile(Ptr<BundleFileInfo> file);
    Ptr<BundleFileDownloadProgress> CurrentBundleFileDownloadProgress() const;

    void DownloadNextFile() override;
    void OnFileDownloadSuccess(const BundleFileInfo& bundleFile);
    /// The same for the current file, when there is one.
    void OnFileDownloadSuccess();
    void OnFileDownloadFailure(std::exception_ptr failure);
    void OnFileDownloadFailure(const BundleFileInfo& bundleFile, std::exception_ptr failure);
    void OnExtractionProgress(BundleFileExtractionTask& task);
    void OnFileDownloadComplete();

private:
    void CustomLog(const std::string& message) { LogCallbackHandler.Raise(message); }
    void StartDownloadEachFile();
    void DownloadEachFile(const Ptr<BundleFileInfo>& file);

    Ptr<BundleFileInfo> _current;
    Ptr<BundleFileDownloadProgress> _currentProgress;
    std::atomic<bool> _isPassPending = false;
};

}
