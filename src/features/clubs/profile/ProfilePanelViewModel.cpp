#include "features/clubs/profile/ProfilePanelViewModel.h"

#include "app/Setup.h"
#include "bundles/DownloadProgressViewModel.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/Item.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/clubs/FilterService.h"
#include "features/clubs/profile/PortfolioElementViewModel.h"
#include "features/clubs/profile/ProfileStatus.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/FacebookService.h"
#include "services/platform/VersionController.h"
#include "simulation/CharacterService.h"
#include "simulation/DialogCharacter.h"
#include "social/DynamoDBService.h"
#include "social/SocialWebService.h"
#include "social/StandardCloudBackupManager.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "world/FurnitureService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;
using Vessa::IO::StoragePath;
using Vessa::Net::Datamodel::RequestPriority;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

GameController& Game()
{
    return *GameController::Instance();
}

int OwnLevel()
{
    const auto& own = DynamoDBService::MyUserProfile();
    return own ? own->UserLevel() : 0;
}

void LogSocial(const std::string& action)
{
    QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(action, OwnLevel());
}

int Length(const std::string& text)
{
    return Strings::Length(text);
}

}

ProfilePanelViewModel::ProfilePanelViewModel() : ProgressViewModel(New<DownloadProgressViewModel>()) {}

void ProfilePanelViewModel::ShowProfile(Params para)
{
    Enabled = true;
    Init(std::move(para));
}

void ProfilePanelViewModel::Init(Params para)
{
    _closed = false;
    _askedAgainAfterFailure = false;
    Korrin::Services::FurnitureService::GetLast7DaysEarn();
    ShowDownloadNewVersionMsg = false;
    const auto characters = Game().CharacterService;
    if (characters && characters->CanSelectCharacter)
        characters->HideCharacters();
    _parameter = std::move(para);

    // While the social features are off the profile is never fetched, so waiting for it would wait for ever.
    if (!Game().IsSocialFeatureEnabled) {
        SecondInit(LoadingStatus::FAIL);
        return;
    }
    const auto waitForProfile = [this] {
        LoadStatus = LoadingStatus::LOADING;
        _profileChanged = DynamoDBService::OnProfileChanged.Subscribe(this, &ProfilePanelViewModel::SecondInit);
        NeedRemoveProfileChanged = true;
    };
    switch (DynamoDBService::ProfileStatus) {
    case LoadingStatus::SUCCESS: SecondInit(LoadingStatus::SUCCESS); return;
    case LoadingStatus::LOADING: waitForProfile(); return;
    case LoadingStatus::FAIL:
        // The failure is an earlier fetch's, perhaps from while the servers were away: the opening asks again, and
        // says to check the network only when its own fetch fails too.
        waitForProfile();
        _askedAgainAfterFailure = true;
        Setup::RegisterSocialMediaService({});
        return;
    default:
        waitForProfile();
        // The fetch raises OnProfileChanged itself, so the set-up needs no callback of its own.
        Setup::RegisterSocialMediaService({});
        return;
    }
}

void ProfilePanelViewModel::SecondInit(LoadingStatus status)
{
    if (_closed)
        return;
    if (status == LoadingStatus::FAIL) {
        LoadStatus = LoadingStatus::FAIL;
        if (std::exchange(_askedAgainAfterFailure, false)) {
            ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
            DoClose();
            return;
        }
        ShowAlert(AlertFactory::CreateConnectionFailedAlert("7001"), Weak(this, [this] { DoClose(); }));
        return;
    }
    if (status != LoadingStatus::SUCCESS || UserProfile.Get())
        return;
    const auto& selected = _parameter.Profile;
    if (const auto& mine = DynamoDBService::MyUserProfile();
        selected && (!mine || selected->user_id != mine->user_id)) {
        UserProfile = selected;
        QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialSocialOtherPlayerProfile");
        IsMe = false;
        FetchOtherDatabase();
        return;
    }
    const auto own = DynamoDBService::RefreshMyUserProfile();
    // The server hears of the level when the panel closes; the panel shows the one the player has now.
    if (own)
        own->user_level = fmt::format("{}", UserDataService()->UserData()->UserLevel);
    UserProfile = own;
    QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialSocialProfile");
    IsMe = true;
    LoadStatus = LoadingStatus::SUCCESS;
    Connection = UserDataService()->Connection();
    OnDBLoaded();
}

bool ProfilePanelViewModel::IsSafeProfileFileName(std::string_view userId)
{
    return !userId.empty() && userId.find_first_of("/\\") == std::string_view::npos &&
           userId.find("..") == std::string_view::npos && userId.find('\0') == std::string_view::npos;
}

std::string ProfilePanelViewModel::ProfileDatabaseName(const std::string& userId)
{
    return fmt::format("{}/{}.dk", ProfileFolder, userId);
}

void ProfilePanelViewModel::FetchOtherDatabase()
{
    LoadStatus = LoadingStatus::LOADING;
    const auto profile = UserProfile.Get();
    // The id names a file of ours, and comes from the server: one that could name a path elsewhere is not used.
    if (!IsSafeProfileFileName(profile->user_id))
        return ShowWithoutDatabase();
    // The look-up takes empty ids for this device's own: a player known by neither has no backup to show.
    const std::string login = Strings::Trim(profile->facebook_id);
    if (profile->device_unique_id.empty() && (login.empty() || login == "none")) {
        OnBackupFound(Json());
        return;
    }
    StandardCloudBackupManager::GetLatestDynamo(profile->device_unique_id, profile->facebook_id, true,
                                                Weak(this, &ProfilePanelViewModel::OnBackupFound),
                                                Weak(this, [this] { OnBackupFound(Json()); }));
}

void ProfilePanelViewModel::OnBackupFound(const Json& record)
{
    if (_closed || !UserProfile.Get())
        return;
    const std::string path = record.IsTable() ? record["backup_path"].ToString() : std::string();
    if (path.empty()) {
        ShowWithoutDatabase();
        return;
    }
    StandardCloudBackupManager::GetLatestS3(StandardCloudBackupManager::BackupStoreAddress() + "user_db_backup/" + path,
                                            Weak(this, [this](const std::string& folder) {
                                                // On the download's worker, which may end after the game closed.
                                                Vessa::Net::HandToMainThread(
                                                    Weak(this, [this, folder] { OpenFetchedDatabase(folder); }));
                                            }));
}

bool ProfilePanelViewModel::InstallFetchedDatabase(const std::string& folder, const std::string& userId)
{
    if (folder.empty() || !IsSafeProfileFileName(userId))
        return false;
    // A backup holds the preferences' database beside the player's; only the player's is the one to show.
    const std::string source = Path::Join(folder, DatabaseManager::UserDbName);
    if (!File::Exists(source))
        return false;
    const auto storage = StoragePath::Instance();
    const std::string target = storage->GetSecureDocumentPath(ProfileDatabaseName(userId));
    try {
        Directory::Create(storage->GetSecureDocumentPath(ProfileFolder));
        File::Copy(source, target, true);
    } catch (const std::exception& error) {
        Log::Error("File copy failed:{}", error.what());
    }
    return File::Exists(target);
}

void ProfilePanelViewModel::OpenFetchedDatabase(const std::string& folder)
{
    if (_closed || !UserProfile.Get())
        return;
    const std::string userId = UserProfile->user_id;
    if (!InstallFetchedDatabase(folder, userId)) {
        ShowWithoutDatabase();
        return;
    }
    const auto manager = New<DatabaseManager>();
    manager->Name = ProfileDatabaseName(userId);
    manager->AttachmentNames = {DatabaseManager::AppDbName};
    manager->Connected.Add(this, [this](const Ptr<SQLite::ISQLiteConnection>& connection) {
        Connection = connection;
        LoadStatus = LoadingStatus::SUCCESS;
        OnDBLoaded();
    });
    _fetchedDatabase = manager;
    try {
        manager->Connect();
    } catch (const std::exception& error) {
        Log::Error("Profile database: {}", error.what());
        _fetchedDatabase = nullptr;
        ShowWithoutDatabase();
    }
}

void ProfilePanelViewModel::ShowWithoutDatabase()
{
    LoadStatus = LoadingStatus::SUCCESS;
    // The figure, the facts and the portfolio are all read from the player's progress: without it the panel keeps to
    // the profile's own texts.
    ShowAlert(AlertFactory::CreateShowUserPorfileAlert());
}

void ProfilePanelViewModel::OnDBLoaded()
{
    LoadProfileStatusList();
    ShowFigure();
}

void ProfilePanelViewModel::ShowFigure()
{
    auto& game = Game();
    game.IsProfilePanelShowing = true;
    if (game.CharacterService)
        game.CharacterService->HideCharacters();
    if (game.DialogCamera)
        _dialogCameraDepth = game.DialogCamera->Depth;

    const auto profile = UserProfile.Get();
    const int vipLevel = TryParseInt(profile->vip_level).value_or(0);
    const auto vip = UserDataService()->GetVIPLevelConfig(vipLevel);
    VIPTitle = vip && vip->VipLevel > 0 && IsMe ? vip->DisplayName : std::string();

    if (!game.CharacterService)
        return;
    if (profile->wearing_list.empty()) {
        CreateDialogCharacter(false);
        TurnDialogCamera(true);
        _dialogCharacter->PlayIdleAnimation();
        return;
    }
    const auto versions = VersionController();
    if (!IsMe && versions && !versions->ViewProfileEnabled(profile->gameVersion)) {
        ShowDownloadNewVersionMsg = true;
        return;
    }
    CreateDialogCharacter(true);
    if (IsMe) {
        WearCharacterCloths();
    } else if (const auto bundles = game.QoxaBundleUpdateService) {
        const int downloads = bundles->CheckUserProfileAssetDownload(
            _dialogCharacter, *profile, "", Weak(this, &ProfilePanelViewModel::WearCharacterCloths));
        if (downloads > 0)
            ProgressViewModel->StartLoadAvatarItems(_dialogCharacter,
                                                    Weak(this, &ProfilePanelViewModel::WearCharacterCloths));
        else if (!bundles->UseNewBundleUpdateService())
            WearCharacterCloths();
    } else {
        WearCharacterCloths();
    }
    if (_dialogCharacter && _dialogCharacter->EquipmentController)
        _dialogCharacter->EquipmentController->PlayAssetAnimations();
}

void ProfilePanelViewModel::CreateDialogCharacter(bool withOutfit)
{
    const auto characters = Game().CharacterService;
    if (_dialogCharacter)
        characters->RemoveDialogCharacter(std::exchange(_dialogCharacter, nullptr));
    if (withOutfit) {
        _dialogCharacter = characters->CreateDialogCharacter(1, Korrin::Services::DialogPosition::Profile);
        return;
    }
    // The player's own figure keeps what it wears; anyone else who stored no look wears the first outfit.
    const auto profile = UserProfile.Get();
    _dialogCharacter = IsMe || !profile
                           ? characters->CreateDialogCharacter(1, Korrin::Services::DialogPosition::Profile)
                           : characters->CreateDialogCharacter(1, LookOf(*profile, *UserDataService()),
                                                               Korrin::Services::DialogPosition::Profile);
    _dialogCharacter->Dress();
}

void ProfilePanelViewModel::WearCharacterCloths()
{
    const auto profile = UserProfile.Get();
    if (_closed || !_dialogCharacter || !profile)
        return;
    if (!_isContactInfoEnabled) {
        TurnDialogCamera(true);
        PlayIdleAnimation();
    }
    _dialogCharacter->Dress(_dialogCharacter->GetWearCloth(profile->wearing_list));
}

void ProfilePanelViewModel::PlayIdleAnimation() const
{
    if (!_dialogCharacter)
        return;
    const auto profile = UserProfile.Get();
    if (!profile) {
        _dialogCharacter->PlayIdleAnimation();
        return;
    }
    _dialogCharacter->PlayIdleAnimation(profile->face_animation_asset_path, profile->body_animation_asset_path);
}

void ProfilePanelViewModel::TurnDialogCamera(bool on) const
{
    auto& game = Game();
    if (!game.DialogCamera)
        return;
    if (on)
        game.TurnOnDialogCamera();
    else
        game.TurnOffDialogCamera();
}

std::vector<std::string> ProfilePanelViewModel::LookOf(const ::UserProfile& profile, ::UserDataService& player)
{
    if (!profile.wearing_list.empty())
        return profile.wearing_list;
    std::vector<std::string> look;
    for (const auto& item : player.GetItemListForCharacter(1))
        look.push_back(fmt::format("{}", item->ItemId));
    return look;
}

bool ProfilePanelViewModel::IsDownloadingAvatar() const
{
    return ProgressViewModel->IsDownloading;
}

void ProfilePanelViewModel::SetContactInfoEnabled(bool enabled)
{
    _isContactInfoEnabled = enabled;
    IsContactInfoEnabled.Notify();
    if (enabled) {
        QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialContactInfo");
        TurnDialogCamera(false);
        return;
    }
    if (!IsDownloadingAvatar() && _dialogCharacter) {
        TurnDialogCamera(true);
        PlayIdleAnimation();
    }
}

void ProfilePanelViewModel::SetReturnToProfile()
{
    IsReturnToProfile = true;
    // The panel comes back on the same player.
    Game().QueuePopupService->EnqueuePopupState(QueuePopupState::Profile, _parameter.Profile);
}

// Social login

void ProfilePanelViewModel::ConnectFacebook()
{
    FacebookService()->LogIn();
}

void ProfilePanelViewModel::DisconnectFacebook()
{
    ConnectedFacebook = false;
    FacebookService()->LogOut();
}

// Editing

void ProfilePanelViewModel::RefuseEdit(const std::string& alert, bool cameraOff)
{
    UserProfile.Notify();
    if (cameraOff)
        TurnDialogCamera(false);
    ShowAlert(AlertFactory::CreateAttentionAlert(alert), Weak(this, [this, cameraOff] {
                  if (cameraOff && _dialogCharacter)
                      TurnDialogCamera(true);
              }));
}

void ProfilePanelViewModel::EditNameFinish(std::string name)
{
    if (const int length = Length(name); length > DynamoDBService::MAX_NAME_LIMIT)
        return RefuseEdit(fmt::format("Max {} characters (now {})", DynamoDBService::MAX_NAME_LIMIT, length), true);
    name = FilterService::RemoveEmoji(name, true);
    if (!FilterService::IsValidString(name))
        return RefuseEdit("Please try a different name.", true);
    const auto shown = UserProfile.Get();
    if (!shown || name.empty() || name == shown->user_display_name)
        return;
    LoadStatus = LoadingStatus::LOADING;
    const auto update = shown->Clone();
    update->user_display_name = name;
    DynamoDBService::UpdateUserName(*update, Weak(this, [this, name](LoadingStatus status, const std::string& text) {
        LoadStatus = status;
        if (status != LoadingStatus::SUCCESS) {
            TurnDialogCamera(false);
            ShowAlert(AlertFactory::CreateAttentionAlert(text), Weak(this, [this] { TurnDialogCamera(true); }));
            return;
        }
        LogSocial("Update_Name");
        DynamoDBService::MyUserProfile()->user_display_name = name;
        if (const auto profile = UserProfile.Get())
            profile->user_display_name = name;
        UserProfile.Notify();
    }));
}

void ProfilePanelViewModel::EditDescriptionFinish(std::string text)
{
    if (const int length = Length(text); length > DynamoDBService::MAX_STATUS_MSG_LIMIT)
        return RefuseEdit(fmt::format("Max {} characters (now {})", DynamoDBService::MAX_STATUS_MSG_LIMIT, length),
                          true);
    text = FilterService::RemoveEmoji(text, false);
    if (!FilterService::IsValidString(text))
        return RefuseEdit("Please try another status.", true);
    if (Strings::Trim(text).empty())
        text = "none";
    const auto shown = UserProfile.Get();
    if (!shown || text == shown->status_message)
        return;
    LoadStatus = LoadingStatus::LOADING;
    const auto update = shown->Clone();
    update->user_display_name.clear();
    update->status_message = text;
    DynamoDBService::UpdateUserDescription(
        *update, Weak(this, [this, text](LoadingStatus status, const std::string& message) {
            LoadStatus = status;
            if (status != LoadingStatus::SUCCESS) {
                TurnDialogCamera(false);
                ShowAlert(AlertFactory::CreateAttentionAlert(message), Weak(this, [this] { TurnDialogCamera(true); }));
                return;
            }
            LogSocial("Update_Description");
            const std::string stored = text == "none" ? std::string() : text;
            DynamoDBService::MyUserProfile()->status_message = stored;
            if (const auto profile = UserProfile.Get())
                profile->status_message = stored;
            UserProfile.Notify();
        }));
}

void ProfilePanelViewModel::EditContactInfoFinish(std::string info)
{
    const auto& own = DynamoDBService::MyUserProfile();
    if (own && info == own->contact_info)
        return;
    if (Strings::Trim(info).empty())
        info = "none";
    if (const int length = Length(info); length > DynamoDBService::MAX_CONTACT_INFO_LIMIT)
        return RefuseEdit(fmt::format("Max {} characters (now {})", DynamoDBService::MAX_CONTACT_INFO_LIMIT, length),
                          true);
    if (!FilterService::IsValidString(info)) {
        ShowAlert(AlertFactory::CreateAttentionAlert("We can't use that. Please try something different."));
        return;
    }
    const auto shown = UserProfile.Get();
    if (!shown)
        return;
    LoadStatus = LoadingStatus::LOADING;
    const auto update = shown->Clone();
    update->contact_info = info;
    DynamoDBService::UpdateUserContactInfo(*update, Weak(this, [this, info](LoadingStatus status, const std::string&) {
        LoadStatus = status;
        if (status != LoadingStatus::SUCCESS)
            return;
        LogSocial("Update_Contact_Info");
        const std::string stored = info == "none" ? std::string() : info;
        DynamoDBService::MyUserProfile()->contact_info = stored;
        if (const auto profile = UserProfile.Get())
            profile->contact_info = stored;
        UserProfile.Notify();
    }));
}

// Another player, by id

void ProfilePanelViewModel::ShowOtherPlayer(const std::string& userId)
{
    if (userId.empty())
        return;
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    const auto request = Vessa::WebService::Social::SocialWebService().ActionGetUserProfilesByUserId(
        details ? details->AppCode : std::string(), userId, "", details ? details->ApplicationVersion : std::string(),
        "", [userId](const JsonResponse& reply, auto&) {
            const Json& table = reply.GetJsonData();
            for (const auto& member : table.Members()) {
                if (!member.Value.IsList())
                    continue;
                for (const Json& found : member.Value.Items()) {
                    if (!found.IsTable() || found["user_id"].ToString() != userId)
                        continue;
                    // Over the screen that asked, which the player comes back to: the queue of popups would leave
                    // that screen for the boutique.
                    Ptr<::UserProfile> profile;
                    try {
                        profile = New<::UserProfile>(found);
                    } catch (const std::exception& error) {
                        Log::Warning("Profile of {}: {}", userId, error.what());
                        return;
                    }
                    ShowViewModel<ProfilePanelViewModel>({.Profile = profile});
                    return;
                }
            }
        });
    request->Commit(RequestPriority::High);
}

// Closing

void ProfilePanelViewModel::RemoveProfileChanged()
{
    if (!NeedRemoveProfileChanged)
        return;
    _profileChanged = {};
    NeedRemoveProfileChanged = false;
}

bool ProfilePanelViewModel::DoClose()
{
    if (_closed)
        return false;
    _closed = true;
    if (_fetchedDatabase) {
        std::exchange(_fetchedDatabase, nullptr)->Disconnect();
        Connection = nullptr;
    }
    RemoveProfileChanged();
    UserProfile = nullptr;
    ProgressViewModel->HideDownlaodCommand.Execute();
    LoadStatus = LoadingStatus::IDLE;
    auto& game = Game();
    if (_dialogCharacter) {
        if (game.DialogCamera)
            game.DialogCamera->Depth = _dialogCameraDepth;
        TurnDialogCamera(false);
        game.CharacterService->RemoveDialogCharacter(std::exchange(_dialogCharacter, nullptr));
    }
    if (game.CharacterService)
        game.CharacterService->ShowCharacters(true);
    if (IsMe)
        DynamoDBService::UpdateUserLevel();
    game.IsProfilePanelShowing = false;
    return BaseNetworkViewModel::DoClose();
}

void ProfilePanelViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    ReportToOpener();
    if (const auto onDispose = std::exchange(OnDispose, nullptr))
        onDispose();
}

void ProfilePanelViewModel::OnUIClosed()
{
    DoClose();
    Dispose();
}

DESCRIBE(ProfilePanelViewModel)
{
    Base<BaseNetworkViewModel>();
    FIELDS(UserProfile, Enabled, ConnectedFacebook, ShowAdsRemoveText, Message, IsContactInfoEnabled, ProfileStatusList,
           PortfolioElementList, IsProfileStatusCreated, ShowDownloadNewVersionMsg, SelectedPortfolio, VIPTitle,
           ConnectFacebookCommand, DisconnectFacebookCommand, EditNameFinishCommand, EditDescriptionFinishCommand,
           EditContactInfoFinishCommand, UpdateProfilePicCommand, DisappearCommand, PortfolioDressupCommand,
           PortfolioBoutiqueCommand, PortfolioMakeupCommand, PortfolioDailyCommand, PortfolioClientCommand);
}
