#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

class ChatInfo;

/// The status bar as the screens below the menu see it, through `GameController::StatusBar`: which bar shows, its
/// indicators, the club's chat that it opens and what is shared there. `StatusBarViewModel` is the one there is.
/// Main thread only.
class IStatusBar : public BaseViewModel {
public:
    /// No bar; the ordinary one; the contest screen's, on white; the dress-up screen's.
    enum class StatusBarType { None, Normal, White, Half };

    void SetStatus(StatusBarType type) { CurrentStatusBarType = type; }
    void SwitchStatusBar(bool isOn) { IsShowStatusBar.SetIfChanged(isOn); }
    /// Closes the foremost of the bar's own panels, or all of them, and tells whether any was open.
    virtual bool CloseStatusBarPopups(bool forceCloseAll) = 0;
    /// Messages of the channel of a club the player asked to join: its answer.
    virtual void OnRequestingClubJoined(const Ptr<ChatInfo>& message) = 0;
    /// Whether `SocialCommand` would open the social view, the club box or the chat, rather than say why it can't.
    virtual bool CanOpenSocial() const = 0;

    Property<StatusBarType> CurrentStatusBarType{this, "CurrentStatusBarType", StatusBarType::Normal};
    Property<bool> IsShowStatusBar{this, "IsShowStatusBar", true};
    /// Every write has the indicators laid out again.
    Property<bool> UpdateIndicatorPosition{this, "UpdateIndicatorPosition"};
    /// The VIP level whose level-up panel was shown last.
    int CachedUserLevel = 0;

    Command SocialCommand{this, &IStatusBar::DoSocial};
    /// Takes "text;;picture;;thumbnail", for the club's chat; the text may hold ";;" itself.
    Command ShareBoutiqueCommand{this, &IStatusBar::ShareBoutique};
    /// Takes "text;;backdrop;;picture": a dressed figure for the club's chat.
    Command ShareOutfitCommand{this, &IStatusBar::ShareOutfit};

    ComputedProperty<bool> IsOpenChat{this, "IsOpenChat", [this] { return _isOpenChat; }, &IStatusBar::SetIsOpenChat};
    /// Before the bar opens a club panel or the profile.
    Signal<> OnOpenPopup;
    /// On every write of `IsOpenChat`, with whether the chat is open.
    Signal<bool> OnOpenningChatWindow;

protected:
    virtual void DoSocial() = 0;
    virtual void ShareBoutique(std::string paths) = 0;
    virtual void ShareOutfit(std::string parts) = 0;
    virtual void SetIsOpenChat(bool isOpen) = 0;

    bool _isOpenChat = false;
};
