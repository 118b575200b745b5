/*
 * Draws the daily specials: one class shows a single item, the other the panel with its tabs,
 * countdown and name card. The item view binds to its cell model and passes changes of wearing or
 * preview to UpdateWearing, which settles the worn mark, the info buttons and the tag box
 * together. The panel view turns toggle clicks into tab commands; the model then rebuilds its
 * list, and the change of tab lays out the grid. A purchase comes back as a change of the target
 * object, which plays the name card. The countdown hangs on a game tick, removed when the panel
 * disappears.
 */
#include "bundles/UITextureLoader.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/DressupViewModel.h"
#include "features/store/DailySpecialPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/NameCard.h"
#include "ui/framework/widgets/ShowIfThere.h"
#include "ui/framework/widgets/ToggleManager.h"

/// One of the day's items: its picture and brand, its price or its video, and the box of its tags.
class DailySpecialElementView : public BaseCollectionViewCell<DailySpecialElementViewModel> {
public:
    using Cell = DailySpecialElementViewModel;

    Handle<Ui::Picture> TodayOnlyItemTexture, OnSaleItemTexture, TodayOnlyCollectionTexture, OnSaleCollectionTexture,
        SpecialBoarderTexture;
    Handle<Ui::Button> BuyBtn, AssetButton;
    /// The buttons that open the tags of a bought item that is worn.
    std::vector<Handle<Ui::Button>> InfoButtons;
    // WornSprite's active state is also the record of what was last drawn: OnPreviewChange
    // compares with it.
    Handle<Ui::Sprite> CurrencyIcon, OldCurrencyIcon, WornSprite, SplitSprite;
    Handle<Ui::Label> OldPriceLabel, PriceLabel, DiscountLabel, TitleLabel, SpecialTitleLabel, InfoName, InfoText;
    Handle<SceneObject> TodayOnlyContainer, OnSaleContainer, OldPriceContainer, TodaySpecialOnlyContainer,
        DownloadContainer, FreeContainer, CostContainer, VideoAdsContainer, InfoContainer;
    bool IsUpdatedInfo = false;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        const auto cell = ViewModel();
        set.Click(BuyBtn, &Cell::BuyCommand);
        set.Click(AssetButton, &Cell::TapItemCommand);
        for (const auto& button : InfoButtons)
            button->Clicked.Add(this, [this] { ToggleInfo(); });
        set.Picture(TodayOnlyItemTexture, &Cell::ItemThumbnail);
        set.Picture(OnSaleItemTexture, &Cell::ItemThumbnail);
        set.Picture(TodayOnlyCollectionTexture, &Cell::ItemCollectionThumbnail);
        set.Picture(OnSaleCollectionTexture, &Cell::ItemCollectionThumbnail);
        set.Picture(SpecialBoarderTexture, &Cell::SpecialBoarderThumbnail);
        set.Text(DiscountLabel, &Cell::Discount).WithConversion(Converters::StringFormat, "{0}% off");
        set.Text(OldPriceLabel, &Cell::Cost);
        set.Text(PriceLabel, &Cell::DiscountCost);
        // Which price container shows depends on both flags, so a change of either runs the same
        // handler.
        set.Call(this, &DailySpecialElementView::ShowPriceKind, &Cell::IsFree);
        set.Call(this, &DailySpecialElementView::ShowPriceKind, &Cell::IsVideoAdsItem);
        set.Call(this, &DailySpecialElementView::OnStateChange, &Cell::IsSold);
        // The wearing and preview handlers wait for a change: run at once, the preview's refresh would find a dress-up
        // item that is tried on, and the not-worn display below would hand it to the selection again and take it off.
        set.Watch(this, &DailySpecialElementView::OnWearingChange, &Cell::IsWearing);
        set.Watch(this, &DailySpecialElementView::OnPreviewChange, &Cell::IsPreviewing);

        // Gives the cell its not-worn look. This also runs UpdateInfoText, so IsUpdatedInfo is
        // already true at the first ShowInfo and only _initedInfo holds the box back.
        UpdateWearing(false);
        SetActive(InfoContainer, false);
        // IsDownloading and IsSpecialBrand are plain members, not properties, so nothing announces
        // a change of them: they are read once, here.
        SetActive(DownloadContainer, cell->IsDownloading);
        TitleLabel->SetText(cell->Name);
        SetActive(TitleLabel, !cell->IsSpecialBrand);
        SetActive(TodaySpecialOnlyContainer, cell->IsSpecialBrand);
        SpecialTitleLabel->SetText(cell->SpecialTitle);
        for (const auto& picture : {TodayOnlyItemTexture, OnSaleItemTexture})
            picture->SetAlpha(0);
        CallRepeating(0, 0, Weak(this, &DailySpecialElementView::FadeInPicture));
    }

    Handle<Ui::Picture> ItemPicture() const
    {
        return ViewModel()->IsTodayOnly ? TodayOnlyItemTexture : OnSaleItemTexture;
    }

    /// The picture shows once it is there.
    void FadeInPicture()
    {
        const auto picture = ItemPicture();
        // Losing the texture resets the flag, so that the next one fades in from 0 again; while
        // one stays, _faded keeps the tween from being started at every call.
        if (!picture->MainTexture()) {
            picture->SetAlpha(0);
            _faded = false;
        } else if (!_faded) {
            _faded = true;
            Tweens::Fade(picture, 1, 0.2f).SetEase(Ease::Linear);
        }
    }

    void ShowPriceKind(bool)
    {
        // The argument is only one of the two flags, so both are read from the cell. One container
        // shows: free and video gives the video one, free alone the free one, neither the cost
        // one.
        const auto& cell = *ViewModel();
        SetActive(CostContainer, cell.IsCostItem());
        SetActive(FreeContainer, cell.IsFreeItem());
        SetActive(VideoAdsContainer, cell.IsVideoAdsItem);
    }

    void OnStateChange(bool sold)
    {
        const auto& cell = *ViewModel();
        SetActive(TodayOnlyContainer, cell.IsTodayOnly);
        SetActive(OnSaleContainer, !cell.IsTodayOnly);
        const std::string sprite = GameController::GetCurrencySpriteName(cell.Currency);
        CurrencyIcon->SetSpriteName(sprite);
        OldCurrencyIcon->SetSpriteName(sprite);
        SetActive(BuyBtn, !sold);
        // A today-only item is asked at its whole price, so an old price beside it would repeat
        // the same number.
        SetActive(OldPriceContainer, !sold && !cell.IsTodayOnly);
        SetActive(SplitSprite, cell.IsInDressupView() && !cell.IsTodayOnly);
    }

    void OnWearingChange()
    {
        const auto& cell = *ViewModel();
        UpdateWearing(cell.IsWearing || cell.IsPreviewing);
    }

    void OnPreviewChange()
    {
        auto& cell = *ViewModel();
        // Rereads IsSold and IsWearing first, since UpdateWearing below reads IsSold from the
        // cell.
        cell.Update();
        const auto dressup = cell.getDressupViewModel();
        const auto object = cell.DressupObject.Get();
        // Inside the dress-up screen its model decides whether the object is on; outside there is
        // nothing to ask and the preview flag stands for it.
        const bool worn = dressup ? object && dressup->IsWearing(*object) : cell.IsPreviewing.Get();
        if (worn != WornSprite->GetObject()->IsActiveSelf())
            UpdateWearing(worn);
    }

    // Settles three cases. Bought, worn and with tag info unlocked: the buttons show and the box
    // is left to ToggleInfo. Bought otherwise: buttons and box both go. Not bought: no buttons,
    // and the box follows worn.
    void UpdateWearing(bool worn)
    {
        const auto& cell = *ViewModel();
        const bool sold = cell.IsSold;
        const bool infoButtons = worn && sold && UserDataService::IsAssetTagInfoUnlocked();
        SetInfoButtons(infoButtons);
        if (!infoButtons) {
            UpdateInfoText();
            // A bought item's box goes with the buttons that opened it.
            if (sold)
                SetInfoShown(false);
        }
        // With "none" the sprite's object is still switched on by worn, so its active state stays
        // a true record.
        WornSprite->SetSpriteName(sold && cell.IsInDressupView() ? "whitebox" : "none");
        SetActive(WornSprite, worn);
        if (!sold) {
            if (worn)
                ShowInfo();
            else
                HideInfo();
        }
    }

    /// The first request after the cell is made only fills the box; later ones show it.
    void ShowInfo()
    {
        const auto object = ViewModel()->DressupObject.Get();
        if (IsUpdatedInfo && _initedInfo) {
            SetActive(InfoContainer, true);
            if (object)
                object->IsShowingInfo = true;
        }
        _initedInfo = true;
        // Comes after the box is opened, because it closes the box again for an object that should
        // have an item but has none.
        UpdateInfoText();
    }

    void HideInfo()
    {
        auto& cell = *ViewModel();
        SetInfoShown(false);
        // An unsold item that is being tried on comes off with its box: selecting it once more
        // undoes the trying. A bought one, or a cell outside the dress-up screen, only loses the
        // box.
        if (!cell.IsSold && cell.IsInDressupView() && (cell.IsWearing || cell.IsPreviewing))
            cell.SelectProductCommand.Execute();
    }

    void SetInfoButtons(bool shown)
    {
        for (const auto& button : InfoButtons)
            SetActive(button, shown);
    }

    // Keeps the container and the object's IsShowingInfo in step; the cell model's TapItem reads
    // that flag to decide between opening and closing.
    void SetInfoShown(bool shown)
    {
        SetActive(InfoContainer, shown);
        if (const auto object = ViewModel()->DressupObject.Get())
            object->IsShowingInfo = shown;
    }

    /// A bought item's info button opens its tags, and closes them again.
    void ToggleInfo()
    {
        if (InfoContainer->IsActiveSelf()) {
            SetInfoShown(false);
            return;
        }
        UpdateInfoText();
        if (!InfoText->Text().empty() || !InfoName->Text().empty())
            SetInfoShown(true);
    }

    void UpdateInfoText()
    {
        // Emptied first, so that the early returns below leave no text of an earlier object.
        InfoText->SetText("");
        InfoName->SetText("");
        // Set ahead of the early returns: an attempt counts as an update even when there is
        // nothing to show.
        IsUpdatedInfo = true;
        const auto& cell = *ViewModel();
        const auto object = cell.DressupObject.Get();
        if (!object) {
            Log::Error("DressupObject  is null");
            return;
        }
        InfoName->SetText(cell.Name);
        const auto item = cell.DressupItem();
        if (!item) {
            // Poses and expressions may come without an item to take tags from, so the name alone
            // is their text. For other kinds a missing item is an error, and buttons and box are
            // put away.
            const auto type = object->GetUnlockType();
            if (type == UnlockTypeEnum::Pose || type == UnlockTypeEnum::Expression)
                return;
            Log::Error("Item null");
            SetInfoButtons(false);
            SetActive(InfoContainer, false);
            return;
        }
        const auto data = UserDataService::Instance();
        const std::string features =
            data->GetFeatureTagNames({item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3,
                                      item->FeatureTagId4, item->FeatureTagId5, item->FeatureTagId6});
        const std::string colours = data->GetColorTagNames({item->ColorTagId1, item->ColorTagId2, item->ColorTagId3});
        // Trim drops the joining space when one side is empty: no features and "Red" gives "Red",
        // and none of either gives an empty text.
        InfoText->SetText(Strings::Trim(features + " " + colours));
    }

    bool _initedInfo = false;
    bool _faded = false;
};

DESCRIBE(DailySpecialElementView)
{
    Base<BaseCollectionViewCell<DailySpecialElementViewModel>>();
    FIELDS(TodayOnlyItemTexture, OnSaleItemTexture, TodayOnlyCollectionTexture, OnSaleCollectionTexture,
           SpecialBoarderTexture, BuyBtn, AssetButton, InfoButtons, CurrencyIcon, OldCurrencyIcon, WornSprite,
           SplitSprite, OldPriceLabel, PriceLabel, DiscountLabel, TitleLabel, SpecialTitleLabel, InfoName, InfoText,
           TodayOnlyContainer, OnSaleContainer, OldPriceContainer, TodaySpecialOnlyContainer, DownloadContainer,
           FreeContainer, CostContainer, VideoAdsContainer, InfoContainer);
}

/// The day's items on their two tabs, the countdown to the next day and the name card of an item just bought.
class DailySpecialPanelView : public BaseViewController<DailySpecialPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = DailySpecialPanelViewModel;
    using Tab = DailySpecialPanelTab;

    static constexpr auto TIME_KEY = "DailySpecialPanelTimer";

    Handle<Ui::Button> CloseButton, TryButton;
    Handle<Ui::Label> TitleLabel, TimerLabel, Message, AssetRewardCollectionLabel, AssetRewardNameLabel;
    Handle<::ToggleManager> ToggleManager;
    Handle<Ui::Picture> BGTexture, AssetRewardThumbnail;
    Handle<SceneObject> ToggleButtons, BottomContainer, ResetLabelContainer, DragView, AssetRewardContainer,
        AssetRewardPositioner, Blocker;
    Handle<Ui::ScrollView> ItemScrollView;
    Handle<ViewKit::UICollectionView> ItemGrid;
    /// Where the name card starts from and goes back to.
    float PopupStartingPoint = -800;

    void ViewDidLoad() override
    {
        BaseViewController<DailySpecialPanelViewModel>::ViewDidLoad();
        const auto panel = ViewModel();
        // The opening tab goes through the same command as a click, so the list is filled on the
        // same path. Today's tab is preferred; the sale is the fallback when nothing is for today.
        panel->PanelTabCommand.Execute(Value(panel->EnableDailySpecialTab ? Tab::DAILY_SPECIAL : Tab::ON_SALE));
        StartTimer();
        SetActive(AssetRewardContainer, false);
        SetActive(Blocker, false);
    }

    void ViewDidAppear(bool animated) override
    {
        BaseViewController<DailySpecialPanelViewModel>::ViewDidAppear(animated);
        // The screen under it may have stopped it while this one came in.
        StartTimer();
        // A screen that came over this one, such as the unlock of an item bought here, took its background away as
        // this one went from sight; the same name brings the loaded picture back.
        if (!BGTexture->MainTexture())
            if (const auto loader = BGTexture->GetObject()->GetComponent<Vessa::Loader::UITextureLoader>())
                loader->SetFileName(loader->FileName());
    }

    void ViewDidDisappear(bool animated) override
    {
        if (const auto game = GameController::Instance())
            game->RemoveGameTickAction(TIME_KEY);
        BGTexture->SetMainTexture(nullptr);
        BaseViewController<DailySpecialPanelViewModel>::ViewDidDisappear(animated);
    }

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Items(ItemGrid, &Panel::ItemList);
        set.Click(TryButton, &Panel::TryCommand);
        set.Picture(AssetRewardThumbnail, &Panel::TargetDressupObjectThumbnail);
        set.Text(AssetRewardNameLabel, &Panel::TargetDressupObjectName);
        set.Picture(BGTexture, &Panel::BackgroundTextureName);
        set.Watch(this, &DailySpecialPanelView::OnTabChange, &Panel::DailySpecialTab);
        // The target object is the signal for the card: the model writes its name and picture
        // before it.
        set.Watch(this, &DailySpecialPanelView::ShowNameCard, &Panel::TargetDressupObject);
        AddDisposable(ToggleManager->OnToggleButtonClick.Subscribe(this, [this](const Handle<Ui::Button>& button) {
            // The item's name in the toggle manager picks the tab: "DAILY_SPECIAL" is one, and any
            // other name means the sale. NameOf goes the other way and has to spell the names
            // alike.
            const auto item = ToggleManager->GetToggleItem(button);
            ViewModel()->PanelTabCommand.Execute(
                Value(item.Name == "DAILY_SPECIAL" ? Tab::DAILY_SPECIAL : Tab::ON_SALE));
        }));
    }

    static const char* NameOf(Tab tab)
    {
        switch (tab) {
        case Tab::DAILY_SPECIAL: return "DAILY_SPECIAL";
        case Tab::ON_SALE: return "ON_SALE";
        default: return "NONE";
        }
    }

    void OnTabChange()
    {
        const auto& panel = *ViewModel();
        const Tab tab = panel.DailySpecialTab;
        ToggleManager->SetOn(NameOf(tab));
        Message->SetText("");
        // Right only because SelectTab refills the list before it changes the tab; the other way
        // round this would count the former tab's items.
        const int count = panel.ItemList.Count();
        if (const auto grid = ItemGrid->GetObject()->GetComponent<Ui::Grid>()) {
            // Up to OnSaleCount items get the wider cells; from one more on they are narrower and
            // the drag view shows.
            grid->CellWidth = count <= Panel::OnSaleCount ? 190 : 178;
            grid->Reposition();
        }
        SetActive(DragView, count > Panel::OnSaleCount);
        if (tab == Tab::DAILY_SPECIAL || tab == Tab::ON_SALE) {
            if (count == 0)
                Message->SetText(tab == Tab::DAILY_SPECIAL ? "More special items coming soon!"
                                                           : "More items for sale coming soon");
            // With no items the message stands alone. A tab that is neither of the two leaves
            // background and bottom container as they were.
            SetActive(BGTexture, count > 0);
            SetActive(BottomContainer, count > 0);
        }
        // Last, once the grid has been laid out anew, so that the list starts from its beginning.
        ItemScrollView->ResetPosition();
    }

    void ShowNameCard()
    {
        AssetRewardCollectionLabel->SetText(
            ViewModel()->DailySpecialTab.Get() == Tab::DAILY_SPECIAL ? "Can be worn" : "Can be ordered and worn");
        PlayNameCard(this, AssetRewardContainer, AssetRewardPositioner, Blocker, PopupStartingPoint,
                     [this] { ViewModel()->RewardEffectFinishCommand.Execute(); });
    }

    void StartTimer()
    {
        if (const auto game = GameController::Instance())
            game->AddGameTickAction(TIME_KEY, Weak(this, [this](float) { UpdateTimer(); }));
        // Writes the label at once instead of leaving it as it was until the first tick.
        UpdateTimer();
    }

    void UpdateTimer()
    {
        if (!GetObject())
            return;
        // An exception is logged and goes no further, so it does not reach the game's tick or the
        // appearance methods; the label may keep its former text.
        try {
            const TimeSpan remaining = UserDataService::Instance()->DailySpecialTimeRemaining();
            // At exactly 0 the caption still shows; below that it goes, and "Expiring" stands by
            // itself.
            SetActive(ResetLabelContainer, remaining.TotalSeconds() >= 0);
            TimerLabel->SetText(remaining.TotalSeconds() < 0 ? "Expiring" : BaseViewModel::GetTimeString(remaining));
        } catch (const std::exception& error) {
            Log::Warning("The daily specials' countdown: {}", error.what());
        }
    }
};

DESCRIBE(DailySpecialPanelView)
{
    Base<BaseViewController<DailySpecialPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DailySpecialPanelView"));
    FIELDS(CloseButton, TryButton, TitleLabel, TimerLabel, Message, AssetRewardCollectionLabel, AssetRewardNameLabel,
           ToggleManager, BGTexture, AssetRewardThumbnail, ToggleButtons, BottomContainer, ResetLabelContainer,
           DragView, AssetRewardContainer, AssetRewardPositioner, Blocker, ItemScrollView, ItemGrid,
           PopupStartingPoint);
}
