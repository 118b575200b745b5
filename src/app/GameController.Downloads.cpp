/*
 * Watches the network, reports failed bundle downloads and fetches what the player's level or the
 * loading screen needs. Download failures arrive through callbacks that ListenToDownloads
 * attaches, and whatever touches the game or shows an alert is handed to the main thread.
 * Reachability is kept in NetworkStatus, written both by the repeating device check and by the
 * probe request. A new loading screen is stored in the settings only after its download has
 * succeeded.
 */
#include "app/GameController.State.h"

#include "app/boot/LoadingPicture.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "bundles/progress/IStateAndProgress.h"
#include "data/user/UserData.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/web/WebRequest.h"
#include "features/settings/AlertView.h"
#include "foundation/config/UserConfigService.h"
#include "menu/MainMenuViewModel.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/Path.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/framework/interaction/AlertFactory.h"

using namespace Vessa::Net;
using Vessa::WebService::BundleErrorType;
using Vessa::WebService::IStateAndProgress;

namespace {

constexpr float PollSeconds = 10;

Ptr<BaseViewModel::Alert> DiskFullAlert(const std::string& code, int64_t requiredBytes)
{
    return AlertFactory::CreateNotEnoughDiskSpaceAlert(code, static_cast<double>(requiredBytes));
}

// Each cause has its own code, which tells them apart when a player reports one. The byte count
// matters only for a full disk.
Ptr<BaseViewModel::Alert> RecoveryAlert(BundleErrorType error, int64_t requiredBytes)
{
    switch (error) {
    case BundleErrorType::InternetConnection: return AlertFactory::CreateConnectionFailedAlert("6001B");
    case BundleErrorType::NotEnoughDiskSpace: return DiskFullAlert("6002", requiredBytes);
    default: return AlertFactory::CreateUnknownFailedAlert("6003");
    }
}

// The value is either the word "default" or a full path in the persistent data folder. It is saved
// at once, so it does not depend on a later save.
void StoreLoadingScreen(const std::string& path)
{
    StoredSettings::SetString(LoadingPicture::SettingKey, path);
    StoredSettings::Save();
}

}

void GameController::CheckInternetAvailable()
{
    CallRepeating(PollSeconds, PollSeconds, [] {
        // Reachability is refreshed before it is tested. While there is a network, the waiting
        // work is run on every tick, not only when the connection returns.
        NetworkStatus::NetworkReachability = static_cast<AdapterConnectivity>(Device::Reachability());
        if (NetworkStatus::HaveNetwork())
            HttpRequest::ExecuteOnInternetConnectionAvailable();
    });
}

void GameController::State::ListenToDownloads(GameController& game)
{
    const auto bundles = game.QoxaBundleUpdateService;
    // With the new update service in use, neither callback is attached.
    if (bundles->UseNewBundleUpdateService())
        return;
    bundles->OnDownloadBundleErrorCallback = OnBundleDownloadErrorCallback;
    bundles->OnRecoveryDownloadBundleErrorCallback = OnRecoveryDownloadBundleErrorCallback;
}

/// The player hears of a full disk once between two level-ups. The failure comes on a download's worker; the counter,
/// which is saved, and the alert are looked at on the main thread, where two failures queued together are told once.
void GameController::OnBundleDownloadErrorCallback(IStateAndProgress& progress)
{
    const BundleErrorType error = progress.ErrorType();
    ::Log::Error("bundle download error type :{}", error);
    if (error != BundleErrorType::NotEnoughDiskSpace)
        return;
    // The byte count is read here, on the worker, so the queued task does not need progress, which
    // it receives only by reference. The game is looked up again inside the task because it may be
    // gone by then.
    HandToMainThread([requiredBytes = progress.GetDiskSpaceRequired()] {
        const auto game = Instance();
        if (!game || !game->UserDataService)
            return;
        const auto statistics = game->UserDataService->UserStatLogger();
        if (statistics->TotalDiskFullPopups.Get() != 0)
            return;
        statistics->TotalDiskFullPopups = 1;
        if (game->MainMenuViewModel)
            game->MainMenuViewModel->HackShowAlert(DiskFullAlert("Disk Full", requiredBytes));
        UserConfigService::Instance()->SetBool("IsDiskFullUser", true);
    });
}

/// Whatever closes the alert ends the game: the boutiques it needs could not be fetched.
void GameController::OnRecoveryDownloadBundleErrorCallback(IStateAndProgress& progress)
{
    ::Log::Info("OnRecoveryDownloadBundleErrorCallback");
    // The alert is built on the calling thread from progress and captured by value; only showing
    // it waits for the main thread.
    HandToMainThread([alert = RecoveryAlert(progress.ErrorType(), progress.GetDiskSpaceRequired())] {
        AlertView::Show(alert, [](const auto&) { Application::Quit(); });
    });
}

bool GameController::HaveInternetConnection()
{
    return HttpRequest::IsInternetConnectionAvailable();
}

// The callback runs solely on success. After any other outcome nothing is called, so a caller that
// must react to failure needs its own timeout. The text has to match exactly: "1" followed by a
// line break does not pass.
void GameController::CheckConnection(const std::string& url, std::function<void()> callback)
{
    const auto probe = WebRequest::Get(url);
    // The answer is one character.
    probe->MaxBodySize = 1024;
    // Only a request that never got its answer fails: an error status with "1" passes, for the text alone decides.
    probe->Completed.Add([callback = std::move(callback)](WebRequest& request) {
        if (request.GetState() == WebRequest::State::Finished && request.Text() == "1")
            callback();
    });
    probe->Send();
}

// Can only raise the reachability, never mark the network as lost. The next tick of
// CheckInternetAvailable overwrites the value with what the device reports.
void GameController::CheckInternetAvailableNew()
{
    CheckConnection(ServerSettings::Current().ConnectionProbeUrl,
                    [] { NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork; });
}

// Tells whether the request may still be used. A finished one must also have succeeded, so a 404
// is logged and gives false. An abort gives false without a log entry, and a request in any state
// not listed counts as good.
bool GameController::NetworkHandler(const std::string&, WebRequest& request)
{
    switch (request.GetState()) {
    case WebRequest::State::Finished:
        if (!request.Succeeded())
            ::Log::Error("network error: {}\n{}", request.StatusCode(), request.Url);
        return request.Succeeded();
    case WebRequest::State::Error: ::Log::Error("network error: {}", request.ErrorText()); return false;
    case WebRequest::State::ConnectionTimedOut: ::Log::Error("network ConnectionTimedOut"); return false;
    case WebRequest::State::TimedOut: ::Log::Error("network TimedOut"); return false;
    case WebRequest::State::Aborted: return false;
    default: return true;
    }
}

// Players at level 1 are passed over. The level is read again when the delay ends, so someone who
// rises from 4 to 5 within the 1.5 seconds gets the bundles for 5.
void GameController::DelayedTriggerLevelBundleDownload()
{
    if (UserDataService->UserData()->UserLevel <= 1)
        return;
    CallLater(1.5f, [this] {
        if (!QoxaBundleUpdateService->UseNewBundleUpdateService())
            QoxaBundleUpdateService->DownloadBundlePriority(UserDataService->UserData()->UserLevel);
    });
}

bool GameController::IsLevelReachedButBundleNotReady(int level, bool objectDownloaded) const
{
    return objectDownloaded && UserDataService->UserData()->UserLevel >= level;
}

void GameController::ShowBundleDownloadingAlert()
{
    if (MainMenuViewModel)
        MainMenuViewModel->HackShowAlert(AlertFactory::CreateContentDownloadingAlert(
            UserDataService->UserData()->UserLevel, HaveInternetConnection()));
}

void GameController::UpdateLoadingScreen(const std::string& loadingScreenName)
{
    constexpr auto Folder = "loading_screen";
    if (loadingScreenName == "default")
        return StoreLoadingScreen(loadingScreenName);

    std::string path;
    try {
        // The name becomes part of a file path, so it goes through JoinInside. If that throws, the
        // stored loading screen stays as it was.
        path = Path::JoinInside(Path::Join(Device::PersistentDataFolder(), Folder), loadingScreenName);
    } catch (const FileError& error) {
        return ::Log::Warning("The loading screen is ignored: {}", error.what());
    }
    // The path is stored only after a successful download, so finding it here means there is
    // nothing left to fetch.
    if (StoredSettings::GetString(LoadingPicture::SettingKey) == path)
        return;
    // A failed download is tried again at the next start.
    const ResourcesManager::SimpleCallback ended = [path](bool success) {
        if (success)
            StoreLoadingScreen(path);
    };
    // Load gets the path relative to the data folder, while the setting keeps the full one. The
    // callback holds its own copy of the path, as the download can end after this method has
    // returned.
    ResourcesManager::Instance()->Load(Path::Join(Folder, loadingScreenName), ended, {}, true);
}
