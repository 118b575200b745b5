#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class ChatInfo;
class ContestIndicatorViewModel;
class DownloadProgressViewModel;
class MainMenuViewModel;

/// The strip across the top of the screen: level, coins, gems and VIP. The main menu makes the only one, which others
/// reach through `GameController::StatusBarViewModel`.
class StatusBarViewModel : public BaseViewModel {
public:
    /// No bar; the ordinary one; the contest screen's, on white; the dress-up screen's.
    enum class StatusBarType { None, Normal, White, Half };

    static constexpr bool CanEnableSocial = false;

    explicit StatusBarViewModel(const Ptr<::MainMenuViewModel>& mmvm);

    void Init();
    Ptr<::MainMenuViewModel> MainMenuViewModel() const;

    void SetStatus(StatusBarType type) { CurrentStatusBarType = type; }
    void SwitchStatusBar(bool isOn) { IsShowStatusBar.SetIfChanged(isOn); }
    void SetPanelDepth(int panelDepth, bool showPanelMask);
    /// Closes the foremost of the bar's own panels, or all of them, and tells whether any was open.
    bool CloseStatusBarPopups(bool forceCloseAll);
    /// Opens on the given level, if any.
    void ShowVIPPanel(const Ptr<DB::VIPLevelConfig>& vipLevelConfig = {});

    Property<StatusBarType> CurrentStatusBarType{this, "CurrentStatusBarType", StatusBarType::Normal};
    Property<bool> IsShowStatusBar{this, "IsShowStatusBar", true};
    Property<int> PanelDepth{this, "PanelDepth"};
    bool ShowPanelMask = false;
    /// Every write has the indicators laid out again.
    Property<bool> UpdateIndicatorPosition{this, "UpdateIndicatorPosition"};

    Ptr<DB::LevelConfig> CurrentLevelConfig;
    ComputedProperty<float> XpBarProgress{this, "XpBarProgress", &StatusBarViewModel::GetXpBarProgress};
    ComputedProperty<std::string> XpBarLabelText{this, "XpBarLabelText", &StatusBarViewModel::GetXpBarLabelText};
    ComputedProperty<std::string> KeyLabelText{this, "KeyLabelText", &StatusBarViewModel::GetKeyLabelText};
    Property<bool> ShowVipContainer{this, "ShowVipContainer"};
    Property<float> VipPtBarProgress{this, "VipPtBarProgress"};
    /// The VIP level whose level-up panel was shown last.
    int CachedUserLevel = 0;

    Ptr<DownloadProgressViewModel> ProgressViewModel;
    Ptr<::ContestIndicatorViewModel> ContestIndicatorViewModel;

    Command ShowVIPCommand{this, [this] { ShowVIPPanel(); }};
    Command MysteryCommand{this, &StatusBarViewModel::ShowMystery};
    Command SocialCommand{this, &StatusBarViewModel::DoSocial};
    Command ProfileCommand{this, &StatusBarViewModel::ShowProfile};
    Command ClubContainerButtonCommand{this, &StatusBarViewModel::FindClub};
    /// Takes whether to close all panels.
    Command ChatCloseCommand{this, &StatusBarViewModel::CloseStatusBarPopups};
    /// Takes "text;;picture;;thumbnail", for the club's chat.
    Command ShareBoutiqueCommand;
    /// Takes "text;;backdrop;;picture": a dressed figure for the club's chat.
    Command ShareOutfitCommand;

    // The club's chat and the viewers of shared looks

    ComputedProperty<bool> IsOpenChat{this, "IsOpenChat", [this] { return _isOpenChat; },
                                      &StatusBarViewModel::SetIsOpenChat};
    Property<bool> IsShowOutfit{this, "IsShowOutfit"};
    Property<bool> IsShowBoutique{this, "IsShowBoutique"};
    Property<int> SocialNotifyCount{this, "SocialNotifyCount"};
    /// On every write of `IsOpenChat`.
    Signal<bool> OnOpenningChatWindow;
    /// Before the bar opens a club panel or the profile.
    Signal<> OnOpenPopup;

    /// Hears the club's answer to the player's join request.
    void OnRequestingClubJoined(const Ptr<ChatInfo>& message);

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
    void ShowProfile();
    void FindClub();
    void SetIsOpenChat(bool isOpen);
    void DoSocial();
    void ReportNoConnection();
    void PauseGame();

    WeakPtr<::MainMenuViewModel> _mainMenu;
    bool _isOpenChat = false;
};
