#pragma once

#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/LaunchProgress.h"
#include "bundles/update/BundleUpdateService.h"

#include <mutex>

namespace Vessa::WebService {

class BundleDownloadRequest;
class BundleDownloadRequestManager;
class BundleDownloadStream;
class BundleFileDownloadProgressManager;
class BundleFileExtractionManager;
class BundleFileQueue;
class BundleUpdateServiceStatisticsCollector;

/// The service that the game runs. It takes one handler through the launch: set-up, check for update, initial
/// download, entering the game. With the newer updater that is all; in queue mode it also feeds two download streams
/// from a queue of bundle files. Main thread only.
class ParallelBundleUpdateService : public BundleUpdateService {
public:
    using Handler = IParallelBundleUpdateServiceLaunchingHandler;

    /// Call at quit.
    static void Reset() { BundleUpdateService::Reset(typeid(ParallelBundleUpdateService)); }
    static void ClearHistory() { BundleUpdateService::ClearHistory(typeid(ParallelBundleUpdateService)); }
    /// Stops the streams and lets go of the queue and the hooks.
    void Dispose() override;

    ParallelBundleUpdateService();

    const Ptr<BundleUpdateServiceStatisticsCollector> StatisticsCollector;
    /// The one progress object of each bundle file.
    const Ptr<BundleFileDownloadProgressManager> FileProgresses;
    /// One request for each set of tags.
    const Ptr<BundleDownloadRequestManager> RequestManager;
    const Ptr<BundleUpdateServiceSetupProgress> NewSetupProgress;
    const Ptr<BundleUpdateServiceCheckForUpdateProgress> NewCheckForUpdateProgress;
    /// The initial files, the files that have changed, and both together.
    const Ptr<BundleDownloadProgress> InitialBundleDownloadProgress;
    const Ptr<BundleDownloadProgress> UpdatedBundleDownloadProgress;
    const Ptr<BundleDownloadProgress> InitialDownloadDownloadProgress;

    // The launch
    /// The handler is not kept alive. It may be empty.
    void SetLaunchingHandler(const Ptr<Handler>& handler);
    /// The handler while it lives; any thread may ask.
    Ptr<Handler> LaunchingHandler() const;
    /// Checks with the server, or, without a connection, enters the game if the content on the device is whole.
    void TryCheckForUpdate();
    /// False without a connection.
    bool RetryCheckForUpdate();
    void CheckForUpdate() override;
    void AsyncCheckForUpdate();
    void AsyncCheckInitialBundle();

    // Queue mode
    const Ptr<BundleFileQueue> Queue;
    const Ptr<BundleFileExtractionManager> ExtractionManager;
    const Ptr<BundleDownloadStream> PrimaryDownloadStream;
    const Ptr<BundleDownloadStream> SecondaryDownloadStream;

    // Bundle types; a file is handed to a stream only when one of its types is activated.
    void ActivateBundleTypes(const std::vector<std::string>& bundleTypes);
    bool IsBundleTypeActivated(const std::string& bundleType) const;
    std::vector<std::string> ActivatedBundleTypes() const;
    void ActivateInitialBundles() { ActivateBundleTypes({"initial", "outdated"}); }
    void ActivateLevelBundles() { ActivateBundleTypes({"level"}); }
    void ActivateCommonBundles() { ActivateBundleTypes({"common"}); }
    void ActivateSpecialBundles() { ActivateBundleTypes({"special"}); }
    void ActivateAllBundles() { ActivateBundleTypes({"initial", "level", "common", "special"}); }

    void ActivateInitialDownload();
    void ActivateBackgroundDownload();
    bool IsBackgroundDownloading() const { return _isBackgroundDownloading; }
    /// Starts the streams, or puts the failed files back in the queue.
    void ActivateDownloadStreams();
    void DeactivateDownloadStreams();
    bool IsStarted() const { return _isStarted; }
    /// False without a connection.
    bool ResumeDownload();
    void EnableAutoResumeOnError();
    void DisableAutoResumeOnError() { _isAutoResumeOnError = false; }

    /// The one request for that set of tags.
    Ptr<BundleDownloadRequest> RequestBundle(const Tags& tags);
    std::vector<Ptr<BundleDownloadRequest>> FindRequestsByBundleTags(const Tags& tags) const;
    void DownloadBundle(const Tags& tags) override { DownloadBundleWithOrder(0, tags); }
    void DownloadBundleWithOrder(int order, const Tags& tags);
    Ptr<BundleDownloadProgress> GetBundleDownloadProgress(const Tags& tags);
    /// The files of the package list that carry that type.
    Files GetAllBundleFilesByType(const std::string& type);
    /// Of the files that are on their way now.
    Ptr<BundleDownloadProgress> GetBundleDownloadProgressSnapshot();

    void ResetStatus() override;
    void Shutdown() override;

    // One file at a time, for a caller that waits; the streams do not use them.
    /// Downloaded archives go to the extraction manager.
    std::atomic<bool> UseExtractionManager = true;
    /// Downloads the file of the general package list into its temporary path. False when no download was needed and
    /// no whole file is there; throws ParallelBundleUpdateServiceException when the file is missing afterwards or not
    /// of its listed size, in which case the file is deleted.
    bool DownloadBundleFileInfo_Task(const Ptr<BundleFileInfo>& file);
    /// Hands the downloaded file to the extraction manager; false when it does not take files.
    bool ExtractBundleFileInfo_Task(const Ptr<BundleFileInfo>& file);

private:
    void OnConstructed() override;
    void OnSetupStart() override;
    void OnSetupFailure() override;
    void OnSetupComplete() override;
    void OnCheckForUpdateStart() override;
    void OnCheckForUpdateFailure() override;
    void OnCheckForUpdateComplete() override;
    void SetSetupProgress(BundleUpdateProgress report) override;
    void SetCheckForUpdateProgress(BundleUpdateProgress report) override;
    /// More than the set-up's progress asks for.
    bool HasRoomForInitialBundles(int64_t initialSize, int64_t available, int64_t& required) const override
    {
        required = NewUpdaterSetupSpace(initialSize);
        return available > required;
    }
    /// Half as much again as the newer updater's initial bundles.
    static int64_t NewUpdaterSetupSpace(int64_t initialSize)
    {
        return static_cast<int64_t>(static_cast<double>(initialSize) * 1.5);
    }

    void Post(void (Handler::*hook)(), const std::string& logLine = {});
    static void OnMainChannel(std::function<void()> work);
    static bool IsConnectedAfterFreshTest();
    void TryCheckForUpdateImpl();
    void FailCheckForUpdate();
    void Listen();
    void OnCheckForUpdateProgressComplete();
    void OnCheckForUpdateProgressError();
    bool IsContentWhole();
    void EnterGame();
    /// The check-retry hook: the check is tried again once the connection is back.
    void AttachConnectionDroppedEventForCheckForUpdate();
    void DetachConnectionDroppedEventForCheckForUpdate();
    void TryCheckForUpdateWhenInternetIsUpAgain();
    /// The resume hook.
    void AutoResumeDownload();
    void OnInitialDownloadProgressStart();
    void OnInitialDownloadProgressError();
    void OnInitialDownloadProgressComplete();
    void ResumeWhenConnected();
    void SearchBundleFilesForInitialDownload();
    void SearchOutdatedFiles(const Tags& markedBefore);
    void EnterOnceInitialContentIsThere();
    bool IsQueuedContentWhole();
    void ListenForResume();
    void OnDownloadingEachBundle(const BundleFileInfo& bundleInfo, int64_t totalSize, int64_t currentSize) override;
    void OnExtractingBundle(const std::string& fileName, int totalCount, int64_t totalSize, int currentCount,
                            int64_t currentSize) override;
    void OnMovingBundle(const std::string& fileName, int totalMoved, int totalFiles) override;
    void OnExtractInitialBundleFileStart(const BundleFileInfo& file) override;
    void OnExtractInitialBundleFileComplete(const BundleFileInfo& file) override;

    /// Pool workers post the handler's hooks while the main thread may replace it.
    mutable std::mutex _handlerMutex;
    WeakPtr<Handler> _handler;
    Subscription _connectionTestedHook;
    /// Attached from the workers whose failures end a check, detached from the main thread.
    std::mutex _checkRetryMutex;
    Subscription _checkRetryHook;
    Subscription _resumeHook;
    std::vector<Subscription> _listeners;
    std::atomic<bool> _isAutoResumeOnError = true;
    std::atomic<bool> _isBackgroundDownloading = false;
    std::atomic<bool> _isStarted = false;
    /// Queue mode: the launch waits for the initial download, whose progress the handler then hears.
    std::atomic<bool> _isInitialDownloadActive = false;
};

}
