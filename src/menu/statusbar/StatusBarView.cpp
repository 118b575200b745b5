/*
 * Ties the bar's three layouts, its side buttons and the chat panel to the view model, the main
 * menu and the player's record, and keeps their visibility, layout and depth current. Bind creates
 * the download popup and attaches the handlers, calling BindChat on the way; after that, changes
 * of the bound properties drive the rest. The mystery button depends on several sources at once,
 * so its handlers ignore the value that changed and work out the state afresh. Slides and wobbles
 * are registered under the widget they belong to, which lets a later call find and stop them.
 */
#include "menu/statusbar/StatusBarView.h"
#include "data/economy/GeneralConfig.h"
#include "runtime/text/Parse.h"

#include "bundles/DownloadProgressView.h"
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/resources/Resources.h"
#include "features/contests/views/ContestIndicatorView.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "menu/MainMenuViewModel.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewkit/UIWindow.h"
#include "ui/mainmenu/ScreenLookup.h"

// The user data service, the game controller and the main menu's view model have to exist by now,
// as they are used here untested.
void StatusBarView::Bind(BindingSet<Bar>& set)
{
    const auto user = UserDataService::Instance()->UserData();
    const auto menu = ViewModel()->MainMenuViewModel();
    // Created here, so its context can be bound only after this statement.
    DownloadProgress = Instantiate(Resources::Require<SceneObject>(::DownloadProgressView::TemplatePath),
                                   DownloadProgressPosition->GetTransform())
                           ->GetComponent<::DownloadProgressView>();
    DownloadProgress->TargetGO = DownloadProgressPosition;
    set.Context(DownloadProgress, &Bar::ProgressViewModel);
    set.Context(ContestIndicator, [](const Bar& bar) { return bar.ContestIndicatorViewModel; });
    // Three sources feed the bindings below: set reads the bar's own view model, row the player's
    // record and owner the main menu.
    auto row = set.From(user);
    auto owner = set.From(menu);
    for (const auto& coins : {CoinContainer, CoinContainer2, CoinContainer3}) {
        row.Format(coins->CoinLabel, "{0}", &DB::UserData::UserCoin);
        // Coins and gems hang on the same flag, so their buttons come and go together.
        owner.Active(coins->Button, &MainMenuViewModel::ShowCoinGemContainer);
        owner.Click(coins->Button, &MainMenuViewModel::GainCoinsCommand);
    }
    for (const auto& gems : {GemContainer, GemContainer2, GemContainer3}) {
        row.Format(gems->GemLabel, "{0}", &DB::UserData::UserGem);
        owner.Active(gems->Button, &MainMenuViewModel::ShowCoinGemContainer);
        owner.Click(gems->Button, &MainMenuViewModel::GainGemsCommand);
    }
    for (const auto& xp : {XPContainer, XPContainer2, XPContainer3}) {
        row.Format(xp->LevelLabel, "Lv{0}", &DB::UserData::UserLevel);
        // The label, the details box and the progress bar are optional in a layout's copy, so each
        // is tested before use; the level label and the button are not.
        if (xp->XpLabel)
            set.Text(xp->XpLabel, &Bar::XpBarLabelText);
        if (xp->XpDetailsBox)
            owner.Active(xp->XpDetailsBox, &MainMenuViewModel::ShowXpDetailsBox);
        owner.Active(xp->Button, &MainMenuViewModel::ShowXpContainer);
        owner.Click(xp->Button, &MainMenuViewModel::GainXpCommand);
    }
    set.Call(this, &StatusBarView::ShowXpProgress, &Bar::XpBarProgress);
    for (const auto& vip : {VIPContainer, VIPContainer2, VIPContainer3}) {
        row.Format(vip->VIP_LevelLabel, "VIP {0}", &DB::UserData::UserVIP_Level);
        set.Active(vip->GetObject(), &Bar::ShowVipContainer);
    }
    set.Call(this, &StatusBarView::ShowVipProgress, &Bar::VipPtBarProgress);
    for (const auto& button : {VipBtn, VipBtn2, VipBtn3})
        set.Click(button, &Bar::ShowVIPCommand);
    // The handle is captured by value: the loop variable refers into a temporary list that is gone
    // when the handler runs.
    for (const auto& badge : {SocialNotify, SocialNotify2, SocialNotify3})
        set.Call(this, [badge](int count) { badge->SetActive(count != 0); }, &Bar::SocialNotifyCount);
    for (const auto& button : {SocialBtn, SocialBtn2, SocialBtn3})
        set.Click(button, &Bar::SocialCommand);
    set.Click(ClubsBtn, &Bar::ClubContainerButtonCommand);
    set.Click(MysteryBtn, &Bar::MysteryCommand);
    set.From(menu->SlotPanel).Call(this, [this](bool) { OnSlotPanelShowChanged(); }, &SlotPanelViewModel::IsShow);
    // Spending or gaining a pick and the arrival of new collections lead to the same handler.
    // Without the mystery service only this binding is made, and the handler then returns early.
    row.Call(this, [this](int) { OnNewMysterySetCountChanged(); }, &DB::UserData::MysteryBoxPick);
    if (const auto mystery = GameController::Instance()->MysteryService)
        set.From(mystery).Call(
            this, [this](const std::vector<int>&) { OnNewMysterySetCountChanged(); },
            &Korrin::Services::MysteryService::NewMysterySetCount);
    owner.Click(DealCollectorBtn, &MainMenuViewModel::ShowDealCollectorPanelCommand);
    // Buttons whose panels are not in the game stay hidden rather than lead nowhere.
    owner.Call(this, &StatusBarView::ShowDealCollector, &MainMenuViewModel::ShowDealCollectorBtn);
    row.Call(this, &StatusBarView::OnLevelChanged, &DB::UserData::UserLevel);
    set.Call(this, &StatusBarView::SetStatus, &Bar::CurrentStatusBarType);
    set.Call(this, &StatusBarView::ShowBar, &Bar::IsShowStatusBar);
    set.Call(this, &StatusBarView::SetDepth, &Bar::PanelDepth);
    // A popup over an open screen renumbers every panel in tree order, which puts the bar behind that screen.
    ViewKit::UIWindow::DepthAdjusted().Add(this, [this] {
        // The signal belongs to windows in general and can come while the bar has no view model.
        if (ViewModel())
            SetDepth(ViewModel()->PanelDepth);
    });
    BindChat(set);
    DressupStatus->SetActive(false);
    ChatContainer->GetObject()->SetActive(true);
    // Attached after BindChat, which switches the list and the close button off as the starting
    // state; the other way round, a chat that is already open would lose both.
    set.Call(this, &StatusBarView::OnOpenChatChanged, &Bar::IsOpenChat);
    set.Click(ShareBoutiqueBtn, &Bar::SnapBoutiqueCommand);
    ShareBoutiqueBtn->GetObject()->SetActive(false);
    const auto contest = ViewModel()->ContestIndicatorViewModel;
    set.From(contest).Watch(this, &StatusBarView::LayOutTopRight, &ContestIndicatorViewModel::IsShow);
    set.Watch(this, &StatusBarView::LayOutTopRight, &Bar::UpdateIndicatorPosition);
    // The watches are in place before the refresh, so a change it makes already lays out the
    // corner. The call after it covers a refresh that changes nothing.
    contest->Refresh();
    LayOutTopRight();
}

void StatusBarView::LayOutTopRight()
{
    if (const auto table = TopRightTable->GetComponent<Ui::Layout>())
        table->Reposition();
}

void StatusBarView::ShowXpProgress(float progress)
{
    for (const auto& xp : {XPContainer, XPContainer2, XPContainer3})
        if (xp->XpProgressBar)
            xp->XpProgressBar->SetFillAmount(progress);
}

void StatusBarView::ShowVipProgress(float progress)
{
    for (const auto& vip : {VIPContainer, VIPContainer2, VIPContainer3}) {
        // A copy may carry a filled sprite, a slider, both or neither; whichever is there gets the
        // same progress.
        if (vip->VipPtProgressBar)
            vip->VipPtProgressBar->SetFillAmount(progress);
        if (vip->Slider)
            vip->Slider->SetValue(progress);
    }
}

// Each of the three types turns on its own layout and turns the other two off. The white one alone
// also brings the background.
void StatusBarView::SetStatus(Bar::StatusBarType type)
{
    NormalStatus->SetActive(type == Bar::StatusBarType::Normal);
    DressupStatus->SetActive(type == Bar::StatusBarType::Half);
    ChallengeStatus->SetActive(type == Bar::StatusBarType::White);
    Background->SetAlpha(type == Bar::StatusBarType::White ? 1.0f : 0.0f);
    // Clear, the strip along the top would still count as something over the boutique that a piece or a bubble
    // keeps clear of; it is there only while it shows.
    Background->GetObject()->SetActive(type == Bar::StatusBarType::White);
}

void StatusBarView::ShowBar(bool isShown)
{
    StatusBarContainer->SetActive(isShown);
}

void StatusBarView::SetDepth(int depth)
{
    if (ViewModel())
        SideButtons->SetActive(!ViewModel()->ShowPanelMask);
    RootPanel->SetDepth(depth);
    // Inactive panels are included, so one that is shown later already has its place in the order.
    auto panels = RootPanel->GetObject()->GetComponentsInChildren<Ui::Panel>(true);
    // The numbering below relies on the root being first, so it is put there if the search did not
    // return it first.
    if (panels.empty() || panels.front() != RootPanel)
        panels.insert(panels.begin(), RootPanel);
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        // The root's depth is read anew on each pass, and the first pass raises the root itself by
        // one. A depth of 10 gives the root 11, the next panel 11 + 1 + 1 = 13 and the one after
        // it 14. A depth of -20 gives -19, -17 and -16, and a front panel in that last place gets
        // 16 instead, which keeps it before the screens.
        const int next = RootPanel->Depth() + i + 1;
        panels[i]->SetDepth(panels[i]->GetObject()->Name() == FrontPanelName ? std::abs(next) : next);
    }
}

void StatusBarView::OnOpenChatChanged(bool isOpen)
{
    // Stopped before the branch below switches the list on, so the end of a closing slide cannot
    // switch it off again after a quick reopening.
    Tweens::Kill(ChatContainer);
    const float width = static_cast<float>(ChatContainer->Width());
    if (isOpen) {
        // The close button appears only where the panel mask is on; closing hides it in either
        // case.
        if (ViewModel()->ShowPanelMask)
            ChatCloseButton->GetObject()->SetActive(true);
        ChatListPanel->SetEnabled(true);
        ScrollChatToTop();
        NewRequestTable->Reposition();
        // The list is taken out of the view model before it runs. Each action therefore runs for
        // one opening only, and one that is added meanwhile waits for the next.
        for (const auto& action : std::exchange(ViewModel()->OnOpenedChatWindow, {}))
            if (action)
                action();
    }
    // The panel is anchored at the bar's left edge, and its places keep their distance from it that a bar of the
    // reference width gives: in a window wider than that, the closed panel would be in sight and the open one off the
    // edge.
    const auto root = GetComponentInParent<Ui::Root>();
    // With a reference width of 1000, an active width of 1200 and a template x of -500, the rest
    // place is -500 + (1000 - 1200) / 2 = -600. A panel 400 wide then opens at -200 and closes at
    // -1000. Without a root there is no shift.
    const float rest = ChatContainerPosX + (root ? (root->ReferenceSize.X - root->ActiveSize().X) / 2 : 0);
    const float target = isOpen ? rest + std::abs(width) : rest - width;
    // A wait of 0.1 seconds, a slide of 0.2 and another wait of 0.1 put the end at 0.4 seconds.
    // The list and the close button go off only then, so they stay in view while the panel slides
    // out.
    Tweens::Sequence()
        .AppendInterval(0.1f)
        .Append(Tweens::LocalMove(ChatContainer->GetTransform(), Axis::X, target, 0.2f))
        .AppendInterval(0.1f)
        .OnComplete(Weak(this,
                         [this, isOpen] {
                             if (isOpen)
                                 return;
                             ChatCloseButton->GetObject()->SetActive(false);
                             ChatListPanel->SetEnabled(false);
                         }))
        .SetId(ChatContainer);
}

void StatusBarView::ShowDealCollector(bool hasDeals)
{
    // The corner is laid out again after the button changes, to close or open its gap.
    DealCollectorBtn->GetObject()->SetActive(hasDeals && HasScreen<DealCollectorPanelViewModel>());
    LayOutTopRight();
}

void StatusBarView::OnLevelChanged()
{
    // The flag is read here and not bound, so a change of it reaches these buttons the next time
    // this method runs. The third layout's button is not touched.
    for (const auto& button : {SocialBtn, SocialBtn2})
        button->GetObject()->SetActive(Bar::CanEnableSocial);
    const auto data = UserDataService::Instance();
    // A setting that is missing or is not a number leaves the clubs button hidden. With "5", level
    // 4 hides it and level 5 shows it.
    const auto clubsLevel = TryParseInt(data->GetGeneralConfigValue(DB::GeneralConfigType::ShowSocialButtonLevel));
    ClubsBtn->GetObject()->SetActive(clubsLevel && data->UserData()->UserLevel >= *clubsLevel);
    // Has to follow the social buttons, because the mystery button's visibility depends on whether
    // the first of them is active.
    ShowMystery();
    // Needed even though ShowMystery may lay out the corner itself: it does not when the mystery
    // is shut, and the buttons above have changed by then.
    LayOutTopLeft();
    // The social profile keeps its own copy of the level, as text, so it is brought in line here.
    DynamoDBService::MyUserProfile()->user_level = std::to_string(data->UserData()->UserLevel);
}

void StatusBarView::LayOutTopLeft()
{
    if (const auto grid = LeftTopGrid->GetComponent<Ui::Layout>())
        grid->Reposition();
}

void StatusBarView::ShowMystery()
{
    // Visibility first, then the badge and the wobble; both start from the same test of whether
    // the mystery is shut.
    OnSlotPanelShowChanged();
    OnNewMysterySetCountChanged();
}

bool StatusBarView::IsMysteryShut()
{
    return GameController::Instance()->IsMysteryLocked() || !HasScreen<MysteryPanelViewModel>();
}

void StatusBarView::OnSlotPanelShowChanged()
{
    if (IsMysteryShut()) {
        MysteryBtn->GetObject()->SetActive(false);
        return;
    }
    // On the squarer screens the social button and the slot bar leave no room for the mystery button beside them.
    const auto menu = ViewModel() ? ViewModel()->MainMenuViewModel() : nullptr;
    // The social button's own flag is asked, so it counts as taking up room even while a parent is
    // hidden.
    const bool crowded = GameController::ScreenRatioType() == 1 && SocialBtn->GetObject()->IsActiveSelf();
    // Hidden only if the screen is crowded and the slot panel is known to be open. With no menu or
    // no slot panel the button shows.
    MysteryBtn->GetObject()->SetActive(!crowded || !menu || !menu->SlotPanel || !menu->SlotPanel->IsShow);
    LayOutTopLeft();
}

void StatusBarView::OnNewMysterySetCountChanged()
{
    const auto mystery = GameController::Instance()->MysteryService;
    if (IsMysteryShut() || !mystery)
        return;
    // Comes before either outcome: it ends the wobble once the pick is taken, and it keeps
    // repeated calls from stacking endless loops on one button.
    StopMysteryWobble();
    if (UserDataService::Instance()->UserData()->MysteryBoxPick < 1) {
        // With no pick waiting, the badge depends only on whether there are new collections.
        MysteryIndicator->GetObject()->SetActive(!mystery->NewMysterySetCount.Get().empty());
        return;
    }
    MysteryIndicator->GetObject()->SetActive(true);
    // A free pick waiting: every 2.3 seconds, until it is taken, the button swings for a second after a second's rest.
    const auto button = MysteryBtn->GetTransform();
    // The swing is inserted at second 1 instead of appended, so it runs inside the second interval
    // and adds no length: 1 + 1.3 = 2.3, with the swing over at 2. The angle is zeroed at both
    // ends so that no tilt carries over into the next round.
    Tweens::Sequence()
        .AppendCallback([button] { button->SetLocalEulerAngles(Vector3::Zero); })
        .AppendInterval(1)
        .AppendInterval(1.3f)
        .AppendCallback([button] { button->SetLocalEulerAngles(Vector3::Zero); })
        .Insert(1, Tweens::PunchRotation(button, {0, 0, 20}, 1, 5, 1).SetEase(Ease::OutSine))
        .SetLoops(-1)
        .SetId(MysteryBtn);
}

void StatusBarView::StopMysteryWobble()
{
    // Killing the tween in mid-swing leaves the button tilted, so the angle is reset afterwards;
    // done before, the running tween could tilt it again.
    Tweens::Kill(MysteryBtn);
    MysteryBtn->GetTransform()->SetLocalEulerAngles(Vector3::Zero);
}

void StatusBarView::OnDestroy()
{
    // The wobble loops without end and would go on turning the button's transform. Only the tween
    // is stopped, without the reset that StopMysteryWobble makes, as the button may be going away
    // too.
    Tweens::Kill(MysteryBtn);
    BaseView<StatusBarViewModel>::OnDestroy();
}

DESCRIBE(StatusBarView)
{
    Base<BaseView<StatusBarViewModel>>();
    // DownloadProgress is not listed, because Bind creates it, while ChatContainerPosX is, because
    // the template gives its value.
    FIELDS(NormalStatus, DressupStatus, ChallengeStatus, StatusBarContainer, Background, RootPanel, CoinContainer,
           CoinContainer2, CoinContainer3, GemContainer, GemContainer2, GemContainer3, XPContainer, XPContainer2,
           XPContainer3, VIPContainer, VIPContainer2, VIPContainer3, VipBtn, VipBtn2, VipBtn3, SocialBtn, SocialBtn2,
           SocialBtn3, SocialNotify, SocialNotify2, SocialNotify3, MysteryBtn, DealCollectorBtn, ShareBoutiqueBtn,
           ClubsBtn, MysteryIndicator, LeftTopGrid, TopRightTable, SideButtons, DownloadProgressPosition, ChatContainer,
           ChatContainerPosX, ContestIndicator, ChatList, ChatTable, ChatListPanel, ChatCloseButton, ChatTopLayerPanel,
           Input, UserMessageEditButton, UserMessageSendButton, ClubContainerContainer, ClubContainerButton, BtnProfile,
           InfoButton, NewsLabel, ClubName, ClubDescription, NewRequestContainer, NewRequestTable, NewRequestText,
           NewRequestGoBtn, NewRequestCloseBtn, OutfitPanel, OutfitContainer, OutfitInfomationContainer,
           BoutiqueContainer, BoutiqueInfomationContainer, OutfitName, OutfitLevel, BoutiqueName, BoutiqueLevel,
           BoutiqueTexture, TextureContestBg, OutfitFigure, CloseOutfit, CloseBoutique);
}
