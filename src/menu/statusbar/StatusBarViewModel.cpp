/*
 * Turns the player's experience, level, VIP points and keys into the labels and bar values of the
 * status bar, and opens and closes the chat and popups that belong to it. The constructor takes
 * the main menu, OnConstructed builds the child view models and starts watching the user data, and
 * Init then queues the first club update on the main thread. DoSocial chooses what a tap on the
 * chat does from the connection, the club status and IsLoadedHistory, which the chat handlers of
 * the same class keep up to date. Failed connections end in ReportNoConnection, which registers
 * with the social service again.
 */
#include "menu/statusbar/StatusBarViewModel.h"

#include "app/Setup.h"
#include "bundles/DownloadProgressViewModel.h"
#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/build/DecorateViewModel.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/chat/ChatElementViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/store/VIPPanelViewModel.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "menu/MainMenuViewModel.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "social/DynamoDBService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "ui/mainmenu/StateService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;

namespace {

// Used for the log in DoSocial; a value outside the enum gives an empty string.
const char* StatusName(ClubService::Status status)
{
    switch (status) {
    case ClubService::Status::JOINNED: return "JOINNED";
    case ClubService::Status::PENDING: return "PENDING";
    case ClubService::Status::NOCLUB: return "NOCLUB";
    case ClubService::Status::DISCONNECTED: return "DISCONNECTED";
    }
    return "";
}

}
using Korrin::Services::QueuePopupState;
using Korrin::Services::StateService;

// A null menu is refused here, but _mainMenu doesn't keep the menu alive, so MainMenuViewModel()
// can still return null later and its callers test for that. The level config is a first value
// that UpdateLevel replaces.
StatusBarViewModel::StatusBarViewModel(const Ptr<::MainMenuViewModel>& mmvm) : _mainMenu(mmvm)
{
    if (!mmvm)
        throw ArgumentError("mmvm");
    CurrentLevelConfig = mmvm->CurrentLevelConfig;
}

// Handlers are attached before the VIP points are settled, so changes made by that step already
// reach the bar. The watches are handed to AddDisposable, which ties them to this view model's
// lifetime.
void StatusBarViewModel::OnConstructed()
{
    BaseViewModel::OnConstructed();
    ProgressViewModel = New<DownloadProgressViewModel>();
    const auto game = GameController::Instance();
    game->StatusBarViewModel = Self(this);
    ContestIndicatorViewModel = New<::ContestIndicatorViewModel>(::ContestIndicatorViewModel::Position::Boutique);
    ContestIndicatorViewModel->Init();

    const auto player = UserDataService();
    const auto user = player->UserData();
    AddDisposable(user->UserXp.Watch(Weak(this, &StatusBarViewModel::UpdateXp)));
    AddDisposable(user->UserLevel.Watch(Weak(this, &StatusBarViewModel::UpdateLevel)));
    AddDisposable(user->UserVIP_Pt.Watch(Weak(this, &StatusBarViewModel::UpdateVipPt)));
    AddDisposable(user->UserKey.Watch(Weak(this, [this] { KeyLabelText.Notify(); })));
    // Holds the VIP level, not the player's level, and is taken before EarnVIP_Pt below can change
    // it.
    CachedUserLevel = user->UserVIP_Level;
    player->CheckAndUnlockSpecialDealItems();
    // Adds nothing, but settles the VIP level for the points already held.
    player->EarnVIP_Pt(0, TransactionPlace::IAP);
    // Adding 0 points need not trigger the watch on UserVIP_Pt, so the bar is filled explicitly.
    UpdateVipPt();
    ShowVipContainer = game->IsVIPFeatureEnabled();
    player->IsInitVipComplete = true;
    // Comes after EarnVIP_Pt so that the unlocking works with the settled VIP level.
    player->CheckAndUnlockVIPContents();
}

void StatusBarViewModel::Init()
{
    Subscribe<PauseGameMessage>(this, [this](const PauseGameMessage&) { PauseGame(); });
    // The chat catches up with the club once the menu stands, which also brings the social level up to date.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        Weak(this, &StatusBarViewModel::OnClubInfoChanged));
}

Ptr<::MainMenuViewModel> StatusBarViewModel::MainMenuViewModel() const
{
    return _mainMenu.Lock();
}

void StatusBarViewModel::SetPanelDepth(int panelDepth, bool showPanelMask)
{
    // The mask first: the view reads it when the depth changes.
    ShowPanelMask = showPanelMask;
    PanelDepth = panelDepth;
}

// Closes from the front: boutique, then outfit, then chat. Without forceCloseAll one call closes
// one layer, so with a boutique over an open chat the first call closes the boutique, the second
// the chat, and the third returns false. With it, one call closes all three. The result tells
// whether anything was closed.
bool StatusBarViewModel::CloseStatusBarPopups(bool forceCloseAll)
{
    bool closed = false;
    if (IsShowBoutique) {
        IsShowBoutique = false;
        if (!forceCloseAll)
            return true;
        closed = true;
    }
    if (IsShowOutfit) {
        CloseOutfitViewer();
        if (!forceCloseAll)
            return true;
        closed = true;
    }
    if (_isOpenChat) {
        IsOpenChat = false;
        return true;
    }
    return closed;
}

// Shows a "coming soon" alert when the VIP screen isn't available.
void StatusBarViewModel::ShowVIPPanel(const Ptr<DB::VIPLevelConfig>& vipLevelConfig)
{
    if (!HasScreen<VIPPanelViewModel>()) {
        ShowAlert(AlertFactory::CreateComingSoonAlert());
        return;
    }
    VIPPanelViewModel::Open({.Level = vipLevelConfig});
}

// 150 of 600 required points give 0.25. The result isn't capped, so it passes 1 if the experience
// exceeds the requirement. A missing level config counts as a requirement of 0 and gives a full
// bar.
float StatusBarViewModel::GetXpBarProgress() const
{
    const int required = CurrentLevelConfig ? CurrentLevelConfig->RequireXp : 0;
    // A level that needs no experience is full.
    return required > 0 ? static_cast<float>(UserDataService()->UserData()->UserXp.Get()) / static_cast<float>(required)
                        : 1.0f;
}

// Without a level config the second number is 0, as in "150/0".
std::string StatusBarViewModel::GetXpBarLabelText() const
{
    const int required = CurrentLevelConfig ? CurrentLevelConfig->RequireXp : 0;
    return fmt::format("{}/{}", UserDataService()->UserData()->UserXp.Get(), required);
}

std::string StatusBarViewModel::GetKeyLabelText() const
{
    const auto user = UserDataService()->UserData();
    return fmt::format("{}/{}", user->UserKey.Get(), user->UserMaxKey.Get());
}

// Both values are worked out when read, so a change of experience needs no more than the two
// notifications.
void StatusBarViewModel::UpdateXp()
{
    XpBarLabelText.Notify();
    XpBarProgress.Notify();
}

void StatusBarViewModel::UpdateLevel()
{
    ShowVipContainer = GameController::Instance()->IsVIPFeatureEnabled();
    // Replaced before UpdateXp, since label and bar both take the required experience from it.
    CurrentLevelConfig = UserDataService()->CurrentLevelConfig();
    if (const auto menu = MainMenuViewModel())
        menu->UpdateLevel();
    UpdateXp();
}

// Runs for each change of the points and once from OnConstructed. With 50 points and 200 required
// the bar stands at 0.25; with no config for the points, or none required, it is full.
void StatusBarViewModel::UpdateVipPt()
{
    const auto player = UserDataService();
    const int points = player->UserData()->UserVIP_Pt;
    ShowVipContainer = GameController::Instance()->IsVIPFeatureEnabled();
    const auto config = player->GetVIP_LevelConfigByPoint(points);
    const int required = config ? config->RequirePoints : 0;
    VipPtBarProgress = required > 0 ? static_cast<float>(points) / static_cast<float>(required) : 1.0f;
}

void StatusBarViewModel::ShowMystery()
{
    if (const auto menu = MainMenuViewModel())
        menu->ShowMysteryPanel(0);
}

void StatusBarViewModel::ShowProfile()
{
    OnOpenPopup.Raise();
    if (const auto menu = GameController::Instance()->MainMenuViewModel)
        menu->ShowProfileCommand.Execute();
}

// The popup is queued before the popup state begins, so that the state has something to show.
void StatusBarViewModel::FindClub()
{
    OnOpenPopup.Raise();
    GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubFind);
    StateService::Instance()->GoToPopupState();
    ChatCloseCommand.Execute(true);
}

// The field changes before the event and the notification, so listeners that read it get the new
// state.
void StatusBarViewModel::SetIsOpenChat(bool isOpen)
{
    _isOpenChat = isOpen;
    OnOpenningChatWindow.Raise(isOpen);
    IsOpenChat.Notify();
    if (!isOpen)
        QoxaGoogleAnalyticsService::Instance()->LogScreen("MainMenu");
}

// Handles a tap on the social button. Maintenance shows an alert and ends there. Otherwise a
// player without a club gets the introduction, a member with loaded history gets the chat, and a
// lost connection is reported. A pending request, or a member whose history is still loading,
// matches no branch, so the chat stays as it is.
void StatusBarViewModel::DoSocial()
{
    const auto game = GameController::Instance();
    if (game->IsMaintain) {
        ShowAlert(AlertFactory::CreateCustomAlert("SOCIAL", game->SocialMsg));
        return;
    }
    const auto chat = ChatService();
    const auto club = ClubService();
    Log::Warning("Do Social\nConnection: {0}\nClubStatus: {1}\n", chat->IsConnected ? "connected" : "not connected",
                 StatusName(club->ClubStatus));
    if (const auto menu = MainMenuViewModel(); menu && menu->SelectedIndex == ::MainMenuViewModel::MapTab)
        StateService::Instance()->GoToNormalState();
    // Read once, so that all branches below decide on the same state.
    const bool connected = chat->IsConnected;
    const auto status = club->ClubStatus;
    // The field is read again after the assignment and holds the new state, so the unread count is
    // cleared on opening and kept on closing.
    const auto toggle = [this] {
        IsOpenChat = !_isOpenChat;
        if (_isOpenChat)
            SocialNotifyCount = 0;
    };
    if (connected && status == ::ClubService::Status::NOCLUB) {
        // If clubs open at level 5, a player at level 4 gets the alert and the chat stays closed.
        if (const int level = ClubJoinLevel(); UserDataService()->UserData()->UserLevel < level) {
            ShowAlert(AlertFactory::CreateCustomAlert("FASHION CLUB",
                                                      fmt::format("UNLOCK FASHION CLUB AT LEVEL {}.", level)));
            return;
        }
        const auto settings = Vessa::IO::Preferences::Instance();
        // The joined branch below stores the club's name here. A name still present without a club
        // means the membership has ended, so the player is told once and the name is cleared; the
        // next tap shows the introduction.
        const std::string last = settings->GetString("CLUB");
        if (last.empty()) {
            ClubContainer->Text =
                "Join a Fashion Club to share looks and style advice, make fashionable friends and more!";
            QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialClubIntro");
        } else {
            ClubContainer->Text = fmt::format("You're no longer in {}", last);
            settings->SetString("CLUB", std::string());
            QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialClubIntroKick");
        }
        ClubContainer->HasClub = false;
        // Starts from an empty list, so that no rows of an earlier club remain.
        ChatList = New<ChatRows>();
        toggle();
    } else if (connected && status == ::ClubService::Status::JOINNED && IsLoadedHistory) {
        Vessa::IO::Preferences::Instance()->SetString("CLUB", club->MyClubInfo->ClubDisplayName);
        ClubContainer->HasClub = true;
        // The subscription may be missing even though the history is loaded, so it is checked
        // before the chat opens.
        if (!chat->IsSubscribed(club->MyClubInfo->ClubId))
            chat->SubscribeClubChannel(Weak(this, &StatusBarViewModel::OnGetMessage));
        toggle();
        // A figure in the dress-up screen stands still while the club's chat is over it.
        if (const auto menu = MainMenuViewModel(); _isOpenChat && menu && menu->DressupViewModel.Get())
            menu->DressupViewModel.Get()->OnSocialPanelOpenned();
    } else if (!connected || status == ::ClubService::Status::DISCONNECTED) {
        ReportNoConnection();
    }
    // Popups may have been waiting in the queue before the tap; they are shown now.
    if (game->QueuePopupService->QueueCount() >= 1)
        StateService::Instance()->GoToPopupState();
    ClubContainer.Notify();
}

// The setting is stored as text; if it can't be read as a number, the level is 0 and doesn't hold
// anyone back.
int StatusBarViewModel::ClubJoinLevel() const
{
    const std::string level = UserDataService()->GetGeneralConfigValue(DB::GeneralConfigType::SocialJoinClubLevel);
    return TryParseInt(level).value_or(0);
}

// Answers in advance whether DoSocial would get as far as the chat, without alerts or changes. Its
// conditions repeat those of DoSocial, so a change to one has to be made in both.
bool StatusBarViewModel::CanOpenSocial() const
{
    if (GameController::Instance()->IsMaintain || !ChatService()->IsConnected)
        return false;
    switch (ClubService()->ClubStatus) {
    case ::ClubService::Status::NOCLUB: return UserDataService()->UserData()->UserLevel >= ClubJoinLevel();
    case ::ClubService::Status::JOINNED: return IsLoadedHistory;
    default: return false;
    }
}

void StatusBarViewModel::ReportNoConnection()
{
    const auto chat = ChatService();
    // The first cause that applies wins: if the profile isn't loaded and the chat is also
    // disconnected, the code is 7001, not 7003. The last value remains for calls where none of the
    // three holds.
    const int code = DynamoDBService::ProfileStatus != LoadingStatus::SUCCESS           ? 7001
                     : ClubService()->ClubStatus == ::ClubService::Status::DISCONNECTED ? 7002
                     : !chat->IsConnected                                               ? 7003
                                                                                        : 7000;
    ChatCloseCommand.Execute(true);
    // Each report also starts a new attempt, so a later tap may succeed.
    Setup::RegisterSocialMediaService({});
    // With no connection attempt counted yet, the player is asked to wait instead of being shown
    // an error code, and no error is logged.
    if (chat->TriedConnect != 0) {
        QoxaGoogleAnalyticsService::Instance()->LogSocialWithErrorCode("Social_Error", std::to_string(code));
        ShowAlert(AlertFactory::CreateCustomAlert(fmt::format("Network Issue {}", code),
                                                  "Can't access social features.  Please try later."),
                  [] {});
    } else {
        ShowAlert(AlertFactory::CreateCustomAlert("Connecting Social Network", "Please try shortly..."), [] {});
    }
}

// A missing chat service counts as lost too; it is tested first because the other conditions use
// it. While the connection stands, nothing is registered again.
void StatusBarViewModel::ReconnectSocialIfLost()
{
    if (const auto chat = ChatService();
        !chat || !chat->IsConnected.Get() || ClubService()->ClubStatus == ::ClubService::Status::DISCONNECTED)
        Setup::RegisterSocialMediaService({});
}

void StatusBarViewModel::ShowChicChoice()
{
    if (const auto menu = MainMenuViewModel())
        menu->ShowChicChoicePanel(0);
}

// Asks for the snapshot by setting a flag on the decorating view model; without a menu or that
// view model, nothing happens.
void StatusBarViewModel::SnapBoutique()
{
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    if (const auto decorate = menu ? menu->DecorateViewModel.Get() : nullptr)
        decorate->IsSnapShot = true;
}

// Runs on each PauseGameMessage. If no connection was attempted, nothing is logged, since the
// missing connection is then no failure.
void StatusBarViewModel::PauseGame()
{
    // The chat's messaging service was tried and never reached this session.
    if (const auto chat = ChatService(); chat && chat->TriedConnect > 0 && chat->ConnectedCount == 0)
        QoxaGoogleAnalyticsService::Instance()->LogRealtimeWithEvent("Social_SessionNotConnected_RealtimeFramework",
                                                                     "");
}
