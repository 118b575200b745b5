/*
 * Prepares the services the loading screen needs, counts the session, opens the main menu and
 * gives the start its common failure handling. Init sets up logging, analytics, storage, shaders
 * and the bundle service, and PostInit later waits for the player's data and shows the first
 * screens. Steps run through Attempt, directly or queued by Enqueue, so that an exception becomes
 * one fatal alert and later steps are skipped. Faults that escape elsewhere arrive through
 * WatchStart and share the same flag, which keeps a second failure from being told.
 */
#include "app/boot/StartViewModel.h"

#include "assets/vorn/VornLoader.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "device/Device.h"
#include "engine/Application.h"
#include "engine/scene/Frame.h"
#include "features/contests/ContestService.h"
#include "features/settings/AlertView.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/ThreadService.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/threading/Timer.h"
#include "runtime/time/Clock.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "simulation/views/CharacterListViewModel.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "world/list/FurnitureListViewModel.h"

using namespace Vessa::IO;
using Korrin::Services::ContestService;
using Korrin::Services::QoxaGoogleAnalyticsService;
using Milestones::Reached;
using Vessa::Vorn::VornLoader;

namespace {

void StartAnalytics()
{
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    // The first word to the analytics may find it unready; the start goes on without it.
    try {
        analytics->LogEvent("loading_start");
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    analytics->InitFirebaseRemoteConfig();
    analytics->SetUserID();
    analytics->LogScreen("Loading");
    Milestones::Loading("Loading Start");
    analytics->StartLoadTimer();
}

void ChooseShaders()
{
    VornLoader::DefaultShader = VornLoader::DefaultEyeLashShader = "Transparent/Cutout/Diffuse TwoSided Masked B";
    VornLoader::DefaultHairShader = "Transparent/Cutout/Diffuse TwoSided Masked";
    VornLoader::DefaultEyeShader = "Taliko/Surface/Eye Masked";
    VornLoader::DefaultFaceShader = VornLoader::DefaultSkinShader = "Diffuse";
    VornLoader::DefaultUpperLimbsShader = VornLoader::DefaultLowerLimbsShader = "Diffuse";
    // Comes last because the shader names have to be in place before they are prewarmed.
    VornLoader::PrewarmShaders();
}

/// Whether the player has been told why the start ends: the first failure is told, and the start goes no further.
bool isStartFailureTold = false;

// The flag belongs to the process, not to a view model. Left set after a shutdown, it would make
// Attempt skip every step of a later start in the same process.
const FrameHook forgetStartFailure(FramePhase::Shutdown, [] { isStartFailureTold = false; });

}

// Turns faults that nobody caught into the start's failure alert. The check for a running game is
// made on the main thread when the fault is handled, not when it was raised.
Subscription StartViewModel::WatchStart()
{
    return Faults::Escaped().Subscribe([](const std::exception_ptr& error) {
        Vessa::Net::HandToMainThread([error] {
            // Once in the game, the game controller tells of a failed write itself.
            if (const auto game = GameController::Instance(); game && game->IsEnteredGame)
                return;
            try {
                // Rethrown to learn its type: a standard exception brings its own message, and
                // anything else gets a general one.
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                TellOfStartFailure(AlertFactory::CreateStartFailedAlert("1002", failure));
            } catch (...) {
                TellOfStartFailure(AlertFactory::CreateStartFailedAlert("1002", Error("an unknown error")));
            }
        });
    });
}

// Tells of a failure without needing a view model. If ShowFatalAlert or an earlier call has
// already told one, the new alert is dropped.
void StartViewModel::TellOfStartFailure(Ptr<Alert> alert)
{
    if (std::exchange(isStartFailureTold, true))
        return;
    // Has to come before the next line, which moves the alert away.
    Application::NoteFailure(fmt::format("{}: {}", alert->Title, alert->Content));
    AlertView::Show(std::move(alert), [](auto&&...) { Application::Quit(); });
}

StartViewModel::StartViewModel() = default;

// Defined here, where Timer is a complete type, as destroying the owned timer requires.
StartViewModel::~StartViewModel() = default;

// The order counts: the file logger opens first, the session is counted before its loading is
// logged, and the storage layout exists before the file requests that use it.
void StartViewModel::Init()
{
    _log.InitFileLogger();
    CountSession();
    StatisticsService()->LogLoadingStart();
    StartAnalytics();

    // This second layout finds the secure folder in place, so preferences that a restore opens over it are not wiped.
    const auto storage = StoragePath::Instantiate(Vessa::ApplicationDetails::CurrentDetails());
    FileRequestManager::Instantiate(storage, PlatformFileUtilities::Instantiate());
    ChooseShaders();
    Vessa::Threading::ThreadService::WorkerPool();
    Reached("loading_threadpool_start_done");

    // Set before the bundle service is set up below, so a device with one or two processors is
    // limited to a single worker from the beginning.
    if (Device::ProcessorCount() <= 2)
        NewBundleUpdateService::MaxWorkerThread = 1;
    _bus = ServiceContainer::Resolve<Korrin::Services::QoxaBundleUpdateService>();
    Attempt("3003", [&] { _bus->SetupBundleUpdateService(Self(this)); });
    Reached("loading_start_bundle_update_complete");
}

void StartViewModel::CountSession()
{
    // The counts are preferences, each of which would otherwise wait for its own commit.
    Vessa::IO::Preferences::Together([this] { CountSessionNow(); });
}

// Must run before StartLoadDB, which hands _statLogger to the player's service and passes
// _isNewDay to the boot configuration.
void StartViewModel::CountSessionNow()
{
    _statLogger = New<Korrin::Services::UserStatLogger>();
    ++_statLogger->SessionNumber;
    // The date serves only as a key for the day: 5 March 2024 gives "3_5_2024". It is compared for
    // equality, so a date that moved backwards also starts a new day.
    const std::string today = Clock::SteadyNow().ToString("M_d_yyyy");
    _isNewDay = _statLogger->LastPlayDate.Get() != today;
    if (_isNewDay) {
        ++_statLogger->DaysPlayed;
        _statLogger->LastPlayDate = today;
        StatisticsService()->LogNewDayFirstSession();
        ContestService::SetBoutiqueContestShownToday(false);
        ContestService::SetFashionContestShownToday(false);
    }
    _statLogger->SessionTime.Start();
    _statLogger->LoadingTime.Start();
}

// Waits for both stages of the player's data before a screen is shown, then opens the two lists,
// clears them and shows the main menu. A failure on the way is told under code 7004.
void StartViewModel::PostInit()
{
    // Holds a reference for the whole call, as clearing and replacing screens could otherwise
    // release this view model while it is still working.
    const auto self = Self(this);
    Attempt("7004", [&] {
        const auto player = UserDataService();
        Reached("PostInit_start");
        player->WaitThreadInit();
        Reached("PostInit_WaitThreadInit_complete");
        player->WaitThreadInit2();
        Reached("PostInit_WaitThreadInit2_complete");
        player->StartLog();
        Reached("PostInit_StartLog_complete");

        ShowViewModel<CharacterListViewModel>();
        Reached("PostInit_CharacterListViewModel_complete");
        ShowViewModel<FurnitureListViewModel>();
        Reached("PostInit_FurnitureListViewModel_complete");
        Clear();
        // If this leaves no visible screen and the game was not entered, the check below throws,
        // so the player gets an alert instead of an empty screen.
        ShowViewModel<MainMenuViewModel>();
        // The presenter keeps a screen's failure to itself.
        if (!GetVisibleViewModel() && !GameController::Instance()->IsEnteredGame)
            throw StateError("The main menu did not open");
        Reached("PostInit_MainMenuViewModel_complete");

        StatisticsService()->LogEnterGame();
        StatisticsService()->LogDeviceInfo();
        _log.CloseLogger();
        Reached("PostInit_CloseLogger_complete");
        player->StopLog();
        player->ListAccess();
        GameController::Instance()->QoxaGooglePlayGameServices->AutoSignOut();
        Reached("PostInit_complete");
        QoxaGoogleAnalyticsService::Instance()->LogFirstStats("EnterGame");
    });
}

// Logs a state only when it differs from the last one, which lets the progress routines set it
// every half second without filling the log.
void StartViewModel::SetBundleState(const std::string& state)
{
    if (std::exchange(_bundleState, state) != state)
        LogState(state);
}

// Places a share of one phase on the whole bar, dropping fractions. With Start 20 and Ratio 60, a
// process of 0.51 gives 30.6, cut to 30, so the bar stands at 50. The value is not clamped here.
void StartViewModel::ShowProgress(Phase phase, float process)
{
    LoadingProcess = phase.Start + Truncate(process * static_cast<float>(phase.Ratio));
}

void StartViewModel::ShowFatalAlert(Ptr<Alert> alert, Ptr<Alert> next)
{
    // Set even when another failure has already been told, so this view model's remaining steps
    // are skipped in either case.
    _hasFailed = true;
    if (std::exchange(isStartFailureTold, true))
        return;
    Application::NoteFailure(fmt::format("{}: {}", alert->Title, alert->Content));
    // Both answers quit, since the start cannot go on. A second alert, when given, does the same.
    ShowAlert(std::move(alert), Application::Quit, Application::Quit);
    if (next)
        ShowAlert(std::move(next), Application::Quit, Application::Quit);
}

// Runs one step unless the start has already failed, and turns a standard exception into the fatal
// alert with the given code. Other exception types pass through to the caller.
void StartViewModel::Attempt(const char* errorCode, const std::function<void()>& step)
{
    if (_hasFailed || isStartFailureTold)
        return;
    try {
        step();
    } catch (const std::exception& error) {
        Log::Exception(error);
        ShowFatalAlert(AlertFactory::CreateStartFailedAlert(errorCode, error));
    }
}

// Queues a step for the main thread. Whether the start has failed is checked when the step runs,
// so a failure in between cancels it. The code is kept as a bare pointer and must outlive the
// wait, as the string literals passed here do.
void StartViewModel::Enqueue(const char* errorCode, std::function<void()> step)
{
    Vessa::Net::HandToMainThread(Weak(this, [this, errorCode, step = std::move(step)] { Attempt(errorCode, step); }));
}
