#include "app/boot/StartViewModel.h"

#include "app/Setup.h"
#include "app/boot/BackupFiles.h"
#include "app/boot/BootConfiguration.h"
#include "app/boot/SaveUpgrade.h"
#include "app/boot/SocialStart.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/StatisticsService.h"
#include "social/StandardCloudBackupManager.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

using Milestones::Breadcrumb;
using Vessa::Data::IDataAccessObject;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

void OnConnected(UserDataService& player, const Ptr<SQLite::ISQLiteConnection>& connection)
{
    Breadcrumb("DBManager Connected");
    IDataAccessObject::SetCurrentConnection(connection);
    player.SetConnection(connection);
    if (const auto game = GameController::Instance(); game && game->MainMenuViewModel)
        game->MainMenuViewModel->IsPaused = false;
    if (!player.IapQueue.empty()) {
        const auto purchase = std::move(player.IapQueue.front());
        player.IapQueue.pop_front();
        purchase();
    }
}

void OnDisconnected(UserDataService& player)
{
    Breadcrumb("DBManager Disconnected");
    IDataAccessObject::SetCurrentConnection(nullptr);
    player.SetConnection(nullptr);
}

Ptr<DatabaseManager> CreateDatabaseManager(const Ptr<UserDataService>& player)
{
    const auto manager = New<DatabaseManager>();
    manager->Connected.Add([player](const auto& connection) { OnConnected(*player, connection); });
    manager->Disconnecting.Add([player] { player->FinishPreload(); });
    manager->Disconnected.Add([player] { OnDisconnected(*player); });
    return manager;
}

/// The player's level as the save holds it, read by a connection of its own while the manager's is closed.
int LocalLevel()
{
    const auto save =
        New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath(), SQLite::SQLiteOpenFlags::ReadOnly, true);
    const auto player = save->Table<DB::UserData>().FirstOrDefault();
    save->Close();
    return player ? player->UserLevel.Get() : 0;
}

}

void StartViewModel::StartLoadDB()
{
    Breadcrumb("SVM:StartLoadDB started");
    Breadcrumb("SVM:CheckStreamingAssetsUpdate");
    Breadcrumb("CheckStreamingAssets Callback");
    const auto player = New<::UserDataService>();
    player->BecomeInstance();
    player->SetUserStatLogger(_statLogger);
    ServiceContainer::Register<::UserDataService>(player);
    const auto manager = CreateDatabaseManager(player);
    ServiceContainer::Register<DatabaseManager>(manager);

    try {
        Breadcrumb("Startup Upgrading database:Check USerDB");
        const RepairOutcome repair = DatabaseManager::CheckUserDB();
        const bool playerLost = SaveUpgrade::Upgrade(*manager);
        BootConfiguration::Apply(*GameController::Instance(), _isNewDay);
        Breadcrumb("Startup Register SocialMedia");
        Setup::RegisterSocialMediaService(nullptr);
        // Servers that were down for the check switch the social features once they answer.
        SocialStart::AwaitServers();
        Breadcrumb("Startup Database Check Recovery");
        const auto afterRestore = Weak(this, [this, repair, playerLost] {
            if (repair == RepairOutcome::Healthy && !playerLost)
                return CheckRecovery();
            // The player hears of the damage before anything else, and may then take a backup over what was mended.
            const auto goOn = Weak(this, [this] { Attempt("7001", [this] { CheckRecovery(); }); });
            ShowAlert(repair == RepairOutcome::LogKeptAside && !playerLost
                          ? AlertFactory::CreateLogKeptAsideAlert()
                          : AlertFactory::CreateSaveMendedAlert(repair == RepairOutcome::MovedAway),
                      goOn, goOn);
        });
        // A restore that the start gave up is told first: the player may have waited for the backup's progress.
        if (!BackupFiles::TakeGivenUpRestore()) {
            afterRestore();
        } else {
            const auto goOn = Weak(this, [this, afterRestore] { Attempt("7001", afterRestore); });
            ShowAlert(AlertFactory::CreateRestoreGivenUpAlert(), goOn, goOn);
        }
        Breadcrumb("SVM:CheckStreamingAssetsUpdate done");
    } catch (const std::exception& error) {
        Log::Error("StartupError E2:{}", error.what());
        manager->Disconnect();
        SaveUpgrade::DistrustGameData();
        throw;
    }
}

void StartViewModel::CheckRecovery()
{
    Breadcrumb("Startup StartCheck Recovery");
    SetBundleState("Check Recovery");
    // The save is let go of here; the continue-load, or the restore, opens it again.
    Breadcrumb("Startup RecoveryCheck Disconnecting DBManager");
    ServiceContainer::Resolve<DatabaseManager>()->Disconnect();
    Breadcrumb("Startup RecoveryCheck Checking cloud");
    const Json* cloudRecord = StandardCloudBackupManager::LatestData.Find("user_level");
    const int cloudLevel = cloudRecord ? TryParseInt(cloudRecord->ToString()).value_or(0) : 0;
    const int localLevel = cloudRecord ? LocalLevel() : 0;
    if (cloudRecord && localLevel < cloudLevel)
        return Vessa::Net::HandToMainThread(OfferRestore(cloudLevel, localLevel));
    Breadcrumb(cloudRecord ? "Startup StartCheck Recovery Done 1" : "Startup StartCheck Recovery Done 2");
    Enqueue("7002", [this] { ContinueLoad(); });
}

Routine StartViewModel::OfferRestore(int cloudLevel, int localLevel)
{
    while (UserInteraction()->IsAlertExist() || GameController::Instance()->IsAlertViewShowing)
        co_yield ContinueAfterSeconds{0.5f};
    const Json* uploaded = StandardCloudBackupManager::LatestData.Find("upload_time");
    const auto backupTime = uploaded ? StandardCloudBackupManager::StringToDateTime(uploaded->ToString())
                                     : StandardCloudBackupManager::LastBackupDateTime();
    const auto offer = AlertFactory::CreateCloudBackupConfrimAlert(cloudLevel, localLevel, backupTime);
    // Escape declines it as the cross does, and the device's game is kept.
    offer->BackCloses = true;
    ShowAlert(offer, Weak(this, &StartViewModel::TryRestoreFromCloud),
              Weak(this, [this] { Enqueue("7002", [this] { ContinueLoad(); }); }));
}

void StartViewModel::TryRestoreFromCloud()
{
    const auto downloaded =
        Weak(this, [this](const std::string& folder) { Enqueue("7001", [this, folder] { FinishRestore(folder); }); });
    if (_restoresLeft-- >= 1)
        return StandardCloudBackupManager::GetLatestBackup(downloaded);
    Log::Error("Truly I feel for you!!!!!!");
    downloaded("");
}

/// Nothing of the player's is touched before the backup's files are all here and have passed their checks.
void StartViewModel::FinishRestore(const std::string& folder)
{
    const auto manager = ServiceContainer::Resolve<DatabaseManager>();
    const auto outcome = BackupFiles::Restore(folder, {}, [manager] { manager->Disconnect(); });
    if (outcome != BackupFiles::Outcome::Restored) {
        const auto goOn = Weak(this, [this] { Enqueue("7002", [this] { ContinueLoad(); }); });
        return ShowAlert(outcome == BackupFiles::Outcome::Unsound ? AlertFactory::CreateBackupDamagedAlert()
                                                                  : AlertFactory::CreateConnectionFailedAlert("7005"),
                         goOn, goOn);
    }
    StatisticsService()->LogTransferPlayerPreferences("startviewmodel-checkRecoverymode");
    // The restored preferences may already be marked as transferred; the restored save's own are taken all the same.
    // Before the recovery mode is switched on, so that an older copy of that switch cannot turn it off again.
    Setup::TransferPlayerPreferences(true);
    UserConfigService::Instance()->SetBool(UserConfigKey::RecoveryMode, true);
    // The archive made as the game started holds the save that has just been replaced: uploaded under the restored
    // level, it would stand as the newest backup of that level, and a restore of it would bring back the old game.
    const auto game = GameController::Instance();
    if (!game->UserBackupZipPath.empty())
        File::DeleteLeftover(std::exchange(game->UserBackupZipPath, std::string()));
    StandardCloudBackupManager::SetLastBackupDateTime(Clock::UtcNow());
    Milestones::Loading("Recovery Mode Start");
    StartLoadDB();
}
