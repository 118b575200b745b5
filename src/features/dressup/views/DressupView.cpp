#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/DressupTutorial.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/views/DressupItemList.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/framework/widgets/UIDragDetector.h"

using Dressup = DressupViewModel;
using Tab = Dressup::DressupTabEnum;

namespace {

struct SortChoice {
    SortType Type;
    SortOrder Direction;
    AssetSortOrder Order;
};

constexpr int SwipeActionDistance = 100;
/// How much larger the backdrop shows at each zoom level: a little at the whole figure, so that it never shows its
/// edges, and not at all from a step back.
constexpr float BackdropScales[] = {1.1f, 2.2f, 4, 1};
constexpr float BackdropGlide = 0.5f;
/// Half a card of the item grid, and the room left between a card and the countdown panel beside it.
constexpr float CardHalfWidth = 75;
constexpr float CountdownPanelGap = 10;

constexpr SortChoice SortChoices[] = {
    {SortType::Recent, SortOrder::Descending, AssetSortOrder::RecentDescending},
    {SortType::Recent, SortOrder::Ascending, AssetSortOrder::RecentDescending},
    {SortType::Cost, SortOrder::Ascending, AssetSortOrder::CostAscending},
    {SortType::Cost, SortOrder::Descending, AssetSortOrder::CostDescending},
    {SortType::Level, SortOrder::Ascending, AssetSortOrder::LevelAscending},
    {SortType::Level, SortOrder::Descending, AssetSortOrder::LevelDescending},
};

}

/// The dress-up screen. The main menu keeps its view model for the whole run and shows it for each visit.
class DressupView : public BaseViewController<DressupViewModel> {
public:
    Handle<Ui::Picture> CharacterPicture, DressupBgPicture;
    Handle<Ui::Label> TitleBarText, NoItemsOnScreenText;
    Handle<Ui::Button> SavePictureButton;
    Handle<Ui::Button> BackButton, DoneButton, TurnLeftButton, TurnRightButton, ZoomButton, UndoButton, RemoveAllButton,
        SaveOutfitButton, LoadOutfitButton;
    Handle<Ui::Button> FashionTab, AccessoryTab, LookTab, BrandTab, WornTab, OutfitSlotTab;
    Handle<ViewKit::UICollectionView> CategoryCollectionView, BrandCollectionView, OutfitSlotCollectionView;
    Handle<UIDragDetector> TurnArea;
    Handle<SceneObject> CategoryScrollView, BrandScrollView, OutfitSlotGroup, NothingFound, TryOnBar, TurnButtons;
    Handle<Ui::Label> TryOnName, TryOnActionLabel, TryOnPriceLabel;
    Handle<Ui::Sprite> TryOnCurrencyIcon;
    Handle<Ui::Button> UnlockOrBuyButton, CancelTryOnButton;
    Handle<::DressupItemList> ItemList;
    Handle<Ui::Button> SortButton, FilterButton, SortFilterCloseButton;
    Handle<SceneObject> SortFilterList, SortFilterGroup, FilteredDot;
    std::vector<Handle<::SortButton>> SortButtons;
    Handle<::DressupTutorial> DressupTutorial;
    Handle<SceneObject> ItemLockedPopupPanel, CountdownTimePanelGroup, CountdownTimePanel;
    Handle<Ui::Picture> LockedItemThumbnail;
    Handle<Ui::Label> LockedItemName, LockedItemPrice, RemainingTimeLabel;
    Handle<Ui::Sprite> LockedItemPriceIcon;
    Handle<Ui::Button> LockedItemCancelButton, LockedItemConfirmButton, CloseCountdownPanelButton, RefreshDressupButton;

    void ViewDidAppear(bool animated) override
    {
        BaseViewController<DressupViewModel>::ViewDidAppear(animated);
        DressupTutorial->HideHighlights();
        DressupTutorial->CheckAndShowNextTutorial("");
    }

    void ViewWillDisappear(bool animated) override
    {
        BaseViewController<DressupViewModel>::ViewWillDisappear(animated);
        ResetBackdrop();
    }

private:
    void Bind(BindingSet<Dressup>& set) override
    {
        set.Text(TitleBarText, &Dressup::TitleBarText);
        DressupTutorial->Init(UserDataService::Instance());
        set.Watch(
            this, [this](const std::string& key) { DressupTutorial->CheckAndShowNextTutorial(key); },
            &Dressup::DressupTutorialKey);
        set.Call(this, &DressupView::ShowPicture, &Dressup::CharacterPicture);
        set.Picture(DressupBgPicture, &Dressup::DressupBg);
        set.Click(BackButton, &Dressup::DoneCommand);
        set.Click(DoneButton, &Dressup::DoneCommand);
        set.Click(TurnLeftButton, &Dressup::TurnLeftCommand);
        set.Click(TurnRightButton, &Dressup::TurnRightCommand);
        set.Click(ZoomButton, &Dressup::ZoomCommand);
        set.Click(SavePictureButton, &Dressup::SaveImageCommand);
        set.Active(ZoomButton, &Dressup::ShowZoomButton);
        set.Active(TurnLeftButton, &Dressup::CanTurn);
        set.Active(TurnRightButton, &Dressup::CanTurn);
        set.Active(SavePictureButton, &Dressup::ShowDownloadPanel);
        set.Call(
            this, [this](int level) { ZoomButton->GetComponent<Ui::Widget>()->SetOn(level > 0); }, &Dressup::ZoomLevel);
        if (!_backdropStart)
            _backdropStart = DressupBgPicture->GetTransform()->LocalPosition();
        set.Call(this, [this](int) { FrameBackdrop(BackdropGlide); }, &Dressup::ZoomLevel);
        set.Call(this, [this](int) { FrameBackdrop(BackdropGlide); }, &Dressup::PanLevel);
        set.Click(UndoButton, &Dressup::PreviousWornCommand);
        set.Interactable(UndoButton, &Dressup::CanUndo);
        set.Click(RemoveAllButton, &Dressup::RemoveAllButtonCommand);
        set.Active(RemoveAllButton, &Dressup::ShowRemoveAll);
        set.Click(SaveOutfitButton, &Dressup::SaveOutfitSlotCommand);
        set.Active(SaveOutfitButton, &Dressup::ShowSaveOutfitButton);
        set.Click(LoadOutfitButton, &Dressup::LoadOutfitSlotCommand);
        set.Active(LoadOutfitButton, &Dressup::ShowLoadOutfitButton);

        const std::pair<Handle<Ui::Button>, Tab> tabs[] = {
            {FashionTab, Tab::Fashion}, {AccessoryTab, Tab::Accessory}, {LookTab, Tab::Look},
            {BrandTab, Tab::Brand},     {WornTab, Tab::Worn},           {OutfitSlotTab, Tab::OutfitSlot}};
        for (const auto& [button, tab] : tabs)
            set.Click(button, &Dressup::OnTabSelectedCommand).CommandParameter(static_cast<int>(tab));
        set.Call(this, &DressupView::ShowTab, &Dressup::SelectedTab);
        set.Items(CategoryCollectionView, &Dressup::CategoryList);
        set.Items(BrandCollectionView, &Dressup::BrandList);
        TurnArea->OnDraging.Add(this, [this](Vector2 delta) {
            ViewModel()->PlaySwipeRotation(delta.X, TurnArea->GetComponent<Ui::RectTransform>()->Size().X);
        });
        // A finger put down holds her where she stands; a quick swipe across the figure lets her turn on, slowing,
        // and makes her act it out; an upright one moves along her.
        TurnArea->OnPressDown.Add(this, [this] {
            if (const auto manager = ViewModel()->Manager())
                manager->RotateTween.Kill();
        });
        TurnArea->SetDeltaXToSwipe(SwipeActionDistance);
        TurnArea->OnRelease.Add(this, &DressupView::LetTurnOn);
        TurnArea->OnDragRight.Add(this, [this](float) { ViewModel()->PlaySwipeRightAnimation(); });
        TurnArea->OnDragLeft.Add(this, [this](float) { ViewModel()->PlaySwipeLeftAnimation(); });
        TurnArea->OnDragUp.Add(this, [this](float) { ViewModel()->OnDragUp(); });
        TurnArea->OnDragDown.Add(this, [this](float) { ViewModel()->OnDragDown(); });
        set.Items(OutfitSlotCollectionView, &Dressup::OutfitSlotList);
        set.Call(this, &DressupView::ShowItems, &Dressup::ContentLength);
        set.Text(NoItemsOnScreenText, &Dressup::NoItemsOnScreenText);

        set.Click(SortButton, &Dressup::ExpandSortCommand);
        set.Click(SortFilterCloseButton, &Dressup::ExpandSortCommand);
        set.Active(SortFilterGroup, &Dressup::IsShowSort);
        set.Active(SortFilterList, &Dressup::ShowSortFilterList);
        set.Click(FilterButton, &Dressup::FilterButtonCommand);
        set.Active(FilteredDot, &Dressup::FilterEnabled);
        set.Call(this, &DressupView::MarkSortOrder, &Dressup::AssetSortOrder);
        for (const auto& button : SortButtons)
            button->OnSelectCallback = Weak(this, &DressupView::Sort);

        set.Active(TryOnBar, &Dressup::ShowTryOnBar);
        set.Active(TurnButtons, &Dressup::ShowTryOnBar).WithConversion(Converters::Not);
        set.Text(TryOnName, &Dressup::TryOnName);
        set.Text(TryOnActionLabel, &Dressup::TryOnAction);
        set.Text(TryOnPriceLabel, &Dressup::TryOnPrice);
        set.SpriteName(TryOnCurrencyIcon, &Dressup::TryOnCurrency);
        set.Active(UnlockOrBuyButton, &Dressup::TryOnAction).WithConversion(Converters::NotEqualTo, "");
        set.Click(UnlockOrBuyButton, &Dressup::UnlockOrBuyCommand);
        set.Click(CancelTryOnButton, &Dressup::CancelTryOnCommand);

        set.Active(ItemLockedPopupPanel, &Dressup::ShowItemLockedPopup);
        set.Picture(LockedItemThumbnail, &Dressup::LockedItemThumbnail);
        set.Text(LockedItemName, &Dressup::LockedItemName);
        set.Text(LockedItemPrice, &Dressup::LockedItemPrice);
        set.SpriteName(LockedItemPriceIcon, &Dressup::LockedItemPriceIcon);
        set.Click(LockedItemCancelButton, &Dressup::CloseItemLockedPopupCommand);
        set.Click(LockedItemConfirmButton, &Dressup::UnlockOrDesignCommand);
        set.Active(CountdownTimePanelGroup, &Dressup::ShowCountdownPanel);
        set.Call(this, &DressupView::PlaceCountdownPanel, &Dressup::ShowCountdownPanel);
        set.Text(RemainingTimeLabel, &Dressup::RemainingTimeText);
        set.Click(CloseCountdownPanelButton, &Dressup::CloseCountdownPanelCommand);
        set.Click(RefreshDressupButton, &Dressup::RefreshDressupTimerCommand);
    }

    void ShowPicture(const Handle<RenderTexture>& picture) { CharacterPicture->SetMainTexture(picture); }

    /// A finger lifted while still moving sideways lets her turn on.
    /// Beside the card whose badge opened it, level with it: cards in the right half of the list have it on their
    /// left, the others on their right.
    void PlaceCountdownPanel(bool shown)
    {
        if (!shown)
            return;
        const auto model = ViewModel();
        const auto group = CountdownTimePanelGroup->GetTransform();
        const auto panel = CountdownTimePanel->GetComponent<Ui::RectTransform>();
        const Vector3 card = group->InverseTransformPoint(model->ForRightArrowGlobalPosition);
        const Vector3 list = group->InverseTransformPoint(ItemList->GetTransform()->Position());
        const float apart = panel->Size().X / 2 + CountdownPanelGap + CardHalfWidth;
        panel->SetAnchoredPosition({card.X >= list.X ? card.X - apart : card.X + apart, card.Y});
    }

    void LetTurnOn()
    {
        const Vector2 step = TurnArea->ReleasedStep();
        if (ViewModel()->CanTurn && step.X != 0 && std::abs(step.X) > std::abs(step.Y))
            ViewModel()->PlaySwipeLerpRotation(-TurnArea->ReleasedDrag().X,
                                               TurnArea->GetComponent<Ui::RectTransform>()->Size().X);
    }

    /// The backdrop follows the rig's camera: it grows as the camera comes closer and moves with it up and down the
    /// figure, as if it stood right behind her.
    void FrameBackdrop(float duration)
    {
        const auto model = ViewModel();
        // A contest that fixes the framing has its own picture behind her, which stays as it is.
        const int zoom = model->IsZoomFixed() ? 0 : model->ZoomLevel.Get();
        const float scale = zoom >= 0 && zoom < 4 ? BackdropScales[zoom] : 1;
        Vector3 target = _backdropStart.value_or(Vector3::Zero);
        if (const auto& rig = model->Rig; rig && (zoom == 1 || zoom == 2) && rig->WholeSize > 0) {
            const float lift = rig->FramedCentre().Y - rig->WholeCentre.Y;
            const float halfHeight = DressupBgPicture->GetComponent<Ui::RectTransform>()->Size().Y / 2;
            target.Y -= lift / rig->WholeSize * halfHeight * scale;
        }
        const auto transform = DressupBgPicture->GetTransform();
        _backdropGlide.Complete();
        _backdropGlide = Tweens::Sequence()
                             .Insert(0, Tweens::LocalMove(transform, target, duration))
                             .Insert(0, Tweens::Scale(transform, scale, duration));
    }

    void ResetBackdrop()
    {
        _backdropGlide.Kill();
        const auto transform = DressupBgPicture->GetTransform();
        transform->SetLocalScale(Vector3::One);
        transform->SetLocalPosition(_backdropStart.value_or(transform->LocalPosition()));
    }

    std::optional<Vector3> _backdropStart;
    TweenSequence _backdropGlide;

    void ShowTab(Tab tab)
    {
        const std::pair<Handle<Ui::Button>, Tab> tabs[] = {
            {FashionTab, Tab::Fashion}, {AccessoryTab, Tab::Accessory}, {LookTab, Tab::Look},
            {BrandTab, Tab::Brand},     {WornTab, Tab::Worn},           {OutfitSlotTab, Tab::OutfitSlot}};
        for (const auto& [button, each] : tabs)
            button->GetComponent<Ui::Widget>()->SetOn(each == tab);
        const bool hasStrip = tab == Tab::Fashion || tab == Tab::Accessory || tab == Tab::Look || tab == Tab::Beauty;
        CategoryScrollView->SetActive(hasStrip);
        BrandScrollView->SetActive(tab == Tab::Brand);
        OutfitSlotGroup->SetActive(tab == Tab::OutfitSlot);
    }

    void Sort(SortType type, SortOrder direction)
    {
        for (const SortChoice& choice : SortChoices)
            if (choice.Type == type && choice.Direction == direction)
                ViewModel()->SortAssetsCommand.Execute(static_cast<int>(choice.Order));
    }

    void MarkSortOrder(AssetSortOrder order)
    {
        const auto choice = std::ranges::find(SortChoices, order, &SortChoice::Order);
        for (const auto& button : SortButtons) {
            const bool isChosen = choice != std::end(SortChoices) && choice->Type == button->SortType;
            button->GetComponent<Ui::Widget>()->SetOn(isChosen);
            button->SetSortOrder(isChosen ? choice->Direction : SortOrder::None);
        }
    }

    void ShowItems()
    {
        ItemList->Show(ViewModel());
        NothingFound->SetActive(ViewModel()->DressupObjects().empty());
    }
};

DESCRIBE(DressupView)
{
    Base<BaseViewController<DressupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DressupView"));
    FIELDS(CharacterPicture, TitleBarText, NoItemsOnScreenText, BackButton, DoneButton, TurnLeftButton, TurnRightButton,
           ZoomButton, UndoButton, RemoveAllButton, SaveOutfitButton, LoadOutfitButton);
    FIELDS(FashionTab, AccessoryTab, LookTab, BrandTab, WornTab, OutfitSlotTab, CategoryCollectionView,
           BrandCollectionView, OutfitSlotCollectionView, TurnArea, CategoryScrollView, BrandScrollView,
           OutfitSlotGroup, NothingFound, ItemList);
    FIELDS(DressupTutorial, SavePictureButton, DressupBgPicture);
    FIELDS(SortButton, FilterButton, SortFilterCloseButton, SortFilterList, SortFilterGroup, FilteredDot, SortButtons);
    FIELDS(TryOnBar, TurnButtons, TryOnName, TryOnActionLabel, TryOnPriceLabel, TryOnCurrencyIcon, UnlockOrBuyButton,
           CancelTryOnButton);
    FIELDS(ItemLockedPopupPanel, LockedItemThumbnail, LockedItemName, LockedItemPrice, LockedItemPriceIcon,
           LockedItemCancelButton, LockedItemConfirmButton);
    FIELDS(CountdownTimePanelGroup, CountdownTimePanel, RemainingTimeLabel, CloseCountdownPanelButton,
           RefreshDressupButton);
}
