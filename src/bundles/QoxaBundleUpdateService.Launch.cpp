#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "controller/GameController.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/StatisticsCollector.h"

namespace Korrin::Services {

using Vessa::WebService::IStateAndProgress;
using Vessa::WebService::ProgressState;

QoxaBundleUpdateService::QoxaBundleUpdateService() : _state(std::make_unique<State>()) {}

QoxaBundleUpdateService::~QoxaBundleUpdateService() = default;

void QoxaBundleUpdateService::Init()
{
    Vessa::WebService::CheckForUpdateSettings settings;
    settings.ImageQuality = 2;
    settings.Platform = Vessa::BuildPlatform::GetCurrentPlatform();
    settings.TextureQuality = NowTextureQuality;
    // The game controller's code is the mode's number: 0 the stable version, 1 the latest, any other one of its own.
    using Vessa::WebService::VersionHashMode;
    const auto game = GameController::Instance();
    const int code = game ? game->BundleVersionHashCode : 0;
    settings.SetVersionHashMode(code == 0   ? VersionHashMode::stable
                                : code == 1 ? VersionHashMode::latest
                                            : VersionHashMode::custom);
    settings.IgnoreMinorVersion = true;
    settings.RequestMethod = Vessa::WebService::RequestMethods::AppCode;
    _state->Library = Vessa::WebService::IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(
        Self(this), "qoxa", settings, "default", false);
    // The older updater's first stream takes what a launch needs before anything else.
    if (!_state->Library->UseNewBundleUpdateService) {
        using Types = Vessa::WebService::BundleFileQueue::BundleTypes;
        _state->Library->PrimaryDownloadStream->SetAcceptedBundleTypes(
            {Types::Initial, Types::Outdated, Types::Common, Types::Level});
    }
    _state->StatisticsHook = _state->Library->StatisticsCollector->LogEvent.Subscribe(
        Weak(this, [this](const std::string& eventName, const Vessa::Diagnostics::EventParameters& parameters) {
            // Sent as persistent: one that finds no network is dropped, not kept for later.
            if (const auto statistics = _state->Statistics.lock())
                statistics->LogEvent(eventName, parameters, true);
        }));
}

void QoxaBundleUpdateService::SetLogEvent(const Ptr<Vessa::Diagnostics::StatisticsCollector>& statService)
{
    _state->Statistics = statService;
}

void QoxaBundleUpdateService::SetupBundleUpdateService(const Ptr<IQoxaBundleUpdateServiceCallback>& callback)
{
    _state->Callback = callback;
    if (_state->Library)
        _state->Library->SetupAsync();
}

void QoxaBundleUpdateService::RemoveCB()
{
    _state->Callback = nullptr;
}

void QoxaBundleUpdateService::TryCheckForUpdate()
{
    if (_state->Library)
        _state->Library->TryCheckForUpdate();
}

void QoxaBundleUpdateService::AsyncCheckForUpdate()
{
    if (_state->Library)
        _state->Library->AsyncCheckForUpdate();
}

void QoxaBundleUpdateService::AsyncCheckInitialBundle()
{
    if (_state->Library)
        _state->Library->AsyncCheckInitialBundle();
}

/// The stage's relay goes on through the failure, and reports the retry.
void QoxaBundleUpdateService::CheckForUpdateRetry()
{
    if (!_state->Library || !_state->Library->RetryCheckForUpdate())
        OnCheckForUpdateFailure();
}

/// The retry of a launch whose outdated initial bundles could not all be fetched asks for the missing ones again.
void QoxaBundleUpdateService::InitialDownloadRetry()
{
    if (!Vessa::Net::HttpRequest::IsInternetConnectionAvailable())
        return MainThreadPost::Later(Weak(this, &QoxaBundleUpdateService::OnInitialDownloadFailure));
    if (!_state->InitialNames.empty())
        return DownloadOutdatedInitialBundles();
    if (!_state->Library || !_state->Library->ResumeDownload())
        OnInitialDownloadFailure();
}

void QoxaBundleUpdateService::NotEnoughContentToProceedAndNoInternetConnection()
{
    if (!_state->Library || !_state->Library->RetryCheckForUpdate())
        return MainThreadPost::Later(
            Weak(this, &QoxaBundleUpdateService::OnNotEnoughContentToProceedAndNoInternetConnection));
    RelayInitialDownload();
}

/// The older updater's initial download, reported to the boot screen twice a second.
void QoxaBundleUpdateService::RelayInitialDownload()
{
    if (_state->Library)
        Vessa::Net::HandToMainThread(
            Relay(_state->Library->InitialDownloadDownloadProgress, &Callback::OnInitialDownloadProcess, 0.5f, false));
}

bool QoxaBundleUpdateService::UseNewBundleUpdateService() const
{
    return _state->Library && _state->Library->UseNewBundleUpdateService;
}

void QoxaBundleUpdateService::ShutDownThreadPool()
{
    using namespace std::chrono_literals;
    try {
        CancelAllDownload();
        STP().CancelAll();
        QoxaBundleSTP().CancelAll();
        STP().Shutdown(1000ms);
        QoxaBundleSTP().Shutdown(1000ms);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

ThreadPool& QoxaBundleUpdateService::QoxaBundleSTP()
{
    std::call_once(_state->BundlePoolMade, [this] {
        _state->BundlePool =
            std::make_unique<ThreadPool>(ThreadPoolSettings{.Name = "QoxaBundleSTP",
                                                            .MinThreads = 1,
                                                            .MaxThreads = 4,
                                                            .IdleTimeout = std::chrono::milliseconds(10'000),
                                                            .Priority = ThreadPriority::AboveNormal,
                                                            .OnError = &QoxaBundleUpdateService::LogPoolException});
    });
    return *_state->BundlePool;
}

ThreadPool& QoxaBundleUpdateService::STP()
{
    std::call_once(_state->LowPoolMade, [this] {
        _state->LowPool =
            std::make_unique<ThreadPool>(ThreadPoolSettings{.Name = "STP",
                                                            .MinThreads = 1,
                                                            .MaxThreads = 4,
                                                            .IdleTimeout = std::chrono::milliseconds(10'000),
                                                            .Priority = ThreadPriority::Lowest,
                                                            .OnError = &QoxaBundleUpdateService::LogPoolException});
    });
    return *_state->LowPool;
}

void QoxaBundleUpdateService::LogPoolException(const std::exception_ptr& error)
{
    Log::Error("QOXABUS Exception");
    Log::Exception(error);
}

void QoxaBundleUpdateService::OnBundlePool(Action work)
{
    const auto item = QoxaBundleSTP().Queue(std::move(work), WorkItemPriority::AboveNormal);
    const std::lock_guard lock(_state->TasksLock);
    _state->QoxaBundleSTPTasks.push_back(item);
}

void QoxaBundleUpdateService::CleanupTaskWork()
{
    const std::lock_guard lock(_state->TasksLock);
    std::erase_if(_state->QoxaBundleSTPTasks,
                  [](const Ptr<WorkItem>& item) { return item->IsCompleted() || item->IsCanceled(); });
}

void QoxaBundleUpdateService::CancelAllDownload()
{
    std::vector<Ptr<WorkItem>> tasks;
    {
        const std::lock_guard lock(_state->TasksLock);
        tasks = std::exchange(_state->QoxaBundleSTPTasks, {});
    }
    for (const auto& item : tasks)
        item->Cancel();
}

size_t QoxaBundleUpdateService::QoxaBundleSTPTasks() const
{
    const std::lock_guard lock(_state->TasksLock);
    return _state->QoxaBundleSTPTasks.size();
}

void QoxaBundleUpdateService::Tell(void (Callback::*news)())
{
    if (const auto callback = _state->Callback.lock())
        (callback.get()->*news)();
}

void QoxaBundleUpdateService::Tell(void (Callback::*news)(float), float process)
{
    if (const auto callback = _state->Callback.lock())
        (callback.get()->*news)(process);
}

/// Reports a stage's share to the callback until the stage completes, or fails when a failure ends it, and while there
/// is a callback to tell.
Routine QoxaBundleUpdateService::Relay(Ptr<IStateAndProgress> progress, void (Callback::*news)(float), float interval,
                                       bool endsAtError)
{
    co_yield EndOfFrame{};
    while (progress->State() != ProgressState::Complete &&
           !(endsAtError && progress->State() == ProgressState::Error) && _state->Callback.lock()) {
        Tell(news, progress->Progress());
        co_yield ContinueAfterSeconds{interval};
    }
}

void QoxaBundleUpdateService::OnSetupStart()
{
    Tell(&Callback::OnSetupStart);
    if (_state->Library)
        Vessa::Net::HandToMainThread(
            Relay(_state->Library->NewSetupProgress, &Callback::OnSetupUpdateProcess, 0.1f, true));
}

void QoxaBundleUpdateService::OnSetupFailure()
{
    Tell(&Callback::OnSetupFailure);
}

void QoxaBundleUpdateService::OnSetupComplete()
{
    Tell(&Callback::OnSetupComplete);
}

void QoxaBundleUpdateService::OnCheckForUpdateStart()
{
    Tell(&Callback::OnCheckForUpdateStart);
    if (_state->Library)
        Vessa::Net::HandToMainThread(
            Relay(_state->Library->NewCheckForUpdateProgress, &Callback::OnCheckForUpdateProcess, 0.1f, false));
}

void QoxaBundleUpdateService::OnCheckForUpdateFailure()
{
    Tell(&Callback::OnCheckForUpdateFailure);
    Log::Warning("OnCheckForUpdateFailure");
}

/// With the newer updater the service decides: the game is entered once every initial bundle is current.
void QoxaBundleUpdateService::OnCheckForUpdateComplete()
{
    const auto library = _state->Library;
    if (!library || !library->UseNewBundleUpdateService || !library->nbus)
        return Tell(&Callback::OnCheckForUpdateComplete);
    // The boot screen is told that the check has completed, so that a failure told after it leaves the launch alone.
    Tell(&Callback::OnCheckForUpdateComplete);
    const auto& updater = *library->nbus;
    _state->IsOutdatedBundlesDownloaded = updater.IsOutdatedBundleDownloaded;
    _state->IsInitialBundleDownloaded = updater.IsInitialBundleDownloaded;
    if (updater.IsOutdatedBundleDownloaded && updater.IsInitialBundleDownloaded)
        return MainThreadPost::Later(Weak(this, &QoxaBundleUpdateService::OnEnterGame));
    const Names outdated = updater.OutdatedInitialBundleInfoNameList;
    if (outdated.empty())
        MainThreadPost::Later(Weak(this, &QoxaBundleUpdateService::OnEnterGame));
    // The connection went while the check ended: the player is told so, and the downloads below fail at once.
    if (!Vessa::Net::HttpRequest::IsInternetConnectionAvailable())
        MainThreadPost::Later(&QoxaBundleUpdateService::TellConnectionFailed);
    if (outdated.empty())
        return;
    _state->InitialNames = outdated;
    DownloadOutdatedInitialBundles();
}

/// Fetches the initial bundles that the check found outdated. After a final failure the boot screen offers to ask for
/// the missing names again.
void QoxaBundleUpdateService::DownloadOutdatedInitialBundles()
{
    const auto library = _state->Library;
    library->InitialDownloadDownloadProgress->SetState(ProgressState::Downloading);
    DownloadAll(_state->InitialNames,
                Weak(this,
                     [this, library](const Names& missing) {
                         // The boot screen's alert asks for the missing names again.
                         _state->InitialNames = missing;
                         library->InitialDownloadDownloadProgress->SetState(ProgressState::Error);
                         Tell(&Callback::OnInitialDownloadFailure);
                     }),
                Weak(this,
                     [this](float share) {
                         Tell(&Callback::OnInitialDownloadProcess, share);
                         Tell(&Callback::OnCheckForUpdateProcess, share);
                     }),
                Weak(this, [this, library] {
                    _state->InitialNames.clear();
                    library->InitialDownloadDownloadProgress->SetState(ProgressState::Complete);
                    OnEnterGame();
                }));
}

void QoxaBundleUpdateService::OnInitialDownloadStart()
{
    Tell(&Callback::OnInitialDownloadStart);
    RelayInitialDownload();
}

void QoxaBundleUpdateService::OnInitialDownloadFailure()
{
    Tell(&Callback::OnInitialDownloadFailure);
    Log::Warning("OnInitialDownloadFailure");
}

void QoxaBundleUpdateService::OnInitialDownloadComplete()
{
    Tell(&Callback::OnInitialDownloadComplete);
}

void QoxaBundleUpdateService::OnNotEnoughContentToProceedAndNoInternetConnection()
{
    Tell(&Callback::OnNotEnoughContentToProceedAndNoInternetConnection);
    Milestones::Breadcrumb("OnNotEnoughContentToProceedAndNoInternetConnection");
}

void QoxaBundleUpdateService::OnEnterGame()
{
    Tell(&Callback::OnEnterGame);
}

}
