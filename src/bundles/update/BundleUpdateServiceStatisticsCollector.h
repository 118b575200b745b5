#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "bundles/update/BundleUpdateServiceDebugLogger.h"
#include "runtime/Signal.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/IEventLoggable.h"

#include <map>
#include <mutex>

namespace Vessa::WebService {

class ParallelBundleUpdateService;

/// Turns the bundle service's work into statistics events: one for each change of a tag set's download, one for each
/// bundle file downloaded, each with the facts of the device and its network. It sends nothing itself: it hands the
/// events to whoever listens to `LogEvent`, and only while there is a connection.
class BundleUpdateServiceStatisticsCollector : public Object {
public:
    enum class LaunchStage { Idle, Init, Setup, CheckForUpdate, InitialBundle, ContentUpdate, EnterGame };
    enum class ProgressState { Idle, Queued, Start, Progress, Complete, Error };

    static constexpr auto EventNameFormat = "PBUS:{0}";

    /// A file downloaded: its address, length, seconds and speed, by which downloader.
    struct FileDownload {
        std::string Url;
        int64_t Size = 0;
        float Duration = 0;
        float BytesPerSecond = 0;
        /// "www" for the engine's web request, "hr" for the own client.
        std::string Downloader = "hr";
    };

    void SetService(WeakPtr<ParallelBundleUpdateService> service);

    const BundleUpdateServiceDebugLogger Debug{"BundleUpdateServiceStatisticsCollector"};

    /// With the event's name, as "PBUS:Bundle", and its parameters. Any thread.
    Signal<const std::string&, const Diagnostics::EventParameters&> LogEvent;

    /// These queue their event to the main thread.
    void LogBundleDownloadProgress(const std::string& bundleTag, ProgressState progressState, float progress,
                                   BundleErrorType errorType, const std::string& errorMessage);
    void LogBundleFileDownloadStats(const FileDownload& download, int attempt);
    /// The launch's stages produce no event.
    void LogLaunchingStage(LaunchStage, ProgressState, float, BundleErrorType, const std::string&) {}

    void LogBundleDownloadProgressImpl(const std::string& bundleTag, ProgressState progressState, float progress,
                                       BundleErrorType errorType, const std::string& errorMessage);
    void LogBundleFileDownloadStatsImpl(const FileDownload& download, int attempt);
    /// The launch's event, which nothing sends.
    void LogLaunchingStageImpl(LaunchStage launchStage, ProgressState progressState, float progress,
                               BundleErrorType errorType, const std::string& errorMessage);
    void InternalLogEvent(const std::string& eventName, Diagnostics::EventParameters parameters);
    /// A stopwatch from a start to the completion or error that ends it.
    double GetDuration(ProgressState progressState, const std::string& stopwatchName, bool noAutoReset);

private:
    Ptr<ParallelBundleUpdateService> Service() const;
    std::string DownloadType() const;

    mutable std::mutex _mutex;
    WeakPtr<ParallelBundleUpdateService> _service;
    bool _noWarning = false;
    std::map<std::string, Stopwatch> _stopwatches;
};

DESCRIBE_ENUM(BundleUpdateServiceStatisticsCollector::LaunchStage, Idle, Init, Setup, CheckForUpdate, InitialBundle,
              ContentUpdate, EnterGame)
DESCRIBE_ENUM(BundleUpdateServiceStatisticsCollector::ProgressState, Idle, Queued, Start, Progress, Complete, Error)

}
