/*
 * Carries the start from the end of the loading stage into the running game. OnEnterGame arms a
 * timeout, archives the save and starts the database load, and ContinueLoad is queued once the
 * recovery check is over. ContinueLoad connects the database, initialises the player's data and
 * picks one of three roads: a recovery download, a boutique download or straight in. Each road
 * leads to Enter, whose first call sets FinishBundleUpdate and runs InitGameController. That same
 * flag ends the routines that draw progress while a download runs.
 */
#include "app/boot/StartViewModel.h"

#include "app/boot/ContestPreload.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UITextureLoader.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/boutique/Boutique.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "data/user/UserTask.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Format.h"
#include "runtime/threading/Timer.h"
#include "runtime/time/Clock.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/VessaCrashReporter.h"
#include "services/platform/FacebookService.h"
#include "social/QoxaCrossPromoService.h"
#include "social/StandardCloudBackupManager.h"

using Korrin::Services::StatisticsService;
using Milestones::Breadcrumb;
using Vessa::GameTime;
using Vessa::Net::HandToMainThread;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

// In milliseconds, so the report goes out after two minutes.
constexpr std::chrono::milliseconds EnterGameTimeout{120'000};
constexpr ContinueAfterSeconds ProgressInterval{0.5f};

// Only reports, leaving the start to run on. The breadcrumbs show the last step reached, and the
// limit is sent in milliseconds, as 120000.
void ReportEnterGameTimeout()
{
    StatisticsService::Instance()->LogEvent(
        "EnterGameTimeout", {{"BreadCrumbs", Vessa::Diagnostics::VessaCrashReporter::GetBreadCrumbsString()},
                             {"TimeoutValue", static_cast<double>(EnterGameTimeout.count())}});
}

// An empty path means there is no archive to send, which is also the case after a restore, since
// FinishRestore clears it. A failed upload is logged and goes no further; thrown on, it would end
// ContinueLoad and be shown as a fatal start error.
void StartDailyBackup(int level, const std::string& zipPath)
{
    if (zipPath.empty())
        return;
    try {
        StandardCloudBackupManager::DailyBackup(level, BaseViewModel::FacebookService()->FacebookId(), zipPath);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Answers whether this start must go through the recovery download, and may change the stored flag
// while doing so. For a player coming from 2.86.0 or 2.86.1 the flag is switched off, the outdated
// bundle records are updated instead, and the start takes an ordinary road.
bool IsRecoveryMode(const std::string& previousVersion)
{
    auto* const config = UserConfigService::Instance();
    if (!config->GetBool(UserConfigKey::RecoveryMode))
        return false;
    if (previousVersion != "2.86.0" && previousVersion != "2.86.1")
        return true;
    config->SetBool(UserConfigKey::RecoveryMode, false);
    UserBundleDownloadInfoController::Instance()->UpdateAllOutdatedRecord();
    return false;
}

// Compares for any difference, so a step back to an older version is logged and stored as well.
// The row is saved only when the version changed.
void NoteVersion(DB::UserData& row)
{
    const std::string version = Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion;
    if (row.PreviousVersion.Get() == version)
        return;
    StatisticsService::Instance()->LogUpgradedUserEnterGame();
    row.PreviousVersion = version;
    row.Save();
}

// Clears the assist counts of the day before, both on the player's row and on the tasks that keep
// their own. The VIP event is sent first.
void StartNewDay(UserDataService& player)
{
    const auto row = player.UserData();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogVIPEvent(row->UserLevel, row->UserVIP_Level,
                                                                          row->UserVIP_Pt);
    for (const auto& [taskId, task] : player.UserTaskDictionary()) {
        // GetTask is reached only after HasTask has confirmed the id, so a saved task whose
        // definition is gone is skipped. What remains are started tasks of the AssistShopper type.
        if (task->State.Get() != DB::UserTask::Started || !player.HasTask(taskId) ||
            player.GetTask(taskId)->Type() != DB::TaskCode::AssistShopper)
            continue;
        task->SuccessAssistTaskCount = 0;
        task->Save();
    }
    row->SuccessfulAssistCount = 0;
    row->Save();
}

// Builds the tags by which the download progress of boutiques is measured. At level 5, a boutique
// with id 12 and unlock level 3 gives "shop-12", while one that unlocks at level 6 is left out.
// Boutiques of level 1 are left out too.
std::vector<std::string> ReachedBoutiqueTags(UserDataService& player)
{
    std::vector<std::string> tags;
    for (const auto& boutique : player.BoutiqueList()) {
        // An EndTime of MinValue stands for no end at all; without the first test such a boutique
        // would count as long over.
        const bool hasEnded = boutique->EndTime > DateTime::MinValue() && boutique->EndTime < Clock::UtcNow();
        if (boutique->UnlockLevel > 1 && boutique->UnlockLevel <= player.UserData()->UserLevel && !hasEnded)
            tags.push_back(fmt::format("shop-{}", boutique->BoutiqueId));
    }
    return tags;
}

// The event is sent from 5001 items on; exactly 5000 sends nothing.
void ReportLargeWardrobe(UserDataService& player)
{
    const VantorAutoProfiler sample("SVM InitGame User unlock check");
    if (const int count = player.Table<DB::UserUnlockItem>().Count(); count > 5000)
        StatisticsService::Instance()->LogEvent("UserUnlock", {{"ItemsCount", count}});
}

// Cuts each booster time to at most three days past the player's game time. With a GameTime of
// 1000 the limit is 1000 + 259200 = 260200, so a timer at 300000 becomes 260200 and one at 200000
// stays as it is.
void ClampBoostTimers(UserDataService& player)
{
    const float limit = player.UserData()->GameTime + 3 * 24 * 3600;
    if (player.TipsBoosterTime() > limit)
        player.SetTipsBoosterTime(limit);
    if (player.SoldOutBoosterTime() > limit)
        player.SetSoldOutBoosterTime(limit);
    if (player.UnuseSoldOutBoosterTime() > limit)
        player.SetUnuseSoldOutBoosterTime(limit);
}

// Works out the game time from the saved time and the moment of sign-out, then ticks the player's
// data once with the result.
void StartGameClock(UserDataService& player)
{
    const auto row = player.UserData();
    if (row->IsFirstLaunch)
        player.SaveGameTime();
    // On a first launch the sign-out time is also passed as the present, so the gap between the
    // two is zero and no time away is counted.
    GameTime::Calculate(row->GameTime, row->SignOutTime,
                        row->IsFirstLaunch ? row->SignOutTime.Get() : Clock::SteadyUtcNow());
    player.GameTick(GameTime::CurrentGameTime());
    HandToMainThread([] { StatisticsService::Instance()->LogOfflineTime(); });
}

// Relies on ContinueLoad having set the game's ContestService. The preload is handed to the main
// thread and follows only a successful update; during maintenance nothing is asked for.
void RefreshContests(GameController& game)
{
    const VantorAutoProfiler sample("SVM InitGame challenge maintenance");
    if (game.IsChallengeMaintain)
        return;
    game.ContestService->InitUpdate([](bool succeeded, int) {
        if (succeeded)
            HandToMainThread(ContestPreload::PreloadContestAndCheck);
    });
}

}

void StartViewModel::OnEnterGame()
{
    Milestones::Stage("EnterGame", "EnterGame");
    // A second call stops here, so the timer, the archive and the database load are started once
    // for this view model.
    if (std::exchange(_isEntering, true))
        return Log::Info("On Enter Game called more than once");
    // Told from the timer's own thread, so that it is told even when the main thread is stuck.
    _enterTimeout =
        std::make_unique<Timer>(EnterGameTimeout, Timer::Mode::Once, ReportEnterGameTimeout, Timer::FiresOn::Pool);
    _enterTimeout->Start();
    _enterTime.Start();

    // The bar keeps the share that the bundles reached; a road into the game that waits on a download sets its own.
    _bus->RemoveCB();
    SetBundleState("Loading Database");
    // Whatever fails in the archive or the load, up to the point where work is queued, is shown
    // under code 7001.
    Attempt("7001", [&] {
        // Made before StartLoadDB, which checks and upgrades the save, so the archive holds the
        // save as this start found it.
        GameController::Instance()->UserBackupZipPath = StandardCloudBackupManager::ZipBackup();
        Breadcrumb("SVM:StartLoadDB");
        StartLoadDB();
    });
}

// Needs the services that StartLoadDB registered. The order matters: connection, upgrade, player
// data, then the game's services, and only then a road that may reach InitGameController.
void StartViewModel::ContinueLoad()
{
    Breadcrumb("SVM:StartLoadDBCallback_Continue Load");
    const auto database = ServiceContainer::Resolve<DatabaseManager>();
    // CheckRecovery closed the connection, so it is normally opened here. The Connected handler
    // passes it to the player's service, which must have it before Init.
    if (!database->IsConnected())
        database->Connect();
    database->Upgrade();
    SetBundleState("Database Loaded");

    Breadcrumb("SVM:Init UserData Service");
    const auto player = UserDataService();
    const auto game = GameController::Instance();
    player->Init();
    // Cross promotion is optional: when the service is not registered, the step is skipped.
    if (const auto crossPromo = ServiceContainer::TryResolve<Korrin::Services::QoxaCrossPromoService>())
        crossPromo->Init();
    const int level = player->UserData()->UserLevel;
    Breadcrumb("SVM:Check and start daily backup");
    StartDailyBackup(level, game->UserBackupZipPath);

    // Set before a road is chosen, since Enter may run InitGameController at once and that uses
    // the game's services.
    game->UserDataService = player;
    game->QoxaBundleUpdateService = _bus;
    // A service that an earlier step of the boot made already is kept, with what it has read.
    if (!game->ContestService)
        game->ContestService = New<Korrin::Services::ContestService>();
    Breadcrumb("SVM:Start background downloading");
    // A player still at level 1 starts no background download.
    if (level > 1)
        _bus->StartBackgroundDownload();

    // Must be read before NoteVersion below, which overwrites PreviousVersion with the running
    // version and would hide an arrival from 2.86.0 or 2.86.1.
    const bool isRecoveryMode = IsRecoveryMode(player->UserData()->PreviousVersion);
    Breadcrumb("SVM:RecoveryModeFlag:" + ToText(isRecoveryMode));
    Breadcrumb(fmt::format("SVM:ProgressListCount:{}", _bus->ProgressList().size()));
    // Recovery comes before the other roads. The boutique download needs level 2 and a connection;
    // without either the player goes straight in, and InitGameController then runs inside this
    // call, before the steps below.
    if (isRecoveryMode)
        EnterAfterRecovery();
    else if (level >= 2 && Vessa::Net::HttpRequest::IsInternetConnectionAvailable())
        EnterAfterBoutiqueDownload();
    else
        Enter();

    Breadcrumb("SVM:DB Callback stage 1");
    NoteVersion(*player->UserData());
    Vessa::Loader::UITextureLoader::ExceptionCallback =
        Weak(_bus.get(), &Korrin::Services::QoxaBundleUpdateService::DownloadMissingFile);
    Breadcrumb("SVM:DB Callback stage 2");
    // CountSessionNow decided this when the session was counted, so a midnight passed during
    // loading does not change it.
    if (_isNewDay)
        StartNewDay(*player);
    Breadcrumb("SVM:DB Callback done");
}

// Hands two jobs to the main thread: the download, which ends in Enter, and the routine that shows
// its progress until then.
void StartViewModel::EnterAfterRecovery()
{
    Breadcrumb("SVM:RecoveryMode started");
    ShowProgress(DownloadPhase, 0);
    SetBundleState("Updating");
    HandToMainThread(Weak(this, &StartViewModel::WaitForPackingList));
    HandToMainThread(WatchRecovery());
}

void StartViewModel::WaitForPackingList()
{
    // Read once and captured, so the breadcrumbs at the start and the end of the download agree on
    // which updater was used.
    const bool isNewUpdater = _bus->UseNewBundleUpdateService();
    if (!isNewUpdater) {
        Breadcrumb("SVM:WaitForPackingList Started");
        Log::Info("PackingList Downloaded and created!!!");
    }
    _bus->CheckAndDownloadBundles_Threaded(UserDataService()->UserData()->UserLevel, Weak(this, [this, isNewUpdater] {
                                               if (!isNewUpdater)
                                                   Breadcrumb("SVM:WaitForPackingList Ended Callback");
                                               // Switched off only when the download reports back.
                                               // A start that is cut short before this leaves the
                                               // flag on, and the next start finds it still set.
                                               UserConfigService::Instance()->SetBool(UserConfigKey::RecoveryMode,
                                                                                      false);
                                               if (!isNewUpdater)
                                                   Breadcrumb("SVM:WaitForPackingList Ended InitGame Controller");
                                               Enter();
                                               if (!isNewUpdater)
                                                   Breadcrumb("SVM:WaitForPackingList Ended InitGame Controller Done");
                                               Milestones::Loading("Recovery Mode End");
                                           }));
}

// Redraws the state every half second until Enter sets FinishBundleUpdate. The older updater shows
// nothing new while its progress list is empty.
Routine StartViewModel::WatchRecovery()
{
    Breadcrumb("SVM:ProgressChecker Started");
    while (!FinishBundleUpdate) {
        if (!_bus->UseNewBundleUpdateService()) {
            if (!_bus->ProgressList().empty()) {
                SetBundleState("Downloading");
                ShowProgress(DownloadPhase, _bus->GetDownloadProgress(false));
            }
        } else if (_bus->IsCalculatingOutdatedBundle || !_bus->IsCalculatingOutdatedBundleComplate) {
            // This branch also covers the time before the calculation has begun, as its completion
            // flag is still false then. Only the file statistics move here; the bar stays where it
            // was.
            UpdateMessage = "This update is special and will take longer than usual.\nThanks for your patience!";
            SetBundleState("Calculating");
            DownloadFilesStats = _bus->GetCalculatingProgress();
        } else {
            UpdateMessage = "This update is special and will take longer than usual.\nThanks for your patience!";
            SetBundleState("Downloading");
            DownloadFilesStats = _bus->GetDownloadFilesStatus();
            ShowProgress(DownloadPhase, _bus->GetDownloadProgress(false));
        }
        co_yield ProgressInterval;
    }
    Breadcrumb("SVM:ProgressChecker Ended");
}

void StartViewModel::EnterAfterBoutiqueDownload()
{
    ShowProgress(DownloadPhase, 0);
    SetBundleState("Updating");
    // The tags are gathered once, so a boutique that ends during the download stays in the
    // measure.
    HandToMainThread(WatchBoutiqueDownload(ReachedBoutiqueTags(*UserDataService())));
    HandToMainThread(Weak(this, [this] {
        _bus->ForceDownloadBoutiqueBundle(UserDataService()->UserData()->UserLevel, Weak(this, &StartViewModel::Enter));
    }));
}

// Takes the tags by value because the routine is suspended between reads and outlives the call
// that made the list.
Routine StartViewModel::WatchBoutiqueDownload(std::vector<std::string> tags)
{
    while (!FinishBundleUpdate) {
        SetBundleState("Checking");
        ShowProgress(DownloadPhase, _bus->GetDownloadedBoutiqueProgress(tags));
        co_yield ProgressInterval;
    }
}

// The first caller wins and later calls return at once. Setting the flag also stops WatchRecovery
// and WatchBoutiqueDownload at their next turn. It stays set if InitGameController fails, so that
// step is not tried again.
void StartViewModel::Enter()
{
    if (std::exchange(FinishBundleUpdate, true))
        return;
    LogState("Finish Bundle");
    Breadcrumb("SVM:InitGameController");
    Attempt("7003", [&] { InitGameController(); });
}

void StartViewModel::InitGameController()
{
    const auto player = UserDataService();
    const auto game = GameController::Instance();
    ReportLargeWardrobe(*player);
    {
        const VantorAutoProfiler sample("SVM InitGame UserDataService");
        SetBundleState("Starting");
        game->Init(player);
        // Comes after the game's Init and before the clock is worked out, so the limit is taken
        // from the game time as it stands before StartGameClock.
        ClampBoostTimers(*player);
        StartGameClock(*player);
    }
    RefreshContests(*game);
    std::vector<Ptr<DB::MysterySet>> mysterySets;
    // The mystery service may be absent; the bundle check below then gets an empty list of sets.
    if (game->MysteryService)
        for (const auto& entry : game->MysteryService->FullMysterySetDict())
            mysterySets.push_back(entry.Set);
    _bus->PreCheckBundleDownloaded(game->ContestService ? game->ContestService->GetCheatAllContestList()
                                                        : std::vector<Ptr<DB::Contest>>{},
                                   std::move(mysterySets));

    // Stopped only once the steps above are through: if one of them throws, this line is not
    // reached.
    _enterTimeout->Stop();
    // The game has started: a statistic that cannot be written stops nothing.
    try {
        // Measured from OnEnterGame, so it includes downloads and the time the player took to
        // answer alerts.
        StatisticsService()->LogEvent("GameStartTime", {{"GameStartTime", _enterTime.ElapsedMilliseconds()}});
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}
