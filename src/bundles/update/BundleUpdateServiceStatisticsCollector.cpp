/*
 * Reports of bundle and file downloads are copied on the calling thread and posted to the main
 * thread, where the matching Impl method turns them into a parameter map. InternalLogEvent then
 * adds the device, screen and network facts and raises LogEvent. One mutex guards the weak service
 * pointer, the stopwatches and the warn-once flag. It is not recursive, so Service(),
 * DownloadType() and GetDuration() must be called without holding it. A missing service is allowed
 * throughout and gives default values.
 */
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"

#include "bundles/MainThreadPost.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "device/Device.h"
#include "engine/Screen.h"
#include "net/HttpRequest.h"
#include "net/http/Response.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"

namespace Vessa::WebService {

void BundleUpdateServiceStatisticsCollector::SetService(WeakPtr<ParallelBundleUpdateService> service)
{
    const std::lock_guard lock(_mutex);
    _service = std::move(service);
}

Ptr<ParallelBundleUpdateService> BundleUpdateServiceStatisticsCollector::Service() const
{
    const std::lock_guard lock(_mutex);
    // Promoting the weak pointer under the lock gives the caller either null or a service that
    // stays alive for as long as the result is held.
    return _service.lock();
}

std::string BundleUpdateServiceStatisticsCollector::DownloadType() const
{
    const auto service = Service();
    // The condition groups as (service && downloading), so a missing service reads as "at_launch".
    return service && service->IsBackgroundDownloading() ? "in_background" : "at_launch";
}

void BundleUpdateServiceStatisticsCollector::LogBundleDownloadProgress(const std::string& bundleTag,
                                                                       ProgressState progressState, float progress,
                                                                       BundleErrorType errorType,
                                                                       const std::string& errorMessage)
{
    // The strings come in by reference and may be gone by the time the posted call runs, so the
    // lambda holds copies. The service's flags are read only in that call and show its state then,
    // not at the moment of the report.
    MainThreadPost::Later([self = Self(this), bundleTag, progressState, progress, errorType, errorMessage] {
        self->LogBundleDownloadProgressImpl(bundleTag, progressState, progress, errorType, errorMessage);
    });
}

void BundleUpdateServiceStatisticsCollector::LogBundleFileDownloadStats(const FileDownload& download, int attempt)
{
    MainThreadPost::Later(
        [self = Self(this), download, attempt] { self->LogBundleFileDownloadStatsImpl(download, attempt); });
}

void BundleUpdateServiceStatisticsCollector::LogBundleDownloadProgressImpl(const std::string& bundleTag,
                                                                           ProgressState progressState, float progress,
                                                                           BundleErrorType errorType,
                                                                           const std::string& errorMessage)
{
    const auto service = Service();
    Diagnostics::EventParameters parameters;
    parameters["is_first_launch"] = service && service->IsNewlyInstalled();
    parameters["is_app_updated"] = service && service->IsAppVersionChanged();
    parameters["tag"] = bundleTag;
    parameters["state"] = EnumName(progressState);
    parameters["progress"] = progress;
    parameters["error"] = errorMessage.empty() ? Value() : Value(errorMessage);
    parameters["error_type"] = EnumName(errorType);
    // Each tag has its own stopwatch: tag "level" uses the key "Bundle:level". Passing false drops
    // it on completion or error, so the next download of the same tag counts from zero.
    parameters["duration"] = GetDuration(progressState, fmt::format("Bundle:{}", bundleTag), false);
    parameters["download_type"] = DownloadType();
    // Sampled while the event is built and not looked up by tag, so with several downloads it need
    // not be this bundle's speed.
    parameters["last_bps"] = Http::Response::LastDownloadSpeed.load();
    InternalLogEvent("Bundle", std::move(parameters));
}

void BundleUpdateServiceStatisticsCollector::LogBundleFileDownloadStatsImpl(const FileDownload& download, int attempt)
{
    const auto service = Service();
    Diagnostics::EventParameters parameters;
    parameters["is_first_launch"] = service && service->IsNewlyInstalled();
    parameters["is_app_updated"] = service && service->IsAppVersionChanged();
    parameters["url"] = download.Url;
    parameters["size"] = download.Size;
    parameters["duration"] = download.Duration;
    parameters["bps"] = download.BytesPerSecond;
    // Listeners see only "www", "hr" or "?": any other name is folded into "?".
    parameters["downloader"] = download.Downloader == "www" || download.Downloader == "hr" ? download.Downloader : "?";
    parameters["download_type"] = DownloadType();
    parameters["attempt"] = attempt;
    InternalLogEvent("BundleFile", std::move(parameters));
}

void BundleUpdateServiceStatisticsCollector::LogLaunchingStageImpl(LaunchStage launchStage, ProgressState progressState,
                                                                   float progress, BundleErrorType errorType,
                                                                   const std::string& errorMessage)
{
    const auto service = Service();
    Diagnostics::EventParameters parameters;
    parameters["stage"] = EnumName(launchStage);
    parameters["state"] = EnumName(progressState);
    parameters["progress"] = progress;
    parameters["error"] = errorMessage.empty() ? Value() : Value(errorMessage);
    parameters["error_type"] = EnumName(errorType);
    parameters["duration"] = GetDuration(progressState, "Launch", true);
    parameters["is_first_launch"] = service && service->IsNewlyInstalled();
    parameters["is_app_updated"] = service && service->IsAppVersionChanged();
    InternalLogEvent("Launch", std::move(parameters));
}

void BundleUpdateServiceStatisticsCollector::InternalLogEvent(const std::string& eventName,
                                                              Diagnostics::EventParameters parameters)
{
    parameters["local_log_time"] = Clock::Now().ToString("yyyy-MM-dd HH:mm:ss zzz");
    parameters["system_memory"] = Device::MemoryMegabytes();
    parameters["screen_width"] = Screen::Width();
    parameters["screen_height"] = Screen::Height();
    parameters["screen_dpi"] = Screen::Density();
    parameters["device_model"] = Device::Model();
    // The file event has already named its downloader and keeps it. For other events the service's
    // setting decides, with "hr" when there is no service.
    if (!parameters.contains("downloader")) {
        const auto service = Service();
        parameters["downloader"] = service && service->AllowWWW ? "www" : "hr";
    }
    const auto reachability = Device::Reachability();
    parameters["network_type"] = reachability == NetworkReachability::LocalNetwork ? "wifi"
                                 : reachability == NetworkReachability::Carrier    ? "data"
                                                                                   : "unknown";
    if (LogEvent.IsEmpty()) {
        const std::lock_guard lock(_mutex);
        // The exchange returns the old flag, so the first event without a listener prints its
        // parameters and later ones return silently. The lock is still held while the text is
        // built and logged, so nothing in this block may call Service().
        if (std::exchange(_noWarning, true))
            return;
        std::string text = fmt::format("Event name : {0}\n", eventName);
        for (const auto& [name, value] : parameters)
            text += fmt::format("{0} : {1}\n", name, value.IsNone() ? "null" : value.ToString());
        Debug.LogWarning("LogEvent(string, Dictionary<string, object>) is not set\n{0}", text);
        return;
    }
    // An event that finds no connection is dropped, not kept for later. Its stopwatch was already
    // updated by GetDuration, so the durations of later events are unaffected.
    if (!Net::HttpRequest::IsInternetConnectionAvailable())
        return;
    // A std::exception thrown by a listener ends here as a warning and does not reach the caller.
    try {
        LogEvent.Raise(fmt::format(EventNameFormat, eventName), parameters);
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
}

// Returns the seconds shown before this state takes effect. With a start at 10 s, progress at 13 s
// gives 3 and completion at 18 s gives 8. A second Start leaves a running stopwatch alone and
// reports the time so far. With noAutoReset the stopwatch survives completion and error and runs
// on.
double BundleUpdateServiceStatisticsCollector::GetDuration(ProgressState progressState,
                                                           const std::string& stopwatchName, bool noAutoReset)
{
    // These states come before any work, so they return without creating a map entry.
    if (progressState == ProgressState::Idle || progressState == ProgressState::Queued)
        return 0;
    const std::lock_guard lock(_mutex);
    auto& stopwatch = _stopwatches[stopwatchName];
    // Must be read before the branches below, because erasing the entry destroys the stopwatch
    // that the reference points to.
    const double seconds = stopwatch.Elapsed().TotalSeconds();
    if (progressState == ProgressState::Start && !stopwatch.IsRunning())
        stopwatch.Start();
    else if ((progressState == ProgressState::Complete || progressState == ProgressState::Error) && !noAutoReset)
        _stopwatches.erase(stopwatchName);
    return seconds;
}

}
