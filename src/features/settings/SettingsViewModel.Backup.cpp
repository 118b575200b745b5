#include "features/settings/SettingsViewModel.h"

#include "app/Setup.h"
#include "app/boot/BackupFiles.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "device/Device.h"
#include "device/SignIn.h"
#include "engine/Application.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "kits/binding/ServiceContainer.h"
#include "net/NetworkStatus.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/FacebookService.h"
#include "services/platform/SystemInfo.h"
#include "social/DynamoDBService.h"
#include "social/StandardCloudBackupManager.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"

using Milestones::Breadcrumb;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

constexpr auto NoLogin = "none";
constexpr auto PlaceholderUserId = "UserId";

int LevelOf(const Json& record)
{
    return TryParseInt(record["user_level"].ToString()).value_or(0);
}

/// "2d3h4m ago", "1h30m ago", "5m ago": never less than a minute, and a moment ahead of now counts as now.
std::string AgeText(TimeSpan age)
{
    const int64_t minutes = std::max<int64_t>(0, age.Ticks() / TimeSpan::TicksPerMinute);
    const int64_t days = minutes / (24 * 60);
    const int64_t hours = minutes / 60 % 24;
    if (days >= 1)
        return fmt::format("{}d{}h{}m ago", days, hours, minutes % 60);
    if (minutes < 60)
        return fmt::format("{}m ago", std::max<int64_t>(1, minutes));
    return fmt::format("{}h{}m ago", hours, minutes % 60);
}

/// What a sign-in that cannot reach its server says. A device without a way to the servers is told to check its
/// network; one that has a way, whose servers did not answer, is told what the social features tell a request that
/// failed, since its network may well be fine.
Ptr<Corvane::Bindwell::Plugins::UserInteraction::Alert> ServersUnreachableAlert()
{
    if (Device::Reachability() == NetworkReachability::NotReachable)
        return AlertFactory::CreateNetworkProblemAlert("");
    return AlertFactory::CreateAttentionAlert(DynamoDBService::DefaultErrorMsg);
}

}

// The login

void SettingsViewModel::UpdateFacebookConnect(bool isLoggedIn)
{
    const auto facebook = FacebookService();
    const auto& own = DynamoDBService::MyUserProfile();
    bool connected = false;
    if (own->user_id == PlaceholderUserId) {
        connected = facebook->FacebookId() != NoLogin;
    } else if (isLoggedIn) {
        // A login that belongs to another profile than this game's is let go.
        if (facebook->FacebookId() != own->facebook_id && own->facebook_id != NoLogin) {
            facebook->SetFacebookId(NoLogin);
            facebook->LogOut();
        } else {
            connected = true;
        }
    }
    // The sign-in is the account of this game's own server, so the button names no outside network.
    FacebookConnect = fmt::format("{} (Backup & Transfer)", connected ? "Sign Out" : "Sign In");
}

void SettingsViewModel::FacebookLogin()
{
    const auto facebook = FacebookService();
    if (facebook->IsSessionValid() && facebook->IsLoggedIn()) {
        // The button reads "Disconnect" here too, so it unlinks.
        facebook->LogOut();
        LoadStatus = LoadingStatus::LOADING;
        Unlink();
        LoadStatus = LoadingStatus::SUCCESS;
        return;
    }
    if (!facebook->IsLoggedIn()) {
        // The account lives on the server: with no connection the button says so rather than doing nothing.
        if (Vessa::Net::NetworkStatus::NetworkReachability == Vessa::Net::AdapterConnectivity::NotReachable)
            return ShowAlert(ServersUnreachableAlert());
        // The link looks the login's profile up, which is never asked for while the social features are off (as
        // when the start found no server to switch them on): the loading would wait for ever, after a name and a
        // pass phrase had been typed. The button says what the profile says then, before asking for the account.
        if (const auto game = GameController::Instance(); game && !game->IsSocialFeatureEnabled)
            return ShowAlert(AlertFactory::CreateConnectionFailedAlert("7001"));
        LoadStatus = LoadingStatus::LOADING;
        facebook->OnLogInSuceeded = Weak(this, &SettingsViewModel::OnFacebookLoginSuccessChange);
        facebook->OnLoginFailure = Weak(this, [this](const std::string& error) {
            LoadStatus = LoadingStatus::SUCCESS;
            FacebookService()->OnLogInSuceeded = nullptr;
            // A player who calls the sign-in off has not met a fault, and is told nothing.
            if (error == SignIn::CancelledMessage)
                return Log::Info("login cancelled: {}", error);
            Log::Error("login failure!!! {}", error);
            // A server that went away after the button was pressed is told as the button tells it.
            if (error == SignIn::UnreachableMessage)
                return ShowAlert(ServersUnreachableAlert());
            ShowAlert(AlertFactory::CreateCustomAlert("Sign In Failed", error));
        });
        facebook->LogIn();
        return;
    }
    Breadcrumb("is facebook login");
    Log::Info("Facebook service id : {}", facebook->FacebookId());
    Unlink();
}

void SettingsViewModel::Unlink()
{
    const auto facebook = FacebookService();
    facebook->LogOut();
    facebook->SetFacebookId(NoLogin);
    UserProfile::SetUserId("");
    DynamoDBService::MyUserProfile()->user_id.clear();
    Setup::RegisterSocialMediaService(nullptr);
    UpdateFacebookConnect(false);
}

void SettingsViewModel::OnFacebookLoginSuccessChange()
{
    Log::Info("OnLogInSuceeded");
    const auto facebook = FacebookService();
    facebook->OnLogInSuceeded = nullptr;
    PrepareFacebookLogin(facebook->FacebookId());
}

void SettingsViewModel::PrepareFacebookLogin(const std::string& facebookId, const std::string& /*facebookAccessToken*/)
{
    Breadcrumb("prepare facebook login : " + facebookId);
    const auto answered = Weak(this, [this, facebookId](LoadingStatus status, const Ptr<UserProfile>& profile) {
        if (status != LoadingStatus::SUCCESS || !profile) {
            // The link stays as it was; the player may try again.
            LoadStatus = LoadingStatus::SUCCESS;
            return;
        }
        const auto& own = DynamoDBService::MyUserProfile();
        Breadcrumb(fmt::format("server {}, local {}", profile->user_id, own->user_id));
        if (profile->user_id == own->user_id) {
            Breadcrumb("same user profile id !!");
            Log::Info("same user profile id !!");
        } else if (profile->user_id != PlaceholderUserId) {
            // Without an answer nothing is offered, neither that profile's backup nor the upload over it.
            StandardCloudBackupManager::GetLatestDynamo(
                profile->device_unique_id, profile->facebook_id, false,
                Weak(this,
                     [this, profile, facebookId](const Json& record) {
                         Vessa::Net::HandToMainThread(Weak(this, [this, profile, facebookId, record] {
                             OfferOtherProfileBackup(profile, facebookId, record);
                         }));
                     }),
                Weak(this, [this] { LoadStatus = LoadingStatus::SUCCESS; }));
            return;
        }
        Link(facebookId);
    });
    DynamoDBService::GetUserProfile(answered, facebookId, false, true);
}

void SettingsViewModel::Link(const std::string& facebookId)
{
    const auto& own = DynamoDBService::MyUserProfile();
    own->facebook_id = facebookId;
    DynamoDBService::UpdateFacebookId(*own, nullptr);
    StandardCloudBackupManager::DailyBackup(UserDataService()->UserData()->UserLevel, facebookId, "");
    FacebookService()->SetFacebookId(facebookId);
    UpdateFacebookConnect(true);
    LoadStatus = LoadingStatus::SUCCESS;
}

void SettingsViewModel::OfferOtherProfileBackup(const Ptr<UserProfile>& profile, const std::string& facebookId,
                                                const Json& newest)
{
    LoadStatus = LoadingStatus::SUCCESS;
    if (newest.IsNull())
        return QueueUploadOffer(profile, facebookId);
    const Json record = newest;
    // Which backup is on offer: nothing has failed, and a user id and a path do not belong among the errors.
    const std::string backupLine = fmt::format("   {}::{}", profile->user_id, record["backup_path"].ToString());
    Log::Info("{}", backupLine);
    const auto restore = Weak(this, [this, profile, facebookId, record, backupLine] {
        LoadStatus = LoadingStatus::LOADING;
        Log::Info("{}", backupLine);
        profile->facebook_id = facebookId;
        DynamoDBService::UpdateDeviceUniqueId(
            *profile, Weak(this, [this, profile, record](LoadingStatus status, const std::string&) {
                if (status != LoadingStatus::SUCCESS) {
                    LoadStatus = LoadingStatus::SUCCESS;
                    return;
                }
                UserProfile::SetUserId(profile->user_id);
                GetHighestLevelUserDB(&record);
            }));
    });
    // The age shown is that of the backup on offer, not of this device's last one.
    const DateTime uploaded = StandardCloudBackupManager::StringToDateTime(record["upload_time"].ToString());
    ShowAlert(AlertFactory::CreateCloudBackupConfrimAlert(LevelOf(record), UserDataService()->UserData()->UserLevel,
                                                          uploaded),
              restore, Weak(this, [this, profile, facebookId] { QueueUploadOffer(profile, facebookId); }));
}

void SettingsViewModel::QueueUploadOffer(const Ptr<UserProfile>& profile, const std::string& facebookId)
{
    Vessa::Net::HandToMainThread(UploadedCurrentProgress(profile, facebookId));
}

Routine SettingsViewModel::UploadedCurrentProgress(Ptr<UserProfile> userProfile, std::string fbId)
{
    co_yield ContinueAfterSeconds{1.5f};
    const auto uploaded = Weak(this, [this, userProfile, fbId](LoadingStatus status, const std::string&) {
        if (status != LoadingStatus::SUCCESS)
            return;
        DynamoDBService::MyUserProfile() = userProfile;
        UserProfile::SetUserId(userProfile->user_id);
        StandardCloudBackupManager::DailyBackup(UserDataService()->UserData()->UserLevel, fbId, "");
        FacebookService()->SetFacebookId(fbId);
        UpdateFacebookConnect(true);
        LoadStatus = LoadingStatus::SUCCESS;
    });
    ShowAlert(AlertFactory::CreateUploadCurrentProgress(),
              Weak(this, [userProfile, uploaded] { DynamoDBService::UpdateDeviceUniqueId(*userProfile, uploaded); }),
              Weak(this, [this] {
                  const auto facebook = FacebookService();
                  facebook->LogOut();
                  const auto& own = DynamoDBService::MyUserProfile();
                  // The login was stored when it succeeded; refusing the offer lets it go again, or later backups
                  // would go up under it.
                  facebook->SetFacebookId(NoLogin);
                  if (own->facebook_id != NoLogin) {
                      own->facebook_id = NoLogin;
                      DynamoDBService::UpdateFacebookId(*own, nullptr);
                  }
                  UpdateFacebookConnect(false);
                  LoadStatus = LoadingStatus::SUCCESS;
              }));
}

// The backups

void SettingsViewModel::UpdateCloudBackupTime()
{
    const Json& highest = StandardCloudBackupManager::HighestLevelData;
    const auto local = StandardCloudBackupManager::LastBackupDateTime();
    if (highest.IsNull() && !local) {
        LastBackUpTime = "Not Yet";
        return;
    }
    const Json* uploaded = highest.IsNull() ? nullptr : highest.Find("upload_time");
    const auto cloud =
        uploaded ? std::optional(StandardCloudBackupManager::StringToDateTime(uploaded->ToString())) : std::nullopt;
    if (cloud && LevelOf(highest) > UserDataService()->UserData()->UserLevel)
        LastBackupDateTime = *cloud;
    else if (local)
        LastBackupDateTime = *local;
    else if (cloud)
        // A backup that is not ahead of the player is still the last one there is.
        LastBackupDateTime = *cloud;
    LastBackUpTime = AgeText(Clock::SteadyUtcNow() - LastBackupDateTime);
}

void SettingsViewModel::AdvancedButton()
{
    ShowAdvancedPanel();
    if (!StandardCloudBackupManager::BackupDataList)
        return;
    const Json& highest = StandardCloudBackupManager::HighestLevelData;
    const bool isAhead = !highest.IsNull() && LevelOf(highest) > UserDataService()->UserData()->UserLevel;
    ShowRestoreButton = isAhead;
    if (isAhead)
        RestoreText = "Restore progress";
}

void SettingsViewModel::RestoreButton()
{
    Log::Info("Restore Button Clicked");
    SettingsRestoreDB();
}

void SettingsViewModel::SettingsRestoreDB()
{
    Log::Info("Show restoredb!!!!!");
    LoadStatus = LoadingStatus::LOADING;
    if (!StandardCloudBackupManager::BackupDataList) {
        LoadStatus = LoadingStatus::SUCCESS;
        return;
    }
    LoadStatus = LoadingStatus::SUCCESS;
    ShowAlert(AlertFactory::CreateCloudBackupConfrimAlert(LevelOf(StandardCloudBackupManager::HighestLevelData),
                                                          UserDataService()->UserData()->UserLevel, LastBackupDateTime),
              Weak(this, [this] { GetHighestLevelUserDB(nullptr); }));
}

void SettingsViewModel::GetHighestLevelUserDB(const Json* record)
{
    const Json chosen = record ? *record : StandardCloudBackupManager::HighestLevelData;
    LoadStatus = LoadingStatus::LOADING;
    const std::string address =
        StandardCloudBackupManager::BackupStoreAddress() + "user_db_backup/" + chosen["backup_path"].ToString();
    StandardCloudBackupManager::GetLatestS3(address, Keep(this, [this](const std::string& folder) {
                                                Vessa::Net::HandToMainThread(
                                                    Keep(this, [this, folder] { InstallBackup(folder); }));
                                            }));
}

void SettingsViewModel::InstallBackup(const std::string& folder)
{
    const auto failed = [this](bool isUnsound) {
        LoadStatus = LoadingStatus::SUCCESS;
        ShowAlert(isUnsound ? AlertFactory::CreateBackupDamagedAlert()
                            : AlertFactory::CreateConnectionFailedAlert("7005"));
    };
    // A download that failed leaves no folder, and the save stays open.
    if (folder.empty())
        return failed(false);
    const auto manager = ServiceContainer::Resolve<DatabaseManager>();
    // The files go in together or not at all: half a backup beside half of the old save would be neither.
    if (const auto outcome = BackupFiles::RestoreProgress(folder, *manager); outcome != BackupFiles::Outcome::Restored)
        return failed(outcome == BackupFiles::Outcome::Unsound);
    const auto config = UserConfigService::Instance();
    config->SetBool(UserConfigKey::RecoveryMode, true);
    config->SetString(UserConfigKey::Device_ID, Vessa::SystemInfo::DeviceUniqueIdentifier());
    Vessa::IO::Preferences::Instance()->Save();
    // The save is closed and the restored one opens only at the next start: the game tick stops, so that nothing
    // reaches for the closed save before the game ends.
    if (const auto game = GameController::Instance())
        game->EnableGameTick(false);
    Application::Quit();
}
