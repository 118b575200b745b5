/*
 * Ties the widgets of the VIP panel and the level-up panel to their view models. The two panel
 * views bind labels, layouts and buttons and hand their lists to collection views, whose cells
 * bind one tab or one bonus row. Selection flows from a tab's command into the panel's view model
 * and back through IsSelected, which lights the tab and springs the strip to it. Values held in
 * plain fields are read once in Bind, while properties keep their widgets up to date. The
 * descriptions at the end list the widget fields for reflection and give both panels their view
 * path.
 */
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/store/VIPLevelUpPanelViewModel.h"
#include "features/store/VIPPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

namespace {
const Color ReachedColor{0, 113 / 255.0f, 188 / 255.0f, 1};
const Color NotReachedColor{0.2f, 0.2f, 0.2f, 1};
/// The name of the player's own level while another tab is chosen; chosen, its tab reads as every chosen tab does.
const Color PlayersLevelColor{12 / 255.0f, 150 / 255.0f, 227 / 255.0f, 1};
}

// The cell of one level's tab. It sends taps to the view model and lets IsSelected decide how the
// button looks, so a selection made by code and one made by a tap look the same.
class VIPLevelElementView : public BaseCollectionViewCell<VIPLevelElementViewModel> {
public:
    Handle<Ui::Button> SelectBtn;
    Handle<Ui::Label> NameLabel;

private:
    using Tab = VIPLevelElementViewModel;

    void Bind(BindingSet<Tab>& set) override
    {
        NameLabel->SetText(ViewModel()->VIPLevelConfig->DisplayName);
        set.Click(SelectBtn, &Tab::SelectCommand);
        // IsSelected is bound twice: this call keeps the button's state in step with it, while the
        // next one, limited to changes, moves the strip. Merged into one, binding a tab that is
        // already selected would start a scroll as well.
        set.Call(
            this, [this](bool isSelected) { SelectBtn->GetComponent<Ui::Widget>()->SetOn(isSelected); },
            &Tab::IsSelected);
        // A tab that a tap, or the way round a level not in the game yet, selects comes to the strip's middle.
        set.Call(
               this,
               [this](bool isSelected) {
                   if (isSelected)
                       CentreStrip();
               },
               &Tab::IsSelected)
            .ChangesOnly();
        // Read once at binding; the mark does not move if the player's level changes while the tab
        // is shown.
        if (ViewModel()->IsPlayersLevel)
            NameLabel->SetColor(PlayersLevelColor);
    }

    void CentreStrip()
    {
        // The cell knows no strip of its own, so it looks for one among its parents. With no
        // scroll view, no panel or a panel that does not clip, there is nothing to scroll.
        const auto scroll = GetObject()->GetComponentInParent<Ui::ScrollView>();
        if (!scroll || !scroll->GetPanel() || !scroll->GetPanel()->Clips())
            return;
        // Centring a tab near either end can pull the strip past its edge, so the bounds are
        // restored once the spring has finished. The handle is tested again then because the strip
        // may be gone by that time.
        scroll->SpringToCentre(GetTransform(), TabSpring)->Finished.Add(this, [scroll] {
            if (scroll)
                (void)scroll->RestrictWithinBounds(true);
        });
    }

public:
    /// The strength of the spring that brings a tab to the strip's middle.
    static constexpr float TabSpring = 6;
};

class VIPBonusElementView : public BaseCollectionViewCell<VIPBonusElementViewModel> {
public:
    Handle<Ui::Label> BenefitNameLabel, BenefitValueLabel;
    /// A bonus of a level reached is ticked; one of a level above the player's shows a lock.
    Handle<Ui::Widget> ReachedMark, LockedMark;

private:
    using Row = VIPBonusElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        // Unlocked is a plain bool, so this runs once for a row. That is enough because
        // UpdateBonusPage builds new rows for the page it shows.
        const bool reached = ViewModel()->Unlocked;
        BenefitValueLabel->SetColor(reached ? ReachedColor : NotReachedColor);
        ReachedMark->GetObject()->SetActive(reached);
        LockedMark->GetObject()->SetActive(!reached);
        set.Text(BenefitNameLabel, &Row::Name);
        set.Text(BenefitValueLabel, &Row::Value);
    }
};

// The VIP panel itself: the player's own level and points, the strip of tabs, and the page of the
// selected level. The player's level and the bar are set once, and the page follows the view
// model's properties.
class VIPPanelView : public BaseCollectionViewController<VIPPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::ProgressBar> VIPLevelProgress;
    Handle<Ui::Button> BuyPackageButton, BuyPackageButton2, CloseButton;
    Handle<Ui::Label> CurrentVipLevelLabel, CurrentVipPoint, RequireVIPPoint, vipLogoLabel, YourBonusLabel,
        requiredPointsToLevelLabel;
    Handle<Ui::Widget> vipLayout, vip0Layout, requiredPointsContainer, Empty;
    Handle<Ui::Picture> DefaultBGTexture, BGTexture;
    Handle<ViewKit::UICollectionView> VIPLevelList, VIPBonusList;
    Handle<Ui::ScrollView> LevelScroll;

private:
    using Panel = VIPPanelViewModel;

    void Bind(BindingSet<Panel>& set) override
    {
        const auto panel = ViewModel();
        set.Items(VIPLevelList, &Panel::VIPLevelList);
        set.Items(VIPBonusList, &Panel::VIPBonusList);
        set.Click(BuyPackageButton, &Panel::GoToStoreCommand);
        set.Click(BuyPackageButton2, &Panel::GoToStoreCommand);
        set.Click(CloseButton, &Panel::CloseCommand);
        // A player without a level config counts as level 0, and at level 0 the label is hidden.
        const int level = panel->CurrentVIPLevelConfig ? panel->CurrentVIPLevelConfig->VipLevel : 0;
        CurrentVipLevelLabel->SetText(fmt::format("VIP {0}", level));
        CurrentVipLevelLabel->GetObject()->SetActive(level > 0);
        // Bound to the user data instead of the panel, so the number follows the points
        // themselves. RequiredPoint carries its own slash: 200 points beside "/500" read as
        // 200/500.
        set.From(panel->UserDataService()->UserData()).Text(CurrentVipPoint, &DB::UserData::UserVIP_Pt);
        set.Text(RequireVIPPoint, &Panel::RequiredPoint);
        // The points container and the bonus label are opposites on the same property, so one of
        // them shows at a time.
        set.Active(requiredPointsContainer, &Panel::Islocked);
        set.Active(YourBonusLabel, &Panel::Islocked).WithConversion(Converters::Not);
        set.Picture(BGTexture, &Panel::VIPLevelTexturePath);
        set.Text(requiredPointsToLevelLabel, &Panel::RequiredPointsToLevel);
        set.Text(vipLogoLabel, &Panel::SelectedLevelName);
        // ShowLevel sets these three flags together so that exactly one layout is on: the level 0
        // page, the page of a higher level, or the empty one for a level not in the game yet.
        set.Active(vip0Layout, &Panel::ShowVip0Layout);
        set.Active(vipLayout, &Panel::ShowVipLayout);
        set.Active(Empty, &Panel::ShowComingSoon);
        set.Call(this, [this](int index) { Reveal(index); }, &Panel::ScrollToIndex);
        // A plain float worked out in the view model's constructor, between 0 and 1 for points
        // that are not negative.
        VIPLevelProgress->SetValue(panel->VipPtBarProgress);
    }

    /// Brings the tab to the strip's middle, as a tap does.
    void Reveal(int index)
    {
        // ScrollToIndex starts at -1, which stops here until JumpToLevel has set a position.
        if (index < 0 || !LevelScroll || !VIPLevelList || !LevelScroll->GetPanel() || !LevelScroll->GetPanel()->Clips())
            return;
        const auto tabs = VIPLevelList->GetTransform();
        // The index counts the view model's tabs, so it fits only while the list's children stand
        // in the same order. A tab that has no child yet is passed over.
        if (index >= tabs->ChildCount())
            return;
        const auto scroll = LevelScroll;
        scroll->SpringToCentre(tabs->Child(index), VIPLevelElementView::TabSpring)->Finished.Add(this, [scroll] {
            if (scroll)
                (void)scroll->RestrictWithinBounds(true);
        });
    }
};

class VipLevelUpElementView : public BaseCollectionViewCell<VipLevelUpElementViewModel> {
public:
    Handle<Ui::Label> BenefitNameLabel, BenefitValueLabel;

private:
    using Row = VipLevelUpElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        set.Text(BenefitNameLabel, &Row::Name);
        set.Text(BenefitValueLabel, &Row::Value);
    }
};

// The level-up panel. Its button runs the plain close command; whether another level follows is
// decided in the view model's Dispose.
class VIPLevelUpPanelView : public BaseCollectionViewController<VIPLevelUpPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> CollectButton;
    Handle<Ui::Picture> Image;
    Handle<Ui::Label> TitleLabel, LevelUpMessageLabel;

private:
    using Panel = VIPLevelUpPanelViewModel;

    void Bind(BindingSet<Panel>& set) override
    {
        set.Text(TitleLabel, &Panel::Title);
        set.Click(CollectButton, &Panel::CloseCommand);
        set.Text(LevelUpMessageLabel, &Panel::LevelUpMessage);
        set.Picture(Image, &Panel::VIPLevelTexturePath);
        // CollectionView is inherited, which is why it is missing from the fields described below
        // for this class.
        set.Items(CollectionView, &Panel::VIPBonusList);
    }
};

DESCRIBE(VIPLevelElementView)
{
    Base<BaseCollectionViewCell<VIPLevelElementViewModel>>();
    FIELDS(SelectBtn, NameLabel);
}

DESCRIBE(VIPBonusElementView)
{
    Base<BaseCollectionViewCell<VIPBonusElementViewModel>>();
    FIELDS(BenefitNameLabel, BenefitValueLabel, ReachedMark, LockedMark);
}

// The names here must match the members above; a widget handle added to the class needs its place
// in this list to be known to reflection.
DESCRIBE(VIPPanelView)
{
    Base<BaseCollectionViewController<VIPPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/VIPPanelView"));
    FIELDS(VIPLevelProgress, BuyPackageButton, BuyPackageButton2, CloseButton, CurrentVipLevelLabel, CurrentVipPoint,
           RequireVIPPoint, vipLogoLabel, YourBonusLabel, requiredPointsToLevelLabel, vipLayout, vip0Layout,
           requiredPointsContainer, Empty, DefaultBGTexture, BGTexture, VIPLevelList, VIPBonusList, LevelScroll);
}

DESCRIBE(VipLevelUpElementView)
{
    Base<BaseCollectionViewCell<VipLevelUpElementViewModel>>();
    FIELDS(BenefitNameLabel, BenefitValueLabel);
}

DESCRIBE(VIPLevelUpPanelView)
{
    Base<BaseCollectionViewController<VIPLevelUpPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/VIPLevelUpPanelView"));
    FIELDS(CollectButton, Image, TitleLabel, LevelUpMessageLabel);
}
