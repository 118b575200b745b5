#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/widgets/CurrencyContainers.h"
#include "ui/framework/widgets/WidgetHolders.h"

class ContestIndicatorView;
class DownloadProgressView;
class Texture;
namespace Ui {
class InputField;
class Layout;
class Picture;
class ScrollView;
}
namespace ViewKit {
class UICollectionView;
}

/// The strip across the top: level and XP, VIP, coins and gems, in one of three layouts. Each layout has its own copy
/// of the counters (no suffix, 2 and 3), bound alike; the template places them.
class StatusBarView : public BaseView<StatusBarViewModel> {
public:
    using Bar = StatusBarViewModel;

    Handle<SceneObject> NormalStatus, DressupStatus, ChallengeStatus, StatusBarContainer;
    Handle<Ui::Widget> Background;
    Handle<Ui::Panel> RootPanel;
    Handle<AnimatedCoinContainer> CoinContainer, CoinContainer2, CoinContainer3;
    Handle<AnimatedGemContainer> GemContainer, GemContainer2, GemContainer3;
    Handle<AnimatedXPContainer> XPContainer, XPContainer2, XPContainer3;
    Handle<AnimatedVIPPointsContainer> VIPContainer, VIPContainer2, VIPContainer3;
    Handle<Ui::Button> VipBtn, VipBtn2, VipBtn3, SocialBtn, SocialBtn2, SocialBtn3;
    /// The badges of the social buttons.
    Handle<SceneObject> SocialNotify, SocialNotify2, SocialNotify3;
    Handle<Ui::Button> MysteryBtn, DealCollectorBtn, ShareBoutiqueBtn;
    /// Opens the club search.
    Handle<Ui::Button> ClubsBtn;
    Handle<Ui::Widget> MysteryIndicator;
    /// The groups of the top-left and the top-right widgets.
    Handle<Ui::Widget> LeftTopGrid, TopRightTable;
    Handle<SceneObject> SideButtons;
    /// Where the bar's download popup shows.
    Handle<SceneObject> DownloadProgressPosition;
    Handle<::ContestIndicatorView> ContestIndicator;
    /// The club's chat slides in from the left edge; its rest x, in its parent, is set in the template.
    Handle<Ui::Widget> ChatContainer;
    float ChatContainerPosX = 0;
    /// The popup made when the bar is bound, over `DownloadProgressPosition`.
    Handle<::DownloadProgressView> DownloadProgress;

    // The club's chat
    Handle<ViewKit::UICollectionView> ChatList;
    Handle<Ui::Layout> ChatTable;
    Handle<Ui::ScrollView> ChatListPanel;
    Handle<Ui::Button> ChatCloseButton;
    Handle<SceneObject> ChatTopLayerPanel;
    Handle<Ui::InputField> Input;
    Handle<Ui::Button> UserMessageEditButton, UserMessageSendButton;
    Handle<SceneObject> ClubContainerContainer;
    Handle<Ui::Button> ClubContainerButton, BtnProfile, InfoButton;
    Handle<Ui::Label> NewsLabel, ClubName, ClubDescription;
    Handle<SceneObject> NewRequestContainer;
    Handle<Ui::Layout> NewRequestTable;
    Handle<Ui::Label> NewRequestText;
    Handle<Ui::Button> NewRequestGoBtn, NewRequestCloseBtn;

    // The viewers of shared looks, in the front panel
    Handle<SceneObject> OutfitPanel;
    Handle<SceneObject> OutfitContainer, OutfitInfomationContainer, BoutiqueContainer, BoutiqueInfomationContainer;
    Handle<Ui::Label> OutfitName, OutfitLevel, BoutiqueName, BoutiqueLevel;
    Handle<Ui::Picture> BoutiqueTexture, TextureContestBg, OutfitFigure;
    Handle<Ui::Button> CloseOutfit, CloseBoutique;

    void OnChatListChanged();
    /// The rows are in the list's order, which is oldest first; the panel shows the newest at its top.
    void ShowNewestFirst();
    void ScrollChatToTop();
    void ScrollChat(float y, std::function<void()> callBack);
    void OnClubContainerChanged();
    void OnClubInfoChanged();
    void OnRequestUpdate();
    void SetNewRequestObject(bool enable);
    void SetNewRequestText(const std::string& text);
    void OnNewRequestGoBtnClicked();
    void OnNewRequestCloseBtnClicked();
    void OnMessageEditButtonClicked();
    void OnMessageSendButtonClicked();
    void StartEdit();
    void OnSubmitInput();
    void OnInputSelect(bool state);
    void OnEditFinished() {}
    void OnShowOutfitChanged();
    void OnShowBoutiqueChanged();
    void TestUpdateBg();
    /// The outfit viewer's background: none, the look's own picture while it comes ("show"), or a picture file.
    void ShowOutfitBackground(const std::string& background);
    /// The picture goes on the widget, which lets go of its earlier one; what cannot be decoded leaves it empty.
    static void LoadTexture(const Handle<Ui::Picture>& uiTexture, ByteSpan rawData);
    /// Destroys the widget's picture, but never the shared placeholder.
    static void RemoveTexture(const Handle<Ui::Picture>& uiTexture);

    /// The panel that a panel of this name keeps in front of the screens, whatever the bar's depth.
    static constexpr auto FrontPanelName = "OutfitPanel";

private:
    void Bind(BindingSet<Bar>& set) override;
    void BindChat(BindingSet<Bar>& set);
    /// The bars show their value as the fill of their sprite.
    void ShowXpProgress(float progress);
    void ShowVipProgress(float progress);
    void SetStatus(Bar::StatusBarType type);
    void ShowBar(bool isShown);
    /// Over the screens of the tabs while one is open, behind them otherwise. The panels inside follow the root panel
    /// in the order of the tree, the root first; the front panel keeps a positive depth.
    void SetDepth(int depth);
    /// The chat slides to its open or its closed place; a new slide stops the one running, so quick toggles never
    /// stack.
    void OnOpenChatChanged(bool isOpen);
    void ShowDealCollector(bool hasDeals);
    /// Within the call, for the buttons of the top right come and go.
    void LayOutTopRight();
    void LayOutTopLeft();
    /// The social buttons of the first two layouts show only while the club can be reached, whatever showed them.
    void OnLevelChanged();
    void ShowMystery();
    /// Locked for the player's level, or not in this build.
    static bool IsMysteryShut();
    void OnSlotPanelShowChanged();
    /// The badge shows while a collection is new or a pick waits; a waiting pick also swings the button.
    void OnNewMysterySetCountChanged();
    void StopMysteryWobble();
    void OnDestroy() override;

    /// The strip of new join requests follows the club's list of them.
    Subscription _requests;
    /// The picture of a one-picture look, made here from its bytes and so destroyed here.
    Handle<Texture> _decodedBackground;
};
