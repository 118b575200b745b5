#pragma once

#include "app/GameController.h"
#include "bundles/DownloadProgressView.h"
#include "data/user/UserData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/store/CurrencyContainers.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UIWindow.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/widgets/WidgetHolders.h"
#include "ui/mainmenu/MainMenuViewModel.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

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
    Handle<Ui::Widget> MysteryIndicator;
    /// The groups of the top-left and the top-right widgets.
    Handle<Ui::Widget> LeftTopGrid, TopRightTable;
    /// Where the bar's download popup shows.
    Handle<SceneObject> DownloadProgressPosition;
    /// The club's chat slides in from the left edge; its rest x, in its parent, is set in the template.
    Handle<Ui::Widget> ChatContainer;
    float ChatContainerPosX = 0;
    /// The popup made when the bar is bound, over `DownloadProgressPosition`.
    Handle<::DownloadProgressView> DownloadProgress;

    /// The panel that a panel of this name keeps in front of the screens, whatever the bar's depth.
    static constexpr auto FrontPanelName = "OutfitPanel";

private:
    void Bind(BindingSet<Bar>& set) override
    {
        const auto user = UserDataService::Instance()->UserData();
        const auto menu = ViewModel()->MainMenuViewModel();
        DownloadProgress = Instantiate(Resources::Require<SceneObject>(::DownloadProgressView::TemplatePath),
                                       DownloadProgressPosition->GetTransform())
                               ->GetComponent<::DownloadProgressView>();
        DownloadProgress->TargetGO = DownloadProgressPosition;
        set.Context(DownloadProgress, &Bar::ProgressViewModel);
        auto row = set.From(user);
        auto owner = set.From(menu);
        for (const auto& coins : {CoinContainer, CoinContainer2, CoinContainer3}) {
            row.Format(coins->CoinLabel, "{0}", &DB::UserData::UserCoin);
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
        for (const auto& badge : {SocialNotify, SocialNotify2, SocialNotify3})
            set.Call(this, [badge](int count) { badge->SetActive(count != 0); }, &Bar::SocialNotifyCount);
        for (const auto& button : {SocialBtn, SocialBtn2, SocialBtn3})
            set.Click(button, &Bar::SocialCommand);
        set.Click(MysteryBtn, &Bar::MysteryCommand);
        owner.Click(DealCollectorBtn, &MainMenuViewModel::ShowDealCollectorPanelCommand);
        // Buttons whose panels are not in the game stay hidden rather than lead nowhere.
        owner.Call(this, &StatusBarView::ShowDealCollector, &MainMenuViewModel::ShowDealCollectorBtn);
        row.Call(this, &StatusBarView::OnLevelChanged, &DB::UserData::UserLevel);
        set.Call(this, &StatusBarView::SetStatus, &Bar::CurrentStatusBarType);
        set.Call(this, &StatusBarView::ShowBar, &Bar::IsShowStatusBar);
        set.Call(this, &StatusBarView::SetDepth, &Bar::PanelDepth);
        // A popup over an open screen renumbers every panel in tree order, which puts the bar behind that screen.
        ViewKit::UIWindow::DepthAdjusted().Add(this, [this] {
            if (ViewModel())
                SetDepth(ViewModel()->PanelDepth);
        });
        set.Call(this, &StatusBarView::OnOpenChatChanged, &Bar::IsOpenChat);
        ShareBoutiqueBtn->GetObject()->SetActive(false);
    }

    /// The bars show their value as the fill of their sprite.
    void ShowXpProgress(float progress)
    {
        for (const auto& xp : {XPContainer, XPContainer2, XPContainer3})
            if (xp->XpProgressBar)
                xp->XpProgressBar->SetFillAmount(progress);
    }

    void ShowVipProgress(float progress)
    {
        for (const auto& vip : {VIPContainer, VIPContainer2, VIPContainer3})
            if (vip->VipPtProgressBar)
                vip->VipPtProgressBar->SetFillAmount(progress);
    }

    void SetStatus(Bar::StatusBarType type)
    {
        NormalStatus->SetActive(type == Bar::StatusBarType::Normal);
        DressupStatus->SetActive(type == Bar::StatusBarType::Half);
        ChallengeStatus->SetActive(type == Bar::StatusBarType::White);
        Background->SetAlpha(type == Bar::StatusBarType::White ? 1.0f : 0.0f);
    }

    void ShowBar(bool isShown) { StatusBarContainer->SetActive(isShown); }

    /// Over the screens of the tabs while one is open, behind them otherwise. The panels inside follow the root panel
    /// in the order of the tree, the root first; the front panel keeps a positive depth.
    void SetDepth(int depth)
    {
        RootPanel->SetDepth(depth);
        auto panels = RootPanel->GetObject()->GetComponentsInChildren<Ui::Panel>(true);
        if (panels.empty() || panels.front() != RootPanel)
            panels.insert(panels.begin(), RootPanel);
        for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
            const int next = RootPanel->Depth() + i + 1;
            panels[i]->SetDepth(panels[i]->GetObject()->Name() == FrontPanelName ? std::abs(next) : next);
        }
    }

    /// The chat slides to its open or its closed place; a new slide stops the one running, so quick toggles never
    /// stack.
    void OnOpenChatChanged(bool isOpen)
    {
        Tweens::Kill(ChatContainer);
        const float width = static_cast<float>(ChatContainer->Width());
        const float target = isOpen ? ChatContainerPosX + std::abs(width) : ChatContainerPosX - width;
        Tweens::Sequence()
            .AppendInterval(0.1f)
            .Append(Tweens::LocalMove(ChatContainer->GetTransform(), Axis::X, target, 0.2f))
            .AppendInterval(0.1f)
            .SetId(ChatContainer);
    }

    void ShowDealCollector(bool hasDeals)
    {
        DealCollectorBtn->GetObject()->SetActive(hasDeals && HasScreen<DealCollectorPanelViewModel>());
    }

    /// The social buttons of the first two layouts show only while the club can be reached, whatever showed them.
    void OnLevelChanged()
    {
        for (const auto& button : {SocialBtn, SocialBtn2})
            button->GetObject()->SetActive(Bar::CanEnableSocial);
        ShowMystery();
    }

    void ShowMystery()
    {
        MysteryBtn->GetObject()->SetActive(!GameController::Instance()->IsMysteryLocked() &&
                                           HasScreen<MysteryPanelViewModel>());
        MysteryIndicator->GetObject()->SetActive(false);
    }
};
