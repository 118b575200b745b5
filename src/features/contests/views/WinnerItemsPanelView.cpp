/*
 * Fills the grid of what an entry wears and pops up a name card when the view model's target
 * object changes. The panel view binds the list to its grid and hands the card's animation to
 * PlayNameCard, while each cell view binds one row. A cell reads fixed values such as the name
 * once in Bind; price, sold state and tag card go through OnStateChange and OnInfoChange, which
 * read the row afresh. The cell also reports back, writing to the row's dressup object whether its
 * tag card is open.
 */
#include "controller/GameController.h"
#include "data/IDressupObject.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Pose.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"
#include "ui/framework/widgets/NameCard.h"
#include "ui/framework/widgets/ShowIfThere.h"

/// A thing that the entry wears, with its price, its lock or the mark that the player has it, and the card of its
/// tags.
class WinnerItemsElementView : public BaseCollectionViewCell<WinnerItemsElementViewModel> {
public:
    using Cell = WinnerItemsElementViewModel;

    Handle<Ui::Picture> TodayOnlyItemTexture, TodayOnlyCollectionTexture;
    Handle<Ui::Button> BuyBtn, AssetButton, InfoButton, CloseInfoButton;
    Handle<Ui::Sprite> CurrencyIcon, SplitSprite;
    Handle<Ui::Label> NameLabel, PriceLabel, LockMessage, CheatItemInfo, UnlockLabel, InfoName, InfoText;
    Handle<SceneObject> TodayOnlyContainer, BottomTable, DownloadContainer, FreeContainer, CostContainer,
        LockedContainer, InfoContainer, SoldContainer;
    // True when the last UpdateInfoText filled both texts. While it is false, OnInfoChange keeps
    // the card closed whatever the row asks.
    bool IsUpdatedInfo = false;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        const auto cell = ViewModel();
        set.Click(BuyBtn, &Cell::BuyCommand);
        set.Click(AssetButton, &Cell::SelectAssetCommand);
        set.Click(InfoButton, &Cell::ShowInfoCommand);
        set.Click(CloseInfoButton, &Cell::HideInfoCommand);
        set.Picture(TodayOnlyItemTexture, [](const Cell& row) { return row.ItemThumbnail; });
        set.Text(PriceLabel, &Cell::DiscountCost);
        set.Text(LockMessage, &Cell::lockMessage);
        set.Active(CostContainer, &Cell::IsCost);
        set.Active(FreeContainer, &Cell::IsFree);
        set.Active(LockedContainer, &Cell::Locked);
        // Both flags lead to one handler that redraws the whole price area from the row, so it
        // does not matter which of them changes first.
        set.Call(this, &WinnerItemsElementView::OnStateChange, &Cell::IsSold);
        set.Call(this, &WinnerItemsElementView::OnStateChange, &Cell::IsCost);
        set.Watch(this, &WinnerItemsElementView::OnInfoChange, &Cell::IsShowInfo);

        // Read once rather than bound: a later change of the name, the cheat text or the download
        // flag does not reach these widgets until Bind runs again.
        NameLabel->SetText(cell->Name);
        CheatItemInfo->SetText(cell->CheatItemInfo);
        SetActive(CheatItemInfo, !cell->CheatItemInfo.empty());
        SetActive(BottomTable, !cell->isDownloading);
        // A row without a thumbnail gets the download container in the picture's place.
        // OnStateChange also asks for IsTodayOnly before it shows the picture; the download
        // container is set only here.
        SetActive(TodayOnlyContainer, !cell->ItemThumbnail.empty());
        SetActive(DownloadContainer, cell->ItemThumbnail.empty());
        UpdateInfoText();
        SetActive(InfoContainer, false);
        TodayOnlyItemTexture->SetAlpha(0);
        // Repeated rather than called once, because the texture may arrive, or go away again,
        // after the cell is bound.
        CallRepeating(0, 0, Weak(this, &WinnerItemsElementView::FadeInPicture));
    }

    /// The picture shows once it is there.
    void FadeInPicture()
    {
        // Losing the texture rearms the fade: the alpha returns to 0 and the flag clears, so the
        // next picture fades in as well.
        if (!TodayOnlyItemTexture->MainTexture()) {
            TodayOnlyItemTexture->SetAlpha(0);
            _faded = false;
        } else if (!_faded) {
            // Set before the tween starts, so that the following calls, which still find the
            // texture, do not start the fade again.
            _faded = true;
            Tweens::Fade(TodayOnlyItemTexture, 1, 0.2f).SetEase(Ease::Linear);
        }
    }

    void OnStateChange()
    {
        const auto& cell = *ViewModel();
        SetActive(TodayOnlyContainer, cell.IsTodayOnly && !cell.ItemThumbnail.empty());
        CurrencyIcon->SetSpriteName(GameController::GetCurrencySpriteName(cell.CurrencyType));
        SetActive(BuyBtn, !cell.IsSold);
        SetActive(SoldContainer, cell.IsSold);
        SetActive(SplitSprite, true);
        // Below its level the price is that of unlocking it early.
        const bool early = Cell::UserDataService()->UserData()->UserLevel < cell.UnlockLevel;
        // With an UnlockLevel of 12, a player at level 8 sees the label if the row has a cost; at
        // level 12 the comparison is no longer true and the label hides.
        SetActive(UnlockLabel, early && cell.IsCost);
        if (early) {
            UnlockLabel->SetText("Unlock");
            UnlockLabel->SetFontSize(22);
        }
    }

    // Refills the texts before deciding, because the flag must speak of the row as it is now.
    void OnInfoChange()
    {
        const auto& cell = *ViewModel();
        UpdateInfoText();
        const bool show = cell.IsShowInfo && IsUpdatedInfo;
        // The object learns what is really shown, not what was asked: with IsShowInfo true but no
        // item found, it gets false.
        cell.dressupObject->IsShowingInfo = show;
        SetActive(InfoContainer, show);
    }

    void UpdateInfoText()
    {
        const auto& cell = *ViewModel();
        // Cleared first, so that the early return below leaves neither old text nor an old flag
        // behind.
        InfoName->SetText("");
        InfoText->SetText("");
        IsUpdatedInfo = false;
        // Poses and expressions pass without the item lookup; anything else must be found by its
        // item id.
        const bool manner = cell.dressupObject.Is<DB::Pose>() || cell.dressupObject.Is<DB::Expression>();
        if (!manner && !Cell::UserDataService()->GetItem(cell.dressupObject->GetItemId())) {
            Log::Info("Item null");
            return;
        }
        InfoName->SetText(cell.Name);
        InfoText->SetText(cell.InfoText());
        IsUpdatedInfo = true;
    }

    // Whether the fade for the present texture has been started; FadeInPicture clears it when the
    // texture goes.
    bool _faded = false;
};

DESCRIBE(WinnerItemsElementView)
{
    Base<BaseCollectionViewCell<WinnerItemsElementViewModel>>();
    FIELDS(TodayOnlyItemTexture, TodayOnlyCollectionTexture, BuyBtn, AssetButton, InfoButton, CloseInfoButton,
           CurrencyIcon, SplitSprite, NameLabel, PriceLabel, LockMessage, CheatItemInfo, UnlockLabel, InfoName,
           InfoText, TodayOnlyContainer, BottomTable, DownloadContainer, FreeContainer, CostContainer, LockedContainer,
           InfoContainer, SoldContainer);
}

/// What the entry wears, to buy or unlock, and the card of something just had.
class WinnerItemsPanelView : public BaseCollectionViewController<WinnerItemsPanelViewModel>,
                             public IBnxModalVantorView {
public:
    using Panel = WinnerItemsPanelViewModel;

    Handle<Ui::Button> CloseButton, UnlockButton;
    Handle<Ui::Label> TitleLabel, Message, AssetRewardCollectionLabel, AssetRewardNameLabel;
    Handle<Ui::Picture> AssetRewardThumbnail;
    Handle<Ui::ScrollView> ItemScrollView;
    Handle<ViewKit::UICollectionView> ItemGrid;
    Handle<SceneObject> DragView, AssetRewardContainer, AssetRewardPositioner, Blocker;
    float PopupStartingPoint = -800;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Click(UnlockButton, &Panel::UnlockAllItemsCommand);
        set.Active(UnlockButton, &Panel::IsShowUnlockButton);
        set.Items(ItemGrid, &Panel::ItemList);
        set.Picture(AssetRewardThumbnail, &Panel::TargetDressupObjectThumbnail);
        set.Text(AssetRewardNameLabel, &Panel::TargetDressupObjectName);
        set.Watch(this, &WinnerItemsPanelView::PlayRewardEffect, &Panel::TargetDressupObject);
        set.Apply();
        ViewModel()->PanelTabCommand.Execute();
        // Put away after the bindings and the tab command have run, so that the panel opens
        // without the card or its blocker.
        SetActive(AssetRewardContainer, false);
        SetActive(Blocker, false);
        ItemScrollView->ResetPosition();
    }

    /// The card of what was had rises from below, stays a moment and goes.
    void PlayRewardEffect()
    {
        AssetRewardCollectionLabel->SetText("Can be worn");
        // The view model is told through this callback instead of straight after the call, since
        // the card is still playing when PlayNameCard returns.
        PlayNameCard(this, AssetRewardContainer, AssetRewardPositioner, Blocker, PopupStartingPoint,
                     [this] { ViewModel()->RewardEffectFinishCommand.Execute(); });
    }
};

DESCRIBE(WinnerItemsPanelView)
{
    Base<BaseCollectionViewController<WinnerItemsPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/WinnerItemsPanelView"));
    FIELDS(CloseButton, UnlockButton, TitleLabel, Message, AssetRewardCollectionLabel, AssetRewardNameLabel,
           AssetRewardThumbnail, ItemScrollView, ItemGrid, DragView, AssetRewardContainer, AssetRewardPositioner,
           Blocker, PopupStartingPoint);
}
