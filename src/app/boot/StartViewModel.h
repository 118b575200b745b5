#pragma once

#include "app/boot/LoadingLog.h"
#include "bundles/IQoxaBundleUpdateServiceCallback.h"
#include "runtime/Routine.h"
#include "runtime/time/Stopwatch.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class Timer;

namespace Korrin::Services {
class QoxaBundleUpdateService;
class UserStatLogger;
}
namespace Vessa::WebService {
class ParallelBundleUpdateService;
}

/// The boot screen, which drives a launch through three phases, each in a file of its own: the content is unpacked and
/// updated (.Bundles), the save is opened and perhaps restored (.Database), and the game controller is started
/// (.Enter). Whatever fails ends in an alert. Main thread only, as are the reports of the bundle service.
class StartViewModel : public BaseViewModel, public Korrin::Services::IQoxaBundleUpdateServiceCallback {
public:
    StartViewModel();
    ~StartViewModel() override;

    /// Until the game is entered, every error that escapes to a boundary (a navigation, a task of the dispatcher, a
    /// frame's call) ends the start in words, as the boot's own steps do: a full disk says so, never an empty screen
    /// or a bar that stops. It watches while the token is held.
    static Subscription WatchStart();
    /// Tells the player why the start ends, and quits once the alert is closed. Only the first of the start's failures
    /// is told, and the boot's steps stop after it.
    static void TellOfStartFailure(Ptr<Alert> alert);

    void Init();
    /// Hands over to the main menu, once the game controller's loads have ended. This closes the boot screen.
    void PostInit();
    void LogState(const std::string& message) { _log.Write(message); }

    // The view reads these every frame.
    const std::string& BundleState() const { return _bundleState; }
    int LoadingProcess = 0;
    std::string DownloadFilesStats;
    std::string UpdateMessage;
    bool FinishBundleUpdate = false;

    void OnSetupStart() override;
    void OnSetupUpdateProcess(float process) override;
    void OnSetupComplete() override;
    void OnSetupFailure() override;
    void OnCheckForUpdateStart() override;
    void OnCheckForUpdateProcess(float process) override;
    void OnCheckForUpdateComplete() override;
    void OnCheckForUpdateFailure() override;
    void OnInitialDownloadStart() override;
    void OnInitialDownloadProcess(float process) override;
    void OnInitialDownloadComplete() override;
    void OnInitialDownloadFailure() override;
    void OnNotEnoughContentToProceedAndNoInternetConnection() override;
    void OnEnterGame() override;

    /// What a failed set-up tells, in the order shown, with `available` bytes free on the save's disk; each alert
    /// quits. `IsUnexpected` when it is none of the disk's or a folder's failures.
    struct SetupFailure {
        std::vector<Ptr<Alert>> Alerts;
        bool IsUnexpected = false;
    };
    static SetupFailure SetupFailureOf(const Vessa::WebService::ParallelBundleUpdateService& updater,
                                       int64_t available);

private:
    /// The share of the bar that a phase fills, in percent.
    struct Phase {
        int Start;
        int Ratio;
    };
    static constexpr Phase SetupPhase{0, 20};
    static constexpr Phase CheckPhase{20, 5};
    static constexpr Phase DownloadPhase{25, 75};

    void CountSession();
    void CountSessionNow();
    /// The bundle service calls from its threads, and the boot screen reads what its calls write every frame: off the
    /// main thread this queues the call again there, and says so.
    bool ElsewhereThanMain(std::function<void()> again);
    void SetBundleState(const std::string& state);
    void ShowProgress(Phase phase, float process);
    /// The first failure that ends the game is told, with the alert that follows it when there is one; each quits.
    void ShowFatalAlert(Ptr<Alert> alert, Ptr<Alert> next = nullptr);
    /// Runs a step of the boot; when it throws, the player is told and the game ends.
    void Attempt(const char* errorCode, const std::function<void()>& step);
    /// The same in a later turn of the dispatcher.
    void Enqueue(const char* errorCode, std::function<void()> step);

    Routine CheckForUpdateOnceProbed();

    void StartLoadDB();
    void CheckRecovery();
    Routine OfferRestore(int cloudLevel, int localLevel);
    void TryRestoreFromCloud();
    void FinishRestore(const std::string& folder);

    void ContinueLoad();
    void EnterAfterRecovery();
    /// The recovery road's check and download of what the new packing list names, which then enters the game.
    void WaitForPackingList();
    void EnterAfterBoutiqueDownload();
    Routine WatchRecovery();
    Routine WatchBoutiqueDownload(std::vector<std::string> tags);
    void Enter();
    void InitGameController();

    LoadingLog _log;
    std::string _bundleState;
    Ptr<Korrin::Services::QoxaBundleUpdateService> _bus;
    Ptr<Korrin::Services::UserStatLogger> _statLogger;
    std::unique_ptr<Timer> _enterTimeout;
    Stopwatch _enterTime{Stopwatch::Source::Real};
    int _restoresLeft = 3;
    bool _isNewDay = false;
    bool _isCheckComplete = false;
    bool _needDownload = false;
    bool _isEntering = false;
    bool _hasFailed = false;
};
