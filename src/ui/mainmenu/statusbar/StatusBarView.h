#pragma once

#include "app/GameController.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseView.h"
#include "ui/mainmenu/MainMenuViewModel.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

/// The strip across the top: level and XP, coins and gems, in one of three layouts.
class StatusBarView : public BaseView<StatusBarViewModel> {
public:
    using Bar = StatusBarViewModel;

    Handle<SceneObject> NormalStatus, DressupStatus, ChallengeStatus, StatusBarContainer;
    Handle<Ui::Widget> Background;
    Handle<Ui::Panel> RootPanel;
    /// Each layout has its own copy of the counters.
    std::vector<Handle<Ui::Label>> CoinLabel, GemLabel, LevelLabel, VipLevelLabel;
    std::vector<Handle<Ui::Button>> CoinButton, GemButton, XpButton, VipBtn, SocialBtn;
    std::vector<Handle<SceneObject>> VipContainer;
    /// Only the ordinary layout has room for the bars and the details.
    Handle<Ui::ProgressBar> XpProgressBar, VipPtProgressBar;
    Handle<SceneObject> XpDetailsBox;
    Handle<Ui::Label> XpLabel;
    Handle<Ui::Button> MysteryBtn, DealCollectorBtn;

private:
    void Bind(BindingSet<Bar>& set) override
    {
        const auto user = UserDataService::Instance()->UserData();
        const auto menu = ViewModel()->MainMenuViewModel();
        auto row = set.From(user);
        auto owner = set.From(menu);
        for (const auto& label : CoinLabel)
            row.Format(label, "{0}", &DB::UserData::UserCoin);
        for (const auto& label : GemLabel)
            row.Format(label, "{0}", &DB::UserData::UserGem);
        for (const auto& label : LevelLabel)
            row.Format(label, "Lv{0}", &DB::UserData::UserLevel);
        for (const auto& label : VipLevelLabel)
            row.Format(label, "VIP {0}", &DB::UserData::UserVIP_Level);
        set.Text(XpLabel, &Bar::XpBarLabelText);
        set.Amount(XpProgressBar, &Bar::XpBarProgress).OneWay();
        set.Amount(VipPtProgressBar, &Bar::VipPtBarProgress).OneWay();
        owner.Active(XpDetailsBox, &MainMenuViewModel::ShowXpDetailsBox);
        for (const auto& container : VipContainer)
            set.Active(container, &Bar::ShowVipContainer);
        for (const auto& button : VipBtn)
            set.Click(button, &Bar::ShowVIPCommand);
        for (const auto& button : XpButton) {
            owner.Active(button, &MainMenuViewModel::ShowXpContainer);
            owner.Click(button, &MainMenuViewModel::GainXpCommand);
        }
        for (const auto& button : CoinButton) {
            owner.Active(button, &MainMenuViewModel::ShowCoinGemContainer);
            owner.Click(button, &MainMenuViewModel::GainCoinsCommand);
        }
        for (const auto& button : GemButton) {
            owner.Active(button, &MainMenuViewModel::ShowCoinGemContainer);
            owner.Click(button, &MainMenuViewModel::GainGemsCommand);
        }
        for (const auto& button : SocialBtn)
            set.Click(button, &Bar::SocialCommand);
        set.Click(MysteryBtn, &Bar::MysteryCommand);
        owner.Click(DealCollectorBtn, &MainMenuViewModel::ShowDealCollectorPanelCommand);
        // Buttons whose panels are not in the game stay hidden rather than lead nowhere.
        owner.Call(this, &StatusBarView::ShowDealCollector, &MainMenuViewModel::ShowDealCollectorBtn);
        row.Call(this, &StatusBarView::ShowMystery, &DB::UserData::UserLevel);
        set.Call(this, &StatusBarView::SetStatus, &Bar::CurrentStatusBarType);
        set.Call(this, &StatusBarView::ShowBar, &Bar::IsShowStatusBar);
        set.Call(this, &StatusBarView::SetDepth, &Bar::PanelDepth);
        for (const auto& button : SocialBtn)
            button->GetObject()->SetActive(Bar::CanEnableSocial);
    }

    void SetStatus(Bar::StatusBarType type)
    {
        NormalStatus->SetActive(type == Bar::StatusBarType::Normal);
        DressupStatus->SetActive(type == Bar::StatusBarType::Half);
        ChallengeStatus->SetActive(type == Bar::StatusBarType::White);
        Background->SetAlpha(type == Bar::StatusBarType::White ? 1.0f : 0.0f);
    }

    void ShowBar(bool isShown) { StatusBarContainer->SetActive(isShown); }

    // Over the screens of the tabs while one is open, behind them otherwise.
    void SetDepth(int depth) { RootPanel->SetDepth(depth); }

    void ShowDealCollector(bool hasDeals)
    {
        DealCollectorBtn->GetObject()->SetActive(hasDeals && HasScreen<DealCollectorPanelViewModel>());
    }

    void ShowMystery()
    {
        MysteryBtn->GetObject()->SetActive(!GameController::Instance()->IsMysteryLocked() &&
                                           HasScreen<MysteryPanelViewModel>());
    }
};
