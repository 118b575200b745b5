/*
 * Shows the map of boutiques: one cell for each entry of the panel's list, and a loading screen
 * with a progress bar over the same view model. Cells mostly bind properties straight to labels
 * and groups; pictures, highlight and countdown go through methods of their own. A limited-time
 * boutique also registers with the game's tick, which then rewrites its label. The panel tells its
 * view model when it appears and disappears.
 */
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "engine/scene/SceneObject.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"

/// One boutique of the map.
class MultiBoutiquesElementView : public BaseCollectionViewCell<MultiBoutiquesElementViewModel> {
public:
    Handle<Ui::Button> BtnSelectBoutique;
    Handle<Ui::Label> LabelBoutiqueName, LabelLockLevel, LabelLockCoins, LabelNotificationCount, LabelFinishTask;
    Handle<Ui::Sprite> GemSprite, CoinSprite, ImageBoutiqueIcon;
    Handle<SceneObject> GroupGo, GroupLocked, GroupLevelLocked, GroupBuyLocked, GroupCurrentShop, GroupNotification,
        Animator, TimerContainer;
    Handle<Ui::Picture> BoutiqueSmallThumbnail;
    /// Without a shop thumbnail the cell shows the boutique's own room, as its travel screen does, with its icon on it.
    Handle<SceneObject> BoutiqueIconGroup;
    Handle<Ui::Picture> BoutiquePicture;

private:
    using Cell = MultiBoutiquesElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(BtnSelectBoutique, &Cell::SelectBoutiqueCommand);
        // The boutique in play takes no tap.
        set.Interactable(BtnSelectBoutique, &Cell::IsCurrentBoutique).WithConversion(Converters::Not);
        set.Text(LabelBoutiqueName, &Cell::BoutiqueName);
        // A lock level of 12 reads "Lv.12".
        set.Text(LabelLockLevel, &Cell::BoutiqueLockLevel).WithConversion(Converters::StringFormat, "Lv.{0}");
        set.Text(LabelLockCoins, &Cell::BoutiqueLockCost);
        set.Text(LabelNotificationCount, &Cell::NotificationCount).WithConversion(Converters::StringFormat, "{0}");
        set.Active(GroupGo, &Cell::IsLocked).WithConversion(Converters::Not);
        set.Active(GroupLocked, &Cell::IsLocked);
        set.Active(GroupLevelLocked, &Cell::IsLevelLocked);
        set.Active(GroupBuyLocked, &Cell::IsBuyLocked);
        // A count of 0 hides the whole badge, so its label's "0" is not seen.
        set.Active(GroupNotification, &Cell::NotificationCount).WithConversion(Converters::GreaterThan, 0);
        // Over the open boutique's "You are here", every other open one shows its way in.
        set.Active(GroupCurrentShop, &Cell::IsCurrentBoutique).WithConversion(Converters::Not);
        // The two currency sprites hang on one flag with opposite sense, so exactly one of them
        // shows beside the price.
        set.Active(GemSprite, &Cell::IsGemBoutique);
        set.Active(CoinSprite, &Cell::IsGemBoutique).WithConversion(Converters::Not);
        set.SpriteName(ImageBoutiqueIcon, &Cell::BoutiqueIconName);
        set.Picture(BoutiqueSmallThumbnail, [](const Cell& cell) { return cell.BoutiqueThumbnail(); });
        // A cell without a boutique yields an empty name instead of reaching through null.
        set.Picture(BoutiquePicture, [](const Cell& cell) {
            return cell.Boutique ? "Images/2x/" + cell.Boutique->LoadingScreen() : std::string();
        });
        // ShowPicture takes no value: the icon name only serves as the signal, and the method asks
        // the view model for the thumbnail itself.
        set.Call(this, &MultiBoutiquesElementView::ShowPicture, &Cell::BoutiqueIconName);
        set.Call(this, &MultiBoutiquesElementView::ShowHighlight, &Cell::IsAnimated);
        // Called directly rather than bound, so whether the countdown shows is decided once for
        // each binding of the cell.
        ShowTimer();
    }

    /// The highlight pulses while it lasts; once it ends the name stands at its own size again.
    void ShowHighlight(bool isAnimated)
    {
        Animator->SetActive(isAnimated);
        if (!isAnimated)
            LabelBoutiqueName->GetTransform()->SetLocalScale(Vector3::One);
    }

    // Shows either the thumbnail or the group with the boutique's icon, never both; an empty
    // thumbnail name decides for the group.
    void ShowPicture()
    {
        const std::string thumbnail = ViewModel()->BoutiqueThumbnail();
        BoutiqueIconGroup->SetActive(thumbnail.empty());
        BoutiqueSmallThumbnail->GetObject()->SetActive(!thumbnail.empty());
    }

    // Both conditions must hold: the boutique is limited in time and its period is ready.
    // Otherwise the container is hidden and no tick action is registered.
    void ShowTimer()
    {
        const auto& boutique = ViewModel()->Boutique;
        const bool isTimed = boutique->IsTimeLimitBoutique() && boutique->IsTimeLimitBoutiqueReady();
        TimerContainer->SetActive(isTimed);
        if (!isTimed)
            return;
        const auto game = GameController::Instance();
        // A later cell of the same boutique takes the key over.
        game->AddGameTickAction(fmt::format("{}{}", boutique->BoutiqueName, boutique->BoutiqueId),
                                Weak(this, &MultiBoutiquesElementView::ShowTimeLeft));
    }

    // Runs from the game's tick, not from a binding, so the cell may have no view model at that
    // moment.
    void ShowTimeLeft(float time)
    {
        const auto cell = ViewModel();
        if (!cell)
            return;
        // The label keeps its last text; the other actions of the tick still run.
        try {
            // Builds the present from the session's start in UTC, the tick's time and the seconds
            // spent paused. Started at 10:00:00 with 120 seconds of time and 30 of pause, it is
            // 10:02:30; an end at 10:05:00 then leaves 150 seconds. Without the paused part the
            // countdown would run late after each pause.
            const DateTime now = GameController::Instance()->StartGameTimeInUTC().AddSeconds(
                time + Vessa::GameTime::TotalPausedGameTimeWithinSession());
            const double secondsLeft = (cell->Boutique->EndTime - now).TotalSeconds();
            LabelFinishTask->SetText(
                fmt::format("[198cdb]{}[-]", MultiBoutiquesElementViewModel::TimeLeftText(secondsLeft)));
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    }
};

DESCRIBE(MultiBoutiquesElementView)
{
    Base<BaseCollectionViewCell<MultiBoutiquesElementViewModel>>();
    // No handle is marked optional here, and the binding uses them without a test, so the cell's
    // template has to supply all of them.
    FIELDS(BtnSelectBoutique, LabelBoutiqueName, LabelLockLevel, LabelLockCoins, LabelNotificationCount,
           LabelFinishTask, GemSprite, CoinSprite, ImageBoutiqueIcon, GroupGo, GroupLocked, GroupLevelLocked,
           GroupBuyLocked, GroupCurrentShop, GroupNotification, Animator, TimerContainer, BoutiqueSmallThumbnail,
           BoutiqueIconGroup, BoutiquePicture);
}

/// The map: the boutiques open now, and the way into each.
class MultiBoutiquesPanelView : public BaseViewController<MultiBoutiquesPanelViewModel> {
public:
    Handle<ViewKit::UICollectionView> BoutiqueCollectionView;
    Handle<Ui::ScrollView> BoutiqueCollectionScrollView;
    Handle<SceneObject> LoadingScreen, LoadingBar;
    Handle<Ui::Sprite> ImageLoadingBar;
    Handle<Ui::Picture> SplashImage;
    Handle<Ui::Button> BackButton;

    // The base class goes first, so its own handling of the appearance is done before the view
    // model enters. OnLeave is the counterpart when the view disappears.
    void ViewDidAppear(bool animated) override
    {
        BaseViewController<MultiBoutiquesPanelViewModel>::ViewDidAppear(animated);
        ViewModel()->OnEnter();
    }

    void ViewDidDisappear(bool animated) override
    {
        BaseViewController<MultiBoutiquesPanelViewModel>::ViewDidDisappear(animated);
        ViewModel()->OnLeave();
    }

private:
    using Panel = MultiBoutiquesPanelViewModel;

    void Bind(BindingSet<Panel>& set) override
    {
        set.Items(BoutiqueCollectionView, &Panel::BoutiqueList);
        set.Picture(SplashImage, &Panel::SplashImageName);
        set.Active(LoadingScreen, &Panel::IsLoading);
        set.Active(LoadingBar, &Panel::ShowLoadingBar);
        set.Click(BackButton, &Panel::BackCommand);
        // Measured before the progress is bound: ShowProgress multiplies by this width, and the
        // initial 0 would leave the bar empty.
        _maxWidth = ImageLoadingBar->GetComponent<Ui::RectTransform>()->Width();
        set.Call(this, &MultiBoutiquesPanelView::ShowProgress, &Panel::LoadingProcess);
        // Comes after the list is bound, so the map starts from the scroll view's reset position.
        BoutiqueCollectionScrollView->ResetPosition();
    }

    // Scales the full width by the percentage and cuts off the fraction: a bar 333 wide at 50
    // percent becomes 166. The value is not clamped, so it has to come in between 0 and 100.
    void ShowProgress(int percent)
    {
        ImageLoadingBar->SetWidth(static_cast<int>(_maxWidth * static_cast<float>(percent) * 0.01f));
    }

    // The width of the full bar. It is kept apart because the sprite's own width shrinks with the
    // progress and can't serve as the measure.
    float _maxWidth = 0;
};

DESCRIBE(MultiBoutiquesPanelView)
{
    Base<BaseViewController<MultiBoutiquesPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/MultiBoutiquesPanelView"));
    FIELDS(BoutiqueCollectionView, BoutiqueCollectionScrollView, LoadingScreen, LoadingBar, ImageLoadingBar,
           SplashImage, BackButton);
}
