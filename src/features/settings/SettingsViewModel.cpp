/*
 * Runs the settings screen apart from the sign-in and the backups: the switches, the choice of
 * panel and most of the buttons. The switches store no values: Read and Write get the property
 * concerned, tell by its address which setting it stands for, and pass the call to the game
 * controller, the sound service or the notification controller. Write then saves the preferences
 * and, with one exception, notifies the property so that its switch reads the stored value back.
 * The constructor fills in the texts and the style groups before it shows the main panel.
 */
#include "features/settings/SettingsViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/contests/StyleGroup.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "device/Desktop.h"
#include "engine/Application.h"
#include "features/settings/CustomerService.h"
#include "features/settings/SettingService.h"
#include "features/settings/StyleGroupElementViewModel.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/FacebookService.h"
#include "services/platform/NotificationController.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/SystemInfo.h"
#include "services/platform/VessaApplicationDetails.h"
#include "simulation/CharacterService.h"
#include "social/StandardCloudBackupManager.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/IMainMenu.h"

using Korrin::Services::QoxaGoogleAnalyticsService;
using Vessa::CustomerService::CustomerService;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

// The instance is used without a test, so a game controller must exist whenever this is called.
// Code that may run without one has to ask GameController::Instance() itself.
GameController& Game()
{
    return *GameController::Instance();
}

}

// The backup time starts at the present moment, so LastBackupDateTime holds a usable date even
// while no backup is known and UpdateCloudBackupTime returns early.
SettingsViewModel::SettingsViewModel(const Ptr<::UserDataService>& userDataService)
    : LastBackupDateTime(Clock::SteadyUtcNow())
{
    Game().GetAdvancedSettings();
    // Two versions are joined, that of the application and that of its database: 1.4 and 27 would
    // read "Version 1.4-27".
    VersionNumber = fmt::format("Version {}-{}", VessaApplicationDetails::CurrentDetails()->ApplicationVersion,
                                userDataService->GetGeneralConfigValue(DB::GeneralConfigType::app_db_version));
    ShowGoogleButton = Game().EnableGooglePlayGameButton;
    // The time is worked out twice: now, from what is already known, and again once the cloud has
    // answered. The callback ignores the record it is given, because UpdateCloudBackupTime reads
    // the manager's own data. It moves to the main thread before it touches the property.
    UpdateCloudBackupTime();
    StandardCloudBackupManager::GetLatestDynamo("", "", false, Weak(this, [this](const Json&) {
                                                    Vessa::Net::HandToMainThread(
                                                        Weak(this, [this] { UpdateCloudBackupTime(); }));
                                                }));
    // This does more than set the button's text: a login that belongs to another profile than this
    // game's is logged out here, as the screen opens.
    UpdateFacebookConnect(FacebookService()->IsLoggedIn());
    QoxaGoogleAnalyticsService::Instance()->LogScreen("Settings");
    if (const auto settings = Game().SettingService) {
        auto groups = settings->StyleGroupTypeList();
        // The list is sorted as a local copy. Ids 3, 1, 2 come out as 1, 2, 3, and groups with
        // equal ids keep the order the service gave them. Without a setting service the list stays
        // empty.
        std::ranges::stable_sort(groups, {}, &DB::StyleGroup::StyleGroupId);
        for (const auto& group : groups)
            StyleGroupList.Add(New<StyleGroupElementViewModel>(group->Title, group->Url, group->Country1,
                                                               group->Country2, group->Country3, group->Country4,
                                                               group->GameBrowser));
    }
    ShowMainPanel();
}

// The switches keep nothing of their own; each is a setting of the game that is stored as the player's.

namespace {

/// The switches that are plainly a setting of the game controller.
struct GameSwitch {
    // Pointers to members let one constant table serve whichever model and controller are passed
    // in later.
    ComputedProperty<bool> SettingsViewModel::* Property;
    bool (GameController::*Get)() const;
    void (GameController::*Set)(bool);
};

// A switch belongs here if it needs nothing beyond one getter and one setter of the controller; a
// new one then takes a single row. The order of the rows has no effect, since each names a
// different property. Switches that depend on another service or have side effects are handled in
// Read and Write.
constexpr GameSwitch GameSwitches[] = {
    {&SettingsViewModel::ConfirmGemPurchase, &GameController::ConfirmGemSpend, &GameController::SetConfirmGemSpend},
    {&SettingsViewModel::ConfirmCoinPurchase, &GameController::ConfirmCoinSpend, &GameController::SetConfirmCoinSpend},
    {&SettingsViewModel::ConfirmGemSlotPurchase, &GameController::ConfirmGemSlotPurchase,
     &GameController::SetConfirmGemSlotPurchase},
    {&SettingsViewModel::ConfirmQuickSell, &GameController::ConfirmQuickSell, &GameController::SetConfirmQuickSell},
    {&SettingsViewModel::ConfirmGemLookPurchases, &GameController::ConfirmGemLookPurchases,
     &GameController::SetConfirmGemLookPurchases},
    {&SettingsViewModel::ConfirmOrderUnlock, &GameController::ConfirmOrderUnlock,
     &GameController::SetConfirmOrderUnlock},
    {&SettingsViewModel::ConfirmExpandToggle, &GameController::ConfirmExpandToggle,
     &GameController::SetConfirmExpandToggle},
    {&SettingsViewModel::NoFurnitureToSellNotification, &GameController::NoFurnitureToSellNotify,
     &GameController::SetNoFurnitureToSellNotify},
    {&SettingsViewModel::RemoveFurnitureWithStock, &GameController::RemoveFurnitureWithStock,
     &GameController::SetRemoveFurnitureWithStock},
};

// A property is recognised by its address, so it must be a member of this very model; the same
// property of another instance finds nothing. Null means that the switch has no row, and the
// caller goes on to its own cases.
const GameSwitch* GameSwitchOf(const SettingsViewModel& model, const PropertyBase& which)
{
    for (const auto& entry : GameSwitches)
        if (&(model.*entry.Property) == &which)
            return &entry;
    return nullptr;
}

}

// Answers with the value in force at the moment of asking, so a setting changed elsewhere shows as
// soon as its property is read again.
bool SettingsViewModel::Read(const PropertyBase& which) const
{
    auto& game = Game();
    const auto notices = NotificationController();
    const auto sound = game.SoundService;
    if (const GameSwitch* entry = GameSwitchOf(*this, which))
        return (game.*entry->Get)();
    // Without a sound service both sound switches read off, rather than failing.
    if (&which == &MusicOn)
        return sound && sound->MusicOn();
    if (&which == &SoundOn)
        return sound && sound->SFXOn();
    if (&which == &EnableVideoAd)
        return game.EnableVideoAdFeature();
    // This test stands after the switches that do not need the notification controller, so that
    // those still read correctly when there is none.
    if (!notices)
        return false;
    if (&which == &MysteryBoxNotification)
        return notices->IsScheduleMysteryBoxNotication();
    if (&which == &FirstStockNotification)
        return notices->IsScheduleFirstStockNotification();
    if (&which == &AllStockNotification)
        return notices->IsScheduleAllStockNotification();
    if (&which == &ChallengeResultNotification)
        return notices->IsScheduleChallengeResultNotification();
    if (&which == &ChallengeStartNotification)
        return notices->IsScheduleChallengeStartNotification();
    return false;
}

// Passes the new value to the owner of the setting. Whichever branch is taken, the preferences are
// saved afterwards, so a branch need not save anything itself.
void SettingsViewModel::Write(const PropertyBase& which, bool value)
{
    auto& game = Game();
    const auto sound = game.SoundService;
    if (const GameSwitch* entry = GameSwitchOf(*this, which)) {
        (game.*entry->Set)(value);
    } else if (&which == &MusicOn) {
        // The sound service is called only for a real change; writing the value it already has
        // leaves it alone.
        if (sound && sound->MusicOn() != value)
            sound->SetMusicOn(value);
    } else if (&which == &SoundOn) {
        if (sound && sound->SFXOn() != value)
            sound->SetSFXOn(value);
    } else if (&which == &EnableVideoAd) {
        game.SetEnableVideoAdFeature(value);
        StatisticsService()->LogEvent("enable_video_ad", {{"status", value ? "True" : "False"}});
    } else if (const auto notices = NotificationController()) {
        // Turning on any one notice also lifts the general block on notifications, without which
        // the notice could not come through. Turning one off leaves the general permission as it
        // is.
        if (value && !notices->IsAllowNotification())
            notices->SetIsAllowNotification(true);
        if (&which == &MysteryBoxNotification) {
            notices->SetIsScheduleMysteryBoxNotication(value);
        } else if (&which == &FirstStockNotification) {
            notices->SetIsScheduleFirstStockNotification(value);
            // The two stock notices exclude each other. With the all-stock notice on, turning this
            // one on stores first-stock as true and all-stock as false. Turning one off does not
            // touch the other, so both may be off.
            if (value && notices->IsScheduleAllStockNotification()) {
                notices->SetIsScheduleAllStockNotification(false);
                // The value is stored before the Notify, since the other switch reads it from the
                // controller. Going to the controller directly rather than through Write keeps the
                // two branches from calling each other, and the one save below covers both
                // changes.
                AllStockNotification.Notify();
            }
        } else if (&which == &AllStockNotification) {
            notices->SetIsScheduleAllStockNotification(value);
            // The same rule from the other side: turning on the all-stock notice drops the
            // first-stock one and tells its switch.
            if (value && notices->IsScheduleFirstStockNotification()) {
                notices->SetIsScheduleFirstStockNotification(false);
                FirstStockNotification.Notify();
            }
        } else if (&which == &ChallengeResultNotification) {
            notices->SetIsScheduleChallengeResultNotification(value);
        } else if (&which == &ChallengeStartNotification) {
            notices->SetIsScheduleChallengeStartNotification(value);
        }
    }
    if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->Save();
    // The video-offer setting always reads off: told of the change, the switch would fall back at once, and every tap
    // would switch the offers on again. It shows what the player set until the screen is built again.
    if (&which != &EnableVideoAd)
        which.Notify();
}

void SettingsViewModel::OpenAddress(const std::string& address)
{
    Desktop::OpenUrl(address);
}

// The other flags are lowered before the wanted one is raised, here and in the two methods below,
// so that two panels are never shown at once, not even between the steps.
void SettingsViewModel::ShowMainPanel()
{
    ShowAdvanced = false;
    ShowGroups = false;
    ShowMain = true;
}

void SettingsViewModel::ShowAdvancedPanel()
{
    ShowMain = false;
    ShowGroups = false;
    ShowAdvanced = true;
}

void SettingsViewModel::ShowGroupsPanel()
{
    ShowMain = false;
    ShowAdvanced = false;
    ShowGroups = true;
}

bool SettingsViewModel::DoClose()
{
    // With the credits open, closing takes away only the credits and reports success. The settings
    // stay, and it takes a second call to close them.
    if (ShowCredits) {
        ShowCredits = false;
        QoxaGoogleAnalyticsService::Instance()->LogPrevScreen();
        return true;
    }
    QoxaGoogleAnalyticsService::Instance()->LogPrevScreen();
    // What the open screen had changed in the game is put back before the base class closes the
    // view: the panel flag is cleared and the characters are shown again.
    auto& game = Game();
    game.IsSettingPanelShowing = false;
    game.CharacterService->ShowCharacters(true);
    // Opening the settings hid the slot bar over the boutique.
    HeaderUIMessage restore = HeaderUIMessage::Restore();
    restore.ShowSlotBar = true;
    Publish(restore);
    return BaseNetworkViewModel::DoClose();
}

void SettingsViewModel::Unavailable()
{
    ShowAlert(AlertFactory::CreateComingSoonAlert());
}

void SettingsViewModel::ShowFacebookInfo()
{
    ShowAlert(AlertFactory::CreateFacebookInfo());
}

void SettingsViewModel::ShowGoogle()
{
    // The command belongs to the main menu, so without a menu the tap does nothing.
    if (const auto menu = Game().MainMenu())
        menu->ShowGoogleCommand.Execute();
}

void SettingsViewModel::ShowBackupHints()
{
    ShowAlert(AlertFactory::CreateCloudBackupHintsAlert());
}

void SettingsViewModel::TakeBoutiqueSnapshot()
{
    // The screen goes first, so that the picture holds the boutique alone; the menu outlives it.
    const auto menu = Game().MainMenu();
    // The menu is held in a local from before the close, so the rest of the method uses no member
    // of this model.
    DoClose();
    if (menu)
        menu->FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand.Execute(IMainMenu::BoutiqueSnapshotMode::Normal);
}

void SettingsViewModel::Exit()
{
    // The function runs only when the player confirms. It captures nothing, so it does not depend
    // on this model still being there. The notifications are scheduled before Quit because the
    // game is on its way out after that.
    ShowAlert(AlertFactory::CreateExitGameAlert(), [] {
        if (const auto notices = NotificationController())
            notices->ScheduleNotifications();
        Application::Quit();
    });
}

void SettingsViewModel::ReDownload()
{
    Log::Info("Redownload Button Clicked");
    // The download is asked for with the player's current level. Without the bundle service the
    // tap is only logged.
    if (const auto bundles = Game().QoxaBundleUpdateService)
        bundles->ForceDownloadBoutiqueBundle(UserDataService()->UserData()->UserLevel, {});
}

void SettingsViewModel::Email()
{
    // Building the list already does work: UserDbRefDataPath makes a fresh copy of the save, so it
    // must run before the mail is sent.
    std::vector<std::string> attachments{UserDbRefDataPath()};
    // The logs are listed by address, so the loop copies only their paths and not the logs.
    for (const TransactionLog* log :
         {&TransactionLogs::Debug(), &TransactionLogs::Coin(), &TransactionLogs::Gem(), &TransactionLogs::VipPoint(),
          &TransactionLogs::OldPurchase(), &TransactionLogs::Purchase(), &TransactionLogs::Time(),
          &TransactionLogs::Ticket()})
        attachments.push_back(log->LogFilePath());
    attachments.push_back(StandardCloudBackupManager::PlayerPreferenceFileNamePath());
    attachments.push_back(StandardCloudBackupManager::PlayerPreferenceDBFileNamePath());
    attachments.push_back(Vessa::IO::StoragePath::Instance()->LogPath() + "/Loading.dbg");
    CustomerService::SendOtherSuggestionsEmail(VessaApplicationDetails::CurrentDetails(),
                                               Vessa::SystemInfo::DeviceUniqueIdentifier(), nullptr, attachments);
}

// Copies the save under another name for the mail, so that the save itself is not what gets
// attached. The path is returned even when no copy was made, so it does not prove that the file
// exists.
std::string SettingsViewModel::UserDbRefDataPath()
{
    const auto storage = Vessa::IO::StoragePath::Instance();
    const std::string copy = storage->GetSecureDocumentPath("ref_data");
    const std::string save = storage->GetSecureDocumentPath(DatabaseManager::UserDbName);
    // The copy appears whole or not at all; without it the mail still goes, with the rest.
    try {
        // With no save yet there is nothing to copy. Only a FileError is caught below; any other
        // exception passes on to the caller.
        if (File::Exists(save))
            SQLite::DatabaseFile::Copy(save, copy);
    } catch (const FileError& error) {
        Log::Error("The save could not be copied for support: {}", error.what());
    }
    return copy;
}

void SettingsViewModel::ShowHiddenPoll()
{
    using namespace Vessa::Services::Polljoy;
    Log::Info("Poll for {} tagged {}", Vessa::SystemInfo::DeviceUniqueIdentifier(), CustomerService::PollUniqueTag());
    // The poll service is optional: TryResolve gives null when there is none, and the method ends
    // after its log line.
    const auto polls = ServiceContainer::TryResolve<IPolljoyService>();
    if (!polls)
        return;
    const auto details = VessaApplicationDetails::CurrentDetails();
    // The poll is asked for by version, level, paying or not, and tag. Missing application details
    // give an empty version instead of stopping the request.
    polls->GetPoll({.AppVersion = details ? details->ApplicationVersion : "",
                    .Level = UserDataService()->UserData()->UserLevel,
                    .User = CustomerService::HasUserPay() ? UserType::Pay : UserType::NonPay,
                    .Tags = CustomerService::PollUniqueTag()});
}
