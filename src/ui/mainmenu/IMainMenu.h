#pragma once

#include "player/CurrencyType.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/MainState.h"

class AskForAdviceViewModel;
class ContestViewModel;
class DecorateViewModel;
class DressupViewModel;
class MultiBoutiquesPanelViewModel;
class OrderViewModel;
class SlotPanelViewModel;
class Texture2D;

namespace Korrin::Services {
class QoxaCharacter;
}

namespace Taliko::EndlessTreasureEvent {
class EndlessTreasure;
}

/// What the full-screen loading panel is to load.
enum class LoadType { BOUTIQUE, LOAD_BOUTIQUE_SLOT };

/// The main menu as the screens and services below it see it, through `GameController::MainMenu`: the bar that they
/// show or hide, the screens that it hosts, the state that it holds, and the panels and tickets that it opens for
/// them. `MainMenuViewModel` is the one there is. Main thread only.
class IMainMenu : public BaseViewModel {
public:
    using Action = std::function<void()>;
    using MainState = Korrin::Services::MainState;

    /// The values of `SelectedIndex`.
    enum TabIndex { NoTab = -1, OrderTab, DecorateTab, DressupTab, ContestTab, MapTab };
    enum class BoutiqueSnapshotMode { Null, Normal, Quest };

    Ptr<AskForAdviceViewModel> AskForAdvice;
    Ptr<SlotPanelViewModel> SlotPanel;
    Property<Ptr<::OrderViewModel>> OrderViewModel{this, "OrderViewModel"};
    Property<Ptr<::DecorateViewModel>> DecorateViewModel{this, "DecorateViewModel"};
    Property<Ptr<::DressupViewModel>> DressupViewModel{this, "DressupViewModel"};
    Property<Ptr<::ContestViewModel>> ContestViewModel{this, "ContestViewModel"};
    Property<Ptr<::MultiBoutiquesPanelViewModel>> MultiBoutiquesPanelViewModel{this, "MultiBoutiquesPanelViewModel"};

    Property<bool> ShowMainMenuBar{this, "ShowMainMenuBar", true};
    Property<bool> ShowDealCollectorBtn{this, "ShowDealCollectorBtn"};
    /// Dress-up shows a plain backdrop; for developers.
    Property<bool> CheatShowWhiteDressupBg{this, "CheatShowWhiteDressupBg"};
    Property<int> SelectedIndex{this, "SelectedIndex", NoTab};

    /// In game ticks.
    Property<int> AdsOfferRemainingGameTime{this, "AdsOfferRemainingGameTime"};
    Property<int> NextAdsOfferRemainingGameTime{this, "NextAdsOfferRemainingGameTime"};
    Property<bool> ShowNextAdsOfferRemainingTime{this, "ShowNextAdsOfferRemainingTime"};
    /// The offer's icon, in the downloaded files; empty until the first offer shows.
    Property<std::string> AdsOfferIconTexture{this, "AdsOfferIconTexture"};

    /// True throughout the player's very first session.
    bool isFirstLaunch = false;
    /// No queued popup opens before it is set, at the end of the first frame.
    bool IsInitialized = false;

    /// Takes a `TabIndex`, as an int.
    Command TabCommand{this, &IMainMenu::SelectTab};
    Command ShowGoogleCommand{this, &IMainMenu::ShowGoogle};
    Command ShowAdsOfferPanelCommand{this, &IMainMenu::ShowAdsOfferPanel};
    /// Takes a `BoutiqueSnapshotMode`.
    Command FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand{this, &IMainMenu::OnEnterSnapshotBoutique};

    virtual MainState CurrentState() const = 0;
    /// Only once the reward's picture is there.
    virtual void ShowAdsOfferPanel() = 0;
    /// Whether the offer's icon is there, from the level that offers begin at.
    virtual bool AdsOfferIconReady() = 0;
    /// A new offer is drawn: fetches its pictures, one preparation at a time, and then shows it.
    virtual void HasAdsOffer() = 0;

    // Panels. A callback runs when its panel closes, and may be empty.

    virtual void ShowMysteryPanel(int setId, Action closeCallBack = {}) = 0;
    virtual void ShowEndlessTreasure(const Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure>& et) = 0;
    virtual void ShowIapPanel(CurrencyType currency, int requiredAmount, Action callback = {}) = 0;
    /// The daily specials panel, once the server's day is known. Unless it closes into the dress-up screen, the
    /// callback follows; without one the next popup, or the boutique.
    virtual void ShowDailySpecial(Action closeCallback) = 0;
    virtual void ShowFullScreenLoadingPanel(LoadType loadType, int id, Action callBack,
                                            const std::string& userFurnitureMetaStr = {}) = 0;

    // Rewards. Each credits its amount, if there is any, and shows it.

    virtual void TryShowVoteRewardTicketViewModel() = 0;
    /// The tickets that a clean-up may earn; their popup opens over the boutique.
    virtual void TryShowCleanupRewardTicketViewModel() = 0;
    /// Tells whether there was one.
    virtual bool TryShowSpendGemRewardTicketViewModel() = 0;
    /// The tickets that helping the shopper may earn, while the mystery boxes are open.
    virtual void TryShowAssistRewardTicketViewModel(const Ptr<Korrin::Services::QoxaCharacter>& assistStaff,
                                                    const Ptr<Korrin::Services::QoxaCharacter>& shopper) = 0;
    /// The shopper is named by her character id, 0 for none.
    virtual void TryShowAssistRewardGemViewModel(const Ptr<Korrin::Services::QoxaCharacter>& assistStaff, int gemAmount,
                                                 int characterId, int occasionId) = 0;

    /// The callback gets the picture when one that a quest asked for is confirmed.
    virtual void EnterBoutiqueSnapshot(BoutiqueSnapshotMode mode,
                                       std::function<void(Handle<Texture2D>)> callback = {}) = 0;
    /// Has the menu bar read the growth fund's button afresh, as the fund's panel closes.
    virtual void UpdateGrowthFundIndicator() = 0;

protected:
    virtual void SelectTab(int tabIndex) = 0;
    virtual void ShowGoogle() = 0;
    virtual void OnEnterSnapshotBoutique(BoutiqueSnapshotMode mode) = 0;
};
