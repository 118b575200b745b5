#include "data/catalogue/Product.h"
#include "data/user/UserSlot.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/orders/slots/AnimatedSlot.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

using DB::SlotState;

class SlotElementView : public BaseCollectionViewCell<SlotElementViewModel> {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Picture> ItemTexture;
    Handle<Ui::Label> TimeLabel, SpeedupLabel, TapToOrderLabel, UnlockCostLabel;
    Handle<Ui::Sprite> UnlockCurrency;
    Handle<::AnimatedSlot> AnimatedSlot;

private:
    using Slot = SlotElementViewModel;

    static constexpr float CountDownSeconds = 4;

    /// What the cell shows now, by identity only.
    const DB::UserSlot* _shownSlot = nullptr;
    std::optional<SlotState> _shownState;

    void Bind(BindingSet<Slot>& set) override
    {
        set.Click(Button, &Slot::TapCommand);
        set.Picture(ItemTexture, &Slot::Product, &DB::Product::GetThumbnail);
        set.Text(TimeLabel, &Slot::RemainingTime).WithConversion(Converters::TimerText, 2);
        set.Text(TapToOrderLabel, &Slot::Text);
        set.Text(UnlockCostLabel, &Slot::UnlockCost, &Price::Amount);
        set.SpriteName(UnlockCurrency, &Slot::UnlockCost, &Price::SpriteName);
        set.Call(this, &SlotElementView::ShowState, &Slot::UserSlot, &DB::UserSlot::SlotState);
        set.Watch(this, &SlotElementView::CountDown, &Slot::FakeRemainingTime);
    }

    /// A slot's state is told again each time it is worked out afresh, as on every return to the game, and again to
    /// whichever cell shows the slot once the column is sorted anew, and each time the ready chime rang once more for
    /// the same order: the animation plays each time, the chime only as the slot in the cell becomes ready.
    void ShowState(SlotState state)
    {
        const auto model = ViewModel();
        const DB::UserSlot* slot = model ? model->UserSlot.get() : nullptr;
        const bool becomes = slot && slot == _shownSlot && state != _shownState;
        _shownSlot = slot;
        _shownState = state;
        AnimatedSlot->SetSlotState(state, becomes);
    }

    /// Runs the time down to where it will be when the count ends.
    void CountDown(float from)
    {
        const float to = ViewModel()->RemainingTime - CountDownSeconds;
        if (to < 0)
            return;
        SpeedupLabel->GetObject()->SetActive(true);
        TimeLabel->SetAlpha(0);
        Tweens::Float(from, to, CountDownSeconds,
                      Weak(this, [this](float seconds) { SpeedupLabel->SetText(Slot::SpeedUpCountDownText(seconds)); }))
            .OnComplete(Weak(this, [this] {
                SpeedupLabel->GetObject()->SetActive(false);
                TimeLabel->SetAlpha(1);
            }));
    }
};

/// The column of slots at the left edge, and the options of a waiting order beside its slot.
class SlotPanelView : public BaseCollectionViewController<SlotPanelViewModel> {
public:
    Handle<Transform> SlotBar;
    Handle<Ui::ScrollView> ScrollView;
    Handle<Ui::Button> HideSlotBarButton;
    Handle<Ui::Sprite> ImageArrow;
    Handle<Ui::Widget> MoveableOptions;
    Handle<Ui::Button> RushButton, SpeedButton, RemoveButton, CloseOptionsButton;
    Handle<Ui::Label> RushCostLabel;

private:
    using Bar = SlotPanelViewModel;

    static constexpr float SlideDistance = 140;

    void Bind(BindingSet<Bar>& set) override
    {
        set.Items(CollectionView, &Bar::SlotList);
        set.Click(HideSlotBarButton, &Bar::ShowHideSlotBarCommand);
        set.Active(HideSlotBarButton, &Bar::CanHide);
        set.Call(this, &SlotPanelView::Slide, &Bar::IsShow);
        set.Watch(this, &SlotPanelView::ScrollToSlot, &Bar::ScrollToSlotNumber);
        // The column's place on screen, its foot among it, is its clipping viewport's: the scroll view fills that.
        _clip = ScrollView->GetTransform()->Parent()->GetObject()->GetComponent<Ui::RectTransform>();
        _bottom = _clip->GetAnchor(Ui::Side::Bottom).Absolute;
        set.Call(this, &SlotPanelView::Shorten, &Bar::ShortenList);

        set.Active(MoveableOptions, &Bar::IsShowSlotOptions);
        set.Active(CloseOptionsButton, &Bar::IsShowSlotOptions);
        set.Watch(this, &SlotPanelView::PlaceOptions, &Bar::SelectedSlot);
        set.Text(RushCostLabel, &Bar::RushGemCost);
        set.Click(RushButton, &Bar::RushCommand);
        set.Click(SpeedButton, &Bar::SpeedUpCommand);
        set.Active(SpeedButton->GetObject(), &Bar::CanSpeedUp);
        set.Click(RemoveButton, &Bar::RemoveCommand);
        set.Click(CloseOptionsButton, &Bar::SlotOptionsCloseCommand);
        ScrollView->ValueChanged.Add(this, [this](Vector2) { PlaceOptions(); });
    }

    void Slide(bool isShown)
    {
        Tweens::LocalMove(SlotBar, Axis::X, isShown ? 0 : -SlideDistance, 0.5f);
        ImageArrow->SetFlip(isShown ? Ui::Flip::None : Ui::Flip::Horizontally);
    }

    /// While the order screen is open the column leaves room below it, and its cells say nothing.
    void Shorten(bool shortened)
    {
        // The column changes its length from its first card, which a scroll in the other length would leave out.
        ScrollView->ResetPosition();
        _clip->SetAnchorOffset(Ui::Side::Bottom, _bottom + (shortened ? ShortenedBy : 0));
        _clip->UpdateAnchors();
        ViewModel()->RefreshSlotText(!shortened);
    }
    /// Two cards' pitch, so that the foot still stops at a card's edge.
    static constexpr float ShortenedBy = 248;
    Handle<Ui::RectTransform> _clip;
    float _bottom = 0;

    void ScrollToSlot(int index)
    {
        if (const auto cell = CollectionView->CellForItem({index}))
            ScrollView->Reveal(cell->GetTransform(), false);
    }

    void PlaceOptions()
    {
        const auto cell = CollectionView->CellForItem({ViewModel()->SlotList.IndexOf(ViewModel()->SelectedSlot)});
        if (!cell)
            return;
        MoveableOptions->UpdateNow();
        const auto options = MoveableOptions->GetTransform();
        options->SetPosition(options->Position().WithY(cell->GetTransform()->Position().Y));
    }
};

DESCRIBE(SlotElementView)
{
    Base<BaseCollectionViewCell<SlotElementViewModel>>();
    FIELDS(Button, ItemTexture, TimeLabel, SpeedupLabel, TapToOrderLabel, UnlockCostLabel, UnlockCurrency,
           AnimatedSlot);
}

DESCRIBE(SlotPanelView)
{
    Base<BaseCollectionViewController<SlotPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SlotPanelView"));
    FIELDS(SlotBar, ScrollView, HideSlotBarButton, ImageArrow, MoveableOptions, RushButton, SpeedButton, RemoveButton,
           CloseOptionsButton, RushCostLabel);
}
