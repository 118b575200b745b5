#include "app/boot/StartViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/LaunchProgress.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "device/Device.h"
#include "engine/RealTimeHold.h"
#include "net/NetworkStatus.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Numbers.h"
#include "runtime/io/FolderCheck.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <cstring>

using Korrin::Services::QoxaBundleUpdateService;

namespace {

/// The first of the folders that cannot be written to: the folder itself, or the nearest one above it that exists when
/// it is still to be made.
/// The first folder that cannot be made or written, by trying, and why; the super-user's rights, which a check of the
/// mode would take for writable everywhere, do not make a folder of /proc one.
std::optional<std::pair<std::string, std::string>> FirstUnwritableFolder(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (const auto error = folder.empty() ? std::nullopt : FolderError(folder))
            return std::pair{folder, std::string(std::strerror(*error))};
    return std::nullopt;
}

}
using Milestones::Reached;
using Vessa::Net::NetworkStatus;
using Vessa::WebService::BundleErrorType;
using Vessa::WebService::IStateAndProgress;

namespace {

/// Each phase has a thousand of the codes: 1 in it is the connection, 2 the disk and 3 anything else.
Ptr<BaseViewModel::Alert> AlertAbout(const IStateAndProgress& progress, int phaseCode)
{
    switch (progress.ErrorType()) {
    case BundleErrorType::NotEnoughDiskSpace:
        return AlertFactory::CreateNotEnoughDiskSpaceAlert(std::to_string(phaseCode + 2),
                                                           static_cast<double>(progress.GetDiskSpaceRequired()));
    case BundleErrorType::Unknown: return AlertFactory::CreateUnknownFailedAlert(std::to_string(phaseCode + 3));
    default: return AlertFactory::CreateConnectionFailedAlert(std::to_string(phaseCode + 1));
    }
}

}

bool StartViewModel::ElsewhereThanMain(std::function<void()> again)
{
    if (MainThread::IsCurrent())
        return false;
    Vessa::Net::HandToMainThread(Weak(this, std::move(again)));
    return true;
}

void StartViewModel::OnSetupStart()
{
    if (ElsewhereThanMain([this] { OnSetupStart(); }))
        return;
    Reached("loading_setup_start");
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("LoadingStart");
    ShowProgress(SetupPhase, 0);
    SetBundleState("Setup");
}

void StartViewModel::OnSetupUpdateProcess(float process)
{
    if (ElsewhereThanMain([=, this] { OnSetupUpdateProcess(process); }))
        return;
    ShowProgress(SetupPhase, process);
}

void StartViewModel::OnSetupComplete()
{
    if (ElsewhereThanMain([this] { OnSetupComplete(); }))
        return;
    Reached("loading_setup_complete");
    Vessa::Net::HandToMainThread(CheckForUpdateOnceProbed());
}

/// A set-up with nothing to unpack can end before the connection probe has its answer.
Routine StartViewModel::CheckForUpdateOnceProbed()
{
    constexpr TimeSpan LongestWait = TimeSpan(TimeSpan::TicksPerSecond / 2);
    const RealTimeHold hold;
    const auto waited = Stopwatch::StartNew();
    while (Device::Reachability() != NetworkReachability::NotReachable && !NetworkStatus::HaveNetwork() &&
           waited.Elapsed() < LongestWait)
        co_yield EndOfFrame{};
    Attempt("4003", [&] { _bus->TryCheckForUpdate(); });
}

/// Unpacking needs no connection, so a failure is never put down to a missing one; and one that left no message is told
/// all the same, or the boot would wait for ever.
StartViewModel::SetupFailure
StartViewModel::SetupFailureOf(const Vessa::WebService::ParallelBundleUpdateService& updater, int64_t available)
{
    const int64_t required =
        std::max<int64_t>(updater.InitialBundleRequiredSpace, updater.NewSetupProgress->GetDiskSpaceRequired());
    // As the bundle service compares: a disk that filled up while unpacking has nothing left for any need.
    if (updater.ExtractInitialBundlesNotEnoughSpace || available <= required ||
        updater.NewSetupProgress->ErrorType() == BundleErrorType::NotEnoughDiskSpace)
        return {{AlertFactory::CreateNotEnoughDiskSpaceAlert("3002", static_cast<double>(required))}};
    if (const auto folder =
            FirstUnwritableFolder({updater.Folders.Content, updater.Folders.Temporary, Device::PersistentDataFolder()}))
        return {{AlertFactory::CreateFolderNotWritableAlert("3003", folder->first, folder->second)}};
    const auto unexpected = AlertFactory::CreateUnknownFailedAlert("3003");
    // With room on the disk the newer updater's failure is the unpacking's own, which support tells apart by its
    // letter; the general alert follows it.
    if (updater.UseNewBundleUpdateService && available > 0)
        return {{AlertFactory::CreateUnknownFailedAlert("3003A"), unexpected}, true};
    return {{unexpected}, true};
}

void StartViewModel::OnSetupFailure()
{
    if (ElsewhereThanMain([this] { OnSetupFailure(); }))
        return;
    const auto updater = _bus->ParallelBundleUpdateService;
    const int64_t available = Device::FreeDiskSpace(Device::PersistentDataFolder());
    const SetupFailure failure = SetupFailureOf(*updater, available);
    if (failure.IsUnexpected && !updater->UseNewBundleUpdateService)
        StatisticsService()->LogEvent("setup_3003", {{"error_msg", updater->ExtractInitialBundleExceptionMessage}});
    else if (failure.IsUnexpected)
        StatisticsService()->LogEvent("setup_3003", {{"error_msg", updater->ExtractInitialBundleExceptionMessage},
                                                     {"last_status", updater->ExtractInitialBundleErrorMsg},
                                                     {"available space", available}});
    ShowFatalAlert(failure.Alerts.front(), failure.Alerts.size() > 1 ? failure.Alerts[1] : nullptr);
}

void StartViewModel::OnCheckForUpdateStart()
{
    if (ElsewhereThanMain([this] { OnCheckForUpdateStart(); }))
        return;
    // The bar moves on once the phase reports its share.
    SetBundleState("Connecting");
    Reached("loading_check_for_update_Start");
    Milestones::Loading("Check For Update Start");
}

void StartViewModel::OnCheckForUpdateProcess(float process)
{
    if (ElsewhereThanMain([=, this] { OnCheckForUpdateProcess(process); }))
        return;
    ShowProgress(CheckPhase, process);
}

void StartViewModel::OnCheckForUpdateComplete()
{
    if (ElsewhereThanMain([this] { OnCheckForUpdateComplete(); }))
        return;
    _isCheckComplete = true;
    Reached("loading_check_for_update_complete");
    Milestones::Loading("Check For Update Complete");
}

void StartViewModel::OnCheckForUpdateFailure()
{
    if (ElsewhereThanMain([this] { OnCheckForUpdateFailure(); }))
        return;
    Log::Info("Check for update failure!!");
    // With whole content the check is marked complete first, and the boot goes on.
    if (_isCheckComplete)
        return;
    Log::Error("SVM:Check update failure enqueue running");
    const auto updater = _bus->ParallelBundleUpdateService;
    const auto check = updater->NewCheckForUpdateProgress;
    if (check->ErrorType() != BundleErrorType::Unknown)
        ShowAlert(AlertAbout(*check, 4000), Weak(_bus.get(), &QoxaBundleUpdateService::CheckForUpdateRetry));
    else if (updater->InitialBundleDownloadProgress->ErrorType() == BundleErrorType::Unknown)
        ShowFatalAlert(AlertAbout(*check, 4000));
    else {
        // The alert says that the check is being tried again, and it is, without waiting for the tap.
        ShowAlert(AlertFactory::CreateRetryAlert("4004"));
        Attempt("4003", [this] { _bus->TryCheckForUpdate(); });
    }
}

void StartViewModel::OnInitialDownloadStart()
{
    if (ElsewhereThanMain([this] { OnInitialDownloadStart(); }))
        return;
    SetBundleState("Downloading");
    Reached("loading_initial_download_start");
    Milestones::Loading("Initial Download Start");
}

void StartViewModel::OnInitialDownloadProcess(float process)
{
    if (ElsewhereThanMain([=, this] { OnInitialDownloadProcess(process); }))
        return;
    if (!std::exchange(_needDownload, true)) {
        _statLogger->DownloadingBundleTime.Start();
        StatisticsService()->LogBundleDownloadStart();
    }
    ShowProgress(DownloadPhase, process);
}

void StartViewModel::OnInitialDownloadComplete()
{
    if (ElsewhereThanMain([this] { OnInitialDownloadComplete(); }))
        return;
    Reached("loading_initial_download_complete");
    if (!_needDownload)
        return;
    _statLogger->DownloadingBundleTime.Stop();
    const int seconds = Truncate(_statLogger->DownloadingBundleTime.Elapsed().TotalSeconds());
    StatisticsService()->LogBundleDownloadFinished(seconds);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent("Loading", "Initial Download Complete", seconds);
}

void StartViewModel::OnInitialDownloadFailure()
{
    if (ElsewhereThanMain([this] { OnInitialDownloadFailure(); }))
        return;
    const auto download = _bus->ParallelBundleUpdateService->InitialDownloadDownloadProgress;
    const auto update = _bus->ParallelBundleUpdateService->UpdatedBundleDownloadProgress;
    Log::Info("Initial Download error:{}:{}", download->ErrorType(), download->Progress());
    Log::Info("update Download error:{}:{}", update->ErrorType(), update->Progress());
    ShowAlert(AlertAbout(*download, 5000), Weak(_bus.get(), &QoxaBundleUpdateService::InitialDownloadRetry));
}

void StartViewModel::OnNotEnoughContentToProceedAndNoInternetConnection()
{
    if (ElsewhereThanMain([this] { OnNotEnoughContentToProceedAndNoInternetConnection(); }))
        return;
    Log::Info("Not enough content to proceed and no internet connection");
    ShowAlert(AlertFactory::CreateConnectionFailedAlert("2001"),
              Weak(_bus.get(), &QoxaBundleUpdateService::NotEnoughContentToProceedAndNoInternetConnection));
}
