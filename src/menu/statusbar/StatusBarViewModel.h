#pragma once

#include "data/Rows.h"
#include "menu/statusbar/ClubContainer.h"
#include "runtime/Bytes.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/framework/viewmodels/LoadingStatus.h"
#include "ui/mainmenu/IStatusBar.h"
#include <array>

class ChatElementViewModel;
class ChatInfo;
class ClubInfo;
class ContestIndicatorViewModel;
class DownloadProgressViewModel;
class MainMenuViewModel;
namespace Korrin::Services {
class OrthographicCharacter;
}

/// The strip across the top of the screen: level, coins, gems and VIP. The main menu makes the only one, which the
/// menu and the application reach through `GameController::StatusBarViewModel`, and the folders below the menu as
/// `IStatusBar`, through `GameController::StatusBar()`.
class StatusBarViewModel : public IStatusBar {
public:
    static constexpr bool CanEnableSocial = false;

    explicit StatusBarViewModel(const Ptr<::MainMenuViewModel>& mmvm);

    void Init();
    Ptr<::MainMenuViewModel> MainMenuViewModel() const;

    void SetPanelDepth(int panelDepth, bool showPanelMask);
    bool CloseStatusBarPopups(bool forceCloseAll) override;
    /// Opens on the given level, if any.
    void ShowVIPPanel(const Ptr<DB::VIPLevelConfig>& vipLevelConfig = {});

    Property<int> PanelDepth{this, "PanelDepth"};
    bool ShowPanelMask = false;

    Ptr<DB::LevelConfig> CurrentLevelConfig;
    ComputedProperty<float> XpBarProgress{this, "XpBarProgress", &StatusBarViewModel::GetXpBarProgress};
    ComputedProperty<std::string> XpBarLabelText{this, "XpBarLabelText", &StatusBarViewModel::GetXpBarLabelText};
    ComputedProperty<std::string> KeyLabelText{this, "KeyLabelText", &StatusBarViewModel::GetKeyLabelText};
    Property<bool> ShowVipContainer{this, "ShowVipContainer"};
    Property<float> VipPtBarProgress{this, "VipPtBarProgress"};

    Ptr<DownloadProgressViewModel> ProgressViewModel;
    Ptr<::ContestIndicatorViewModel> ContestIndicatorViewModel;

    Command ShowVIPCommand{this, [this] { ShowVIPPanel(); }};
    Command MysteryCommand{this, &StatusBarViewModel::ShowMystery};
    /// The chic choice, in its turn of the popups; no button of the bar is bound to it.
    Command ChicChoiceCommand{this, &StatusBarViewModel::ShowChicChoice};
    /// Puts the decorate screen into its snapshot mode; no button of the bar is bound to it.
    Command SnapBoutiqueCommand{this, &StatusBarViewModel::SnapBoutique};
    Command ProfileCommand{this, &StatusBarViewModel::ShowProfile};
    Command ClubContainerButtonCommand{this, &StatusBarViewModel::FindClub};
    /// Takes whether to close all panels.
    Command ChatCloseCommand{this, &StatusBarViewModel::CloseStatusBarPopups};
    /// Takes the text that the player typed.
    Command SendMessageCommand{this, &StatusBarViewModel::DoSendChatMessage};
    /// Takes whether the club panel opens on its join requests.
    Command InfoClickedCommand{this, &StatusBarViewModel::DoInfo};

    // The club's chat and the viewers of shared looks

    Property<bool> IsShowOutfit{this, "IsShowOutfit"};
    Property<bool> IsShowBoutique{this, "IsShowBoutique"};
    Property<int> SocialNotifyCount{this, "SocialNotifyCount"};

    // The club's chat. Its rows are replaced, never cleared, so that what still holds the old ones keeps them.

    using ChatRows = ObservableList<Ptr<ChatElementViewModel>>;
    Property<Ptr<ChatRows>> ChatList{this, "ChatList", New<ChatRows>()};
    Property<Ptr<::ClubContainer>> ClubContainer{this, "ClubContainer", New<::ClubContainer>()};
    /// The club as last shown.
    Property<Ptr<::ClubInfo>> ClubInfo{this, "ClubInfo"};
    /// Set after each own message: the view scrolls the chat back to its top.
    Property<bool> IsResetChatList{this, "IsResetChatList"};
    /// Run, once, when the chat panel next opens.
    std::vector<std::function<void()>> OnOpenedChatWindow;
    bool IsLoadedHistory = false;
    bool IsUpdatedUserLevel = false;
    /// The most rows that the history gives.
    static constexpr int MaxHistoryRows = 50;

    /// Messages of the current club's channel.
    void OnGetMessage(const Ptr<ChatInfo>& info);
    void OnRequestingClubJoined(const Ptr<ChatInfo>& message) override;
    bool CanOpenSocial() const override;
    /// Brings the chat up to date with the club: the club service's club and the chat's connection.
    void OnClubInfoChanged();
    /// Sets the social services up again when the chat or the club has lost the server.
    void ReconnectSocialIfLost();
    void OnClubHistory(LoadingStatus status, std::vector<Ptr<ChatInfo>> history);
    Ptr<ChatElementViewModel> CreateChatElement(const Ptr<ChatInfo>& info);
    /// An own message, shown at once as sending until its echo comes back.
    void AddToChatListImmediately(const Ptr<ChatElementViewModel>& row);
    void DoSendChatMessage(std::string message);
    void DoShareOutfit(const std::string& msg, const std::string& bgTexture, const std::string& url);
    void DoInfo(bool selectClubRequest);
    void OnChatLikeClickEvent(const Ptr<::BaseViewModel>& row);
    void OnChatDeleteClickEvent(const Ptr<::BaseViewModel>& row);
    void OnChatClickEvent(const Ptr<::BaseViewModel>& row);
    /// What the chat input keeps of a typed text: nothing for blanks, and no character outside the allowed set
    /// that stands before colons.
    static std::string CleanChatText(const std::string& message);
    /// A shared boutique's text, picture and thumbnail: the last two parts are the paths.
    static std::array<std::string, 3> SplitShareBoutique(const std::string& paths);

    // The viewers of shared looks

    Property<std::string> ShowOutfitName{this, "ShowOutfitName"};
    Property<std::string> ShowOutfitLevel{this, "ShowOutfitLevel"};
    /// "show" while a one-picture outfit loads, else the message's background picture; empty for none.
    Property<std::string> ContestBgTexture{this, "ContestBgTexture"};
    static constexpr auto ImageShareBackground = "show";
    Property<Bytes> ResultImageRawData{this, "ResultImageRawData"};
    Ptr<ChatInfo> ShareOutfitInfo;
    Ptr<ChatInfo> ShareBoutiqueInfo;
    std::vector<std::string> OutfitList;
    Ptr<Korrin::Services::OrthographicCharacter> Character;
    bool ShowCaracterPreviousState = false;

    void ShowOutfit(const std::string& cId, const Ptr<ChatInfo>& info);
    void ShowBoutique(const Ptr<ChatInfo>& info);
    void showImageShare();
    void WearCharacterCloths();

protected:
    void OnConstructed() override;

private:
    float GetXpBarProgress() const;
    std::string GetXpBarLabelText() const;
    std::string GetKeyLabelText() const;
    void UpdateXp();
    void UpdateLevel();
    void UpdateVipPt();
    friend class StatusBarView;

    void ShowMystery();
    void SnapBoutique();
    void ShowChicChoice();
    void ShowProfile();
    void FindClub();
    void SetIsOpenChat(bool isOpen) override;
    void DoSocial() override;
    /// The level from which the player may join a club, as the game's settings give it.
    int ClubJoinLevel() const;
    void ReportNoConnection();
    void PauseGame();

    void ShareBoutique(std::string paths) override;
    void ShareOutfit(std::string parts) override;
    void AppendRow(const Ptr<ChatInfo>& info, std::function<void()> createAction);
    void CloseOutfitViewer();
    bool IsOwn(const ChatInfo& info) const;

    WeakPtr<::MainMenuViewModel> _mainMenu;
    float _CameraDepth = 0;
    bool _NeedTurnOnOrthographicCamera = false;
    bool _NeedTurnOnDialogCamera = false;
};
