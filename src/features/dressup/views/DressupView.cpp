#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/views/ContestIndicatorView.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/DressupTutorial.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/views/DressupBgView.h"
#include "features/dressup/views/DressupItemList.h"
#include "features/settings/DynamicWidthCollectionViewSource.h"
#include "features/store/DailySpecialElementViewModel.h"
#include "foundation/converters/Converters.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Toggle.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/BackKey.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/framework/widgets/SortChoices.h"
#include "ui/framework/widgets/UIDragDetector.h"
#include "ui/mainmenu/StateService.h"

#include "runtime/Log.h"
#include <array>

using Dressup = DressupViewModel;
using Tab = Dressup::DressupTabEnum;

namespace {

constexpr int SwipeActionDistance = 100;
constexpr float BackdropGlide = 0.5f;
/// The room left between a card and the countdown panel beside it, for the panel's point.
constexpr float CountdownPanelGap = 24;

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
class DressupView : public BaseViewController<DressupViewModel>, public Ui::PointerHandler {
public:
    Handle<Ui::Picture> CharacterPicture;
    /// Where the backdrop goes: behind the figure, on the stage.
    Handle<Transform> BgViewParent;
    Handle<Ui::Label> CharacterNameLabel, ContestFullFillForQuestLabel, LabelNoExtraAssetsWorn, LightModeLabel,
        LabelCoin, LabelGem;
    Handle<Ui::Widget> ImageCoinGemBg;
    Handle<Ui::Widget> ScreenBackdrop;
    Handle<Ui::Button> BtnSavingPanel, BtnShareOutfit;
    /// The picture just taken, and what can be done with it.
    Handle<SceneObject> PreviewPanel, PreviewCard, TransparentBackgroundContainer;
    Handle<Ui::Picture> TexturePreview;
    Handle<Ui::Toggle> ToggleTransparentBackground;
    Handle<Ui::Button> BtnSave, BtnShare, BtnContestSubmit, BtnContestCancel;
    Handle<SceneObject> PreviewCaption;
    Handle<Ui::Button> LightModeButton, BackButton, DoneButton, TurnLeftButton, TurnRightButton, BtnZoom,
        BtnPreviousWorn, RemoveAllButton, SaveOutfitButton, LoadOutfitButton;
    Handle<Ui::Button> FashionTab, AccessoryTab, BeautyTab, BrandTab, WornTab, ContestTab, OutfitSlotTab,
        DailySpecialTab, VipShopTab;
    /// The Wearing tab's button beside the figure; the line under the tabs, over a strip of categories or brands.
    Handle<Ui::Button> BtnWorn;
    Handle<SceneObject> Imageline;
    /// The item list of every tab but the daily-special one, which shows the day's two lists instead.
    Handle<SceneObject> NormalDisplayContainer, SpecialDisplayContainer, TodaySpecialContainer, OnSaleContainer;
    Handle<ViewKit::UICollectionView> TodaySpecialCollectionView, OnSaleCollectionView;
    Handle<Ui::Picture> DailySpecialBGTexture, OnSaleBGTexture;
    Handle<Ui::ScrollView> DailyScrollView;
    Handle<ViewKit::UICollectionView> CategoryCollectionView, BrandCollectionView, OutfitSlotListCollectionView;
    Handle<UIDragDetector> DragDetector;
    Handle<SceneObject> CategoryScrollView, BrandScrollView, OutfitSlotGroup, NothingFound;
    Handle<::DressupItemList> ItemList;
    Handle<Ui::Button> SortButton, FilterButton, SortFilterCloseButton;
    Handle<SceneObject> SortFliterList, SortFilterGroup, FilteredDot;
    std::vector<Handle<::SortButton>> SortButtons;
    Handle<::DressupTutorial> DressupTutorial;
    Handle<SceneObject> ItemLockedPopupPanel, CountdownTimePanelGroup, CountdownTimePanel;
    Handle<Ui::Picture> LockedItemThumbnail;
    Handle<Ui::Label> LockedItemName, LockedItemPrice, RemainingTimeLabel;
    Handle<Ui::Sprite> LockedItemPriceIcon, LeftArrow, RightArrow;
    /// The tab row; the separate strip of outfit slots and its buttons, which show in place of sort and filter.
    Handle<SceneObject> TabGrid, SaveLoadButtonContainer;
    /// Pauses her idle motion, for a still look; it shows which of the two it will do.
    Handle<Ui::Button> PauseAnimationButton;
    Handle<SceneObject> PauseAnimationPlaySpriteObject, PauseAnimationPauseSpriteObject;
    /// A contest visit: its icon by the title, the button that takes the entry's picture with its price in keys,
    /// the question before the entry is sent, and the wait while it goes.
    Handle<Ui::Picture> ContestIconTexture;
    Handle<::ContestIndicatorView> ContestIndicator;
    Handle<Ui::Button> BtnContestSnapShot, BtnSubmitYes, BtnSubmitNo, BtnCheatFakeUserSubmit;
    Handle<Ui::Label> LabelContestSubmitCost, LabelSubmitMessage;
    Handle<SceneObject> SubmitYesNoPanel, SnapshotLoadingPanel;
    /// What stands behind her while a picture is taken.
    Handle<SceneObject> SnapshotPanel;
    Handle<Ui::Picture> TextureSnapshotBg;
    /// Lays her picture over the screen, to be arranged with those of others.
    Handle<SceneObject> MultiAvatarPanel;
    Handle<Ui::Button> MultiAvatarSnapShotBtn;
    Handle<Ui::Button> LockedItemCancelButton, LockedItemConfirmButton, CloseCountdownPanelButton, RefreshDressupButton;

    void ViewDidAppear(bool animated) override
    {
        BaseViewController<DressupViewModel>::ViewDidAppear(animated);
        if (_dressupBgViewInstance)
            _dressupBgViewInstance->GetObject()->SetActive(true);
        // What changed while the screen was away, such as what she wears or the day's specials, shows where the list
        // was left.
        ItemList->Rebind();
        OnDressupObjectListChanged();
        DressupTutorial->HideHighlights();
        DressupTutorial->CheckAndShowNextTutorial("");
    }

    void ViewDidDisappear(bool animated) override
    {
        BaseViewController<DressupViewModel>::ViewDidDisappear(animated);
        if (_dressupBgViewInstance) {
            _dressupBgViewInstance->ResetScale();
            _dressupBgViewInstance->GetObject()->SetActive(false);
        }
        // Gone in the middle of a visit without the screen's own way out: the game still has to go back to the
        // boutique. The main menu hides the screen first and then leaves the visit, so this is told a frame later.
        // The screen may be gone by then; the model stays for the whole run.
        if (const auto model = ViewModel())
            Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
                Weak(&*model,
                     [model = &*model, view = Handle<DressupView>(this)] { ForceToNormalIfStillThere(*model, view); }));
    }

    /// The backdrop behind the figure; made when the screen loads.
    Handle<DressupBgView> BackdropView() const { return _dressupBgViewInstance; }

    /// The screen's own swipe, away from the stage and the wardrobe: the drag is summed from press to release, and
    /// one of more than a hundred points either way makes her act it out.
    void OnPress(bool isDown) override
    {
        _isDown = isDown;
        if (!isDown && ViewModel()) {
            if (_drag > SwipeActionDistance)
                ViewModel()->PlaySwipeRightAnimation();
            else if (_drag < -SwipeActionDistance)
                ViewModel()->PlaySwipeLeftAnimation();
        }
        _drag = 0;
    }
    void OnDrag(Vector2 delta) override
    {
        if (_isDown)
            _drag += delta.X;
    }

private:
    /// A second after something put on finished a quest, the screen leads out as its done button does. Not on the
    /// first visit, while the tutorial still runs: its last step asks her to look at herself and leave by the button,
    /// so she may go on trying things and the quest's closing follows when she does.
    void AutoCloseDressup(bool triggered)
    {
        if (!triggered)
            return;
        if (DressupTutorial && DressupTutorial->IsRunning()) {
            ViewModel()->TriggerAutoClose.SetSilently(false);
            return;
        }
        StartRoutine(CloseAfterASecond());
    }
    Routine CloseAfterASecond()
    {
        co_yield WaitSeconds{1};
        if (const auto model = ViewModel(); model && model->TriggerAutoClose)
            model->DoneCommand.Execute();
    }

    /// The panels over the screen close first, each as its own way out does; then the back button leads out. Nothing
    /// while a contest entry is on its way.
    bool PressBack()
    {
        if (SnapshotLoadingPanel && SnapshotLoadingPanel->IsActiveInHierarchy())
            return false;
        return BackKey::PressFirstShown(
            {BtnSubmitNo, LockedItemCancelButton, CloseCountdownPanelButton, SortFilterCloseButton, BackButton});
    }

    static void ForceToNormalIfStillThere(Dressup& model, const Handle<DressupView>& view)
    {
        if (!model.IsEntered() || model.IsCalledCloseCommand || (view && view->IsViewAppeared()))
            return;
        Log::Info("ForceToNormal");
        if (const auto states = Korrin::Services::StateService::Instance())
            states->GoToNormalState();
    }

    void Bind(BindingSet<Dressup>& set) override
    {
        // A contest entry's title is its contest's, whose icon stands in its place.
        set.Text(CharacterNameLabel, &Dressup::TitleBarText);
        set.Active(CharacterNameLabel, &Dressup::IsContest).WithConversion(Converters::Not);
        set.Text(ContestFullFillForQuestLabel, &Dressup::ContestFullfillForQuestLabel);
        DressupTutorial->Init(UserDataService::Instance());
        set.Watch(
            this, [this](const std::string& key) { DressupTutorial->CheckAndShowNextTutorial(key); },
            &Dressup::DressupTutorialKey);
        set.Call(this, &DressupView::ShowPicture, &Dressup::CharacterPicture);
        BindBackdrop(set);
        set.Click(BackButton, &Dressup::DoneCommand);
        set.Click(DoneButton, &Dressup::DoneCommand);
        ViewModel()->PressBackKey = Weak(this, &DressupView::PressBack);
        // The developer's: it tells the light of the dialog camera.
        set.From(UserDataService::Instance()->UserData()).Active(LightModeButton, &DB::UserData::IsCheating);
        set.Click(LightModeButton, &Dressup::ChangeLightModeCommand);
        set.Text(LightModeLabel, &Dressup::LightMode).WithConversion(Converters::StringFormat, "LightMode {0}");
        set.From(UserDataService::Instance()->UserData()).Text(LabelCoin, &DB::UserData::UserCoin);
        set.From(UserDataService::Instance()->UserData()).Text(LabelGem, &DB::UserData::UserGem);
        set.Active(ImageCoinGemBg, &Dressup::DressupMode)
            .WithConversion(Converters::EqualTo, Dressup::DressupModeEnum::Contest);
        set.Watch(this, &DressupView::AutoCloseDressup, &Dressup::TriggerAutoClose);
        set.Click(TurnLeftButton, &Dressup::TurnLeftCommand);
        set.Click(TurnRightButton, &Dressup::TurnRightCommand);
        set.Click(BtnZoom, &Dressup::ZoomCommand);
        set.Click(BtnSavingPanel, &Dressup::DownloadPanelCommand);
        set.Click(BtnShareOutfit, &Dressup::ShareOutfitCommand);
        set.Checked(ToggleTransparentBackground, &Dressup::DownloadAsTransparent).TwoWay();
        set.Active(TransparentBackgroundContainer, &Dressup::TransparentBackgroundVisible);
        set.Active(BtnSave, &Dressup::IsSnapshotDownload);
        set.Click(BtnSave, &Dressup::SaveImageCommand);
        // The alert that answers a save stands in the card's place, on the panel's dim, until the picture goes.
        BtnSave->Clicked.Add(this, [this] { PreviewCard->SetActive(false); });
        set.Click(BtnShare, &Dressup::ShareSnapshotCommand);
        set.Click(BtnContestCancel, &Dressup::CancelSubmitPanelCommand);
        set.Click(BtnContestSubmit, &Dressup::ContestSubmitCommand);
        set.Call(this, &DressupView::ShowSnapshot, &Dressup::SnapshotTex);
        set.Call(this, [this](bool) { ShowPreviewPicture(); }, &Dressup::DownloadAsTransparent);
        set.Call(this, [this](bool) { ShowShareButton(); }, &Dressup::CanChangeLook);
        set.Call(this, [this](bool) { ShowShareButton(); }, &Dressup::ShowShareButton);
        set.Active(BtnZoom, &Dressup::ShowZoomButton);
        set.Active(TurnLeftButton, &Dressup::CanTurn);
        set.Active(TurnRightButton, &Dressup::CanTurn);
        set.Active(BtnSavingPanel, &Dressup::ShowDownloadPanel);
        set.Call(
            this, [this](int level) { BtnZoom->GetComponent<Ui::Widget>()->SetOn(level > 0); }, &Dressup::ZoomLevel);
        set.Watch(this, &DressupView::OnZoomLevelChanged, &Dressup::ZoomLevel);
        set.Watch(this, &DressupView::OnPanLevelChanged, &Dressup::PanLevel);
        set.Click(BtnPreviousWorn, &Dressup::PreviousWornCommand);
        set.Interactable(BtnPreviousWorn, &Dressup::CanUndo);
        set.Click(RemoveAllButton, &Dressup::RemoveAllButtonCommand);
        set.Active(RemoveAllButton, &Dressup::ShowRemoveAll);
        set.Click(SaveOutfitButton, &Dressup::SaveOutfitSlotCommand);
        set.Active(SaveOutfitButton, &Dressup::ShowSaveOutfitButton);
        set.Click(LoadOutfitButton, &Dressup::LoadOutfitSlotCommand);
        set.Active(LoadOutfitButton, &Dressup::ShowLoadOutfitButton);

        for (const auto& [button, tab] : Tabs())
            set.Click(button, &Dressup::OnTabSelectedCommand).CommandParameter(static_cast<int>(tab));
        set.Click(BtnWorn, &Dressup::OnTabSelectedCommand).CommandParameter(static_cast<int>(Tab::Worn));
        set.Active(Imageline, &Dressup::ShowSeparateLine);
        set.Call(this, &DressupView::OnTabChanged, &Dressup::SelectedTab);
        set.Call(this, [this](bool) { ShowDailySpecialTab(); }, &Dressup::HasDailySpecials);
        set.Call(this, [this](Dressup::DressupModeEnum) { ShowDailySpecialTab(); }, &Dressup::DressupMode);
        set.Items(TodaySpecialCollectionView, &Dressup::TodaySpecialDressupObjectList);
        set.Items(OnSaleCollectionView, &Dressup::OnSaleDressupObjectList);
        set.Picture(DailySpecialBGTexture, &Dressup::DailySpecialBackgroundTextureName);
        set.Picture(OnSaleBGTexture, &Dressup::OnSaleBackgroundTextureName);
        // The strips show by the kind of strip that the model says the tab has.
        set.Active(CategoryScrollView, &Dressup::DressupTabType)
            .WithConversion(Converters::EqualTo, Dressup::DressupTabTypeEnum::Category);
        set.Active(BrandScrollView, &Dressup::DressupTabType)
            .WithConversion(Converters::EqualTo, Dressup::DressupTabTypeEnum::Brand);
        CategoryCollectionView->Source = New<DynamicWidthCollectionViewSource>(CategoryCollectionView, 90, 0);
        set.Items(CategoryCollectionView, &Dressup::CategoryList);
        BrandCollectionView->Source = New<DynamicWidthCollectionViewSource>(BrandCollectionView, 70, 4);
        set.Items(BrandCollectionView, &Dressup::BrandList);
        // The screen's own swipe is made on its backdrop, which everything else of it stands on.
        const auto backdrop = Ui::EventListener::Get(ScreenBackdrop->GetObject());
        backdrop->Pressed.Add(this, [this](const Handle<SceneObject>&, bool isDown) { OnPress(isDown); });
        backdrop->Dragged.Add(this, [this](const Handle<SceneObject>&, Vector2 delta) { OnDrag(delta); });
        DragDetector->OnDraging.Add(this, [this](Vector2 delta) {
            if (CanTurnByDrag())
                ViewModel()->PlaySwipeRotation(delta.X, DragDetector->GetComponent<Ui::RectTransform>()->Size().X);
        });
        // A finger put down holds her where she stands; a quick swipe across the figure lets her turn on, slowing,
        // and makes her act it out; an upright one moves along her.
        DragDetector->OnPressDown.Add(this, [this] {
            if (const auto manager = ViewModel()->Manager())
                manager->RotateTween.Kill();
        });
        set.Call(this, [this](int minimum) { DragDetector->SetDeltaXToSwipe(minimum); }, &Dressup::MinSwipeValue);
        DragDetector->OnDragRight.Add(this, &DressupView::OnDragRightWithDeltaX);
        DragDetector->OnDragLeft.Add(this, &DressupView::OnDragLeftWithDeltaX);
        DragDetector->OnDragUp.Add(this, [this](float) { ViewModel()->OnDragUp(); });
        DragDetector->OnDragDown.Add(this, [this](float) { ViewModel()->OnDragDown(); });
        set.Items(OutfitSlotListCollectionView, &Dressup::OutfitSlotList);
        set.Call(
            this,
            [this] {
                ItemList->Show(ViewModel());
                OnDressupObjectListChanged();
            },
            &Dressup::ContentLength);
        set.Call(this, [this](int index) { ItemList->ScrollTo(index); }, &Dressup::SetContentIndex);
        set.Text(LabelNoExtraAssetsWorn, &Dressup::NoItemsOnScreenText);

        set.Click(SortButton, &Dressup::ExpandSortCommand);
        set.Click(SortFilterCloseButton, &Dressup::ExpandSortCommand);
        set.Active(SortFilterGroup, &Dressup::IsShowSort);
        set.Active(SortFliterList, &Dressup::ShowSortFilterList);
        set.Click(FilterButton, &Dressup::FilterButtonCommand);
        set.Active(FilterButton, &Dressup::ShowFilter);
        set.Active(FilteredDot, &Dressup::FilterEnabled);
        set.Call(this, &DressupView::MarkSortOrder, &Dressup::AssetSortOrder);
        for (const auto& button : SortButtons)
            button->OnSelectCallback = Weak(this, &DressupView::Sort);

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
        BindContest(set);
        set.Active(SaveLoadButtonContainer, &Dressup::ShowSortFilterList).WithConversion(Converters::Not);
        set.Active(PauseAnimationButton, &Dressup::DisplayMannequin).WithConversion(Converters::Not);
        set.Click(PauseAnimationButton, &Dressup::PauseAnimationCommand);
        set.Active(PauseAnimationPlaySpriteObject, &Dressup::IsAnimationPause);
        set.Active(PauseAnimationPauseSpriteObject, &Dressup::IsAnimationPause).WithConversion(Converters::Not);
        set.Click(MultiAvatarSnapShotBtn, &Dressup::MultiAvatarSnapShotCommand);
        // A mannequin has no picture of its own to lay over the screen.
        set.Active(MultiAvatarPanel, &Dressup::DisplayMannequin).WithConversion(Converters::Not);
        set.Watch(this, &DressupView::OnDressupModeChanged, &Dressup::DressupMode);
    }

    void BindContest(BindingSet<Dressup>& set)
    {
        set.Context(ContestIndicator, [](const Dressup& dressup) { return dressup.ContestIndicatorViewModel; });
        set.Picture(ContestIconTexture, &Dressup::ContestIcon);
        set.Active(ContestIconTexture, &Dressup::IsContest);
        set.Active(BtnContestSnapShot, &Dressup::DressupMode)
            .WithConversion(Converters::EqualTo, Dressup::DressupModeEnum::Contest);
        set.Click(BtnContestSnapShot, &Dressup::ContestSnapshotCommand);
        _snapshotColor = BtnContestSnapShot->NormalColor();
        set.Call(this, [this](bool) { ShowContestSnapshotLook(); }, &Dressup::CanContestSnapshot);
        set.Call(
            this, [this](const Ptr<IDressupObject>&) { ShowContestSnapshotLook(); }, &Dressup::LockedItemDressupObject);
        set.Text(LabelContestSubmitCost, &Dressup::ContestSubmissionCost);
        set.Active(SubmitYesNoPanel, &Dressup::ShowSubmitYesNoPanel);
        set.Text(LabelSubmitMessage, &Dressup::ContestSubmitMessage);
        set.Click(BtnSubmitYes, &Dressup::ContestSubmitCommand);
        set.Click(BtnSubmitNo, &Dressup::ContestCancelSubmitCommand);
        set.Click(BtnCheatFakeUserSubmit, &Dressup::ContestCheatSubmitCommand);
        BtnCheatFakeUserSubmit->GetObject()->SetActive(false);
        // Over everything while an entry goes, so that it cannot be sent twice.
        set.Active(SnapshotLoadingPanel, &Dressup::ShowLoading);
        set.Active(SnapshotPanel, &Dressup::SnapshotBgTexture).WithConversion(Converters::NotEqualTo, "");
        set.Picture(TextureSnapshotBg, &Dressup::SnapshotBgTexture);
        set.Call(this, [this](const std::string&) { FrameSnapshotBackdrop(); }, &Dressup::SnapshotBgTexture);
    }

    /// The picture behind her while one is taken stands as the backdrop does at her framing, so that she stands on
    /// it as she stood while dressing; a contest that fixes her framing has it whole.
    void FrameSnapshotBackdrop()
    {
        const auto model = ViewModel();
        if (!model || !_dressupBgViewInstance)
            return;
        _dressupBgViewInstance->OnZoom(model->IsZoomFixed() ? 0 : model->ZoomLevel.Get(),
                                       TextureSnapshotBg->GetObject(), 0);
    }

    /// The entry's picture button is in its colour only while a picture can be taken, the contest's framing is hers
    /// and its requirements are met; it is dimmed while something worn is still to be had.
    void ShowContestSnapshotLook()
    {
        const auto model = ViewModel();
        const auto game = GameController::Instance();
        const auto requirements = game ? game->ContestRequirementService : nullptr;
        const bool canSnapshot = model->CanContestSnapshot && (!requirements || requirements->CanSubmit(false));
        const Color color = canSnapshot ? _snapshotColor : Ui::Theme::ColorOf("mute");
        BtnContestSnapShot->SetNormalColor(model->LockedItemDressupObject.Get() ? color.WithAlpha(0.5f) : color);
        BtnContestSnapShot->SetHoverColor(color);
    }
    Color _snapshotColor;

    /// Each visit starts at the top of its list and the first of its categories, with the icon set of its mode.
    void OnDressupModeChanged()
    {
        ItemList->ScrollTo(0);
        ShowStripFromItsStart();
        ShowIconSet(ViewModel()->DressupMode == Dressup::DressupModeEnum::Contest);
        ShowTitleColour();
    }

    /// The tool buttons' icons: the challenge set in a contest and in the VIP shop, else the dress-up set. An icon
    /// the button lacks is skipped, but the back button's own sprite is always set.
    void ShowIconSet(bool challenge)
    {
        const auto firstSprite = [](const Handle<Ui::Button>& button) {
            if (!button)
                return Handle<Ui::Sprite>();
            return button->Icon ? button->Icon : button->GetObject()->GetComponentInChildren<Ui::Sprite>(true);
        };
        const auto set = [](const Handle<Ui::Sprite>& sprite, const char* name) {
            if (sprite)
                sprite->SetSpriteName(name);
        };
        const auto pick = [challenge](const char* inChallenge, const char* inDressup) {
            return challenge ? inChallenge : inDressup;
        };
        if (BackButton)
            BackButton->SetNormalSprite(pick("back_arrow_challenge", "back_arrow_dressup"));
        set(firstSprite(BtnShareOutfit), pick("share_challenge", "share"));
        set(firstSprite(BtnZoom), pick("zoomin_challenge", "icon_zoom"));
        set(firstSprite(BtnSavingPanel), pick("save_as_challenge", "save_as_dressup"));
        set(firstSprite(BtnWorn), pick("takeoff_challenge", "takeoff"));
        set(firstSprite(BtnPreviousWorn), pick("undo_challenge", "undo"));
        if (PauseAnimationPauseSpriteObject)
            set(PauseAnimationPauseSpriteObject->GetComponent<Ui::Sprite>(), pick("pause_challenge", "pause"));
        if (PauseAnimationPlaySpriteObject)
            set(PauseAnimationPlaySpriteObject->GetComponent<Ui::Sprite>(), pick("play_challenge", "play"));
    }

    /// The title is white over the darker backdrops of contests and of the VIP shop, where it stands on the backdrop
    /// itself rather than on its pill; grey elsewhere, on the pill.
    void ShowTitleColour()
    {
        const auto model = ViewModel();
        const bool dark = model->IsContest || model->SelectedTab == Tab::VipShop;
        CharacterNameLabel->SetColor(dark ? Color(1, 1, 1, 1) : Color(0.5f, 0.5f, 0.5f, 1));
        const Handle<Transform> parent = CharacterNameLabel->GetTransform()->Parent();
        if (const auto pill = parent ? parent->GetObject()->GetComponent<Ui::Widget>() : Handle<Ui::Widget>()) {
            auto& shape = pill->EditLook().Shape;
            shape.Filled = shape.Shadow = !dark;
        }
    }

    void ShowPicture(const Handle<RenderTexture>& picture) { CharacterPicture->SetMainTexture(picture); }

    /// The panel of a picture shows while there is one; a club share offers to share it, not to save it.
    void ShowSnapshot(const Handle<Texture2D>& picture)
    {
        const auto model = ViewModel();
        const bool shown = static_cast<bool>(picture);
        PreviewPanel->SetActive(shown);
        PreviewCard->SetActive(true);
        ShowPreviewPicture();
        BtnShare->GetObject()->SetActive(shown && model->ForShareClub);
        const bool isDownload = shown && model->IsSnapshotDownload && !model->ForShareClub;
        BtnSave->GetObject()->SetActive(isDownload);
        PreviewCaption->SetActive(isDownload);
        BtnContestSubmit->GetObject()->SetActive(shown && !model->IsSnapshotDownload && !model->ForShareClub);
        // The developer may send the entry as another player's, from the last question before it goes.
        BtnCheatFakeUserSubmit->GetObject()->SetActive(UserDataService::Instance()->UserData()->IsCheating);
    }

    /// Without its background the preview shows her as the saved file will: on nothing.
    void ShowPreviewPicture()
    {
        if (_transparentPreview)
            Destroy(std::exchange(_transparentPreview, {}));
        const auto model = ViewModel();
        const auto picture = model->SnapshotTex.Get();
        const auto black = model->SnapshotWithBlackBg.Get();
        if (picture && black && model->DownloadAsTransparent)
            _transparentPreview =
                NewThing<Texture2D>(OrthographicCameraSetup::ComposeTransparent(black->Pixels(), picture->Pixels()));
        TexturePreview->SetMainTexture(_transparentPreview ? _transparentPreview : picture);
    }

    Handle<Texture2D> _transparentPreview;

    /// Only a player in a club, at the level at which clubs open, has anyone to share her look with.
    bool CanShowShareBtn() const
    {
        const auto model = ViewModel();
        const auto profile = DynamoDBService::MyUserProfile();
        return model->CanJoinClub() && model->CanChangeLook && profile && profile->HasClub() &&
               model->DressupMode != Dressup::DressupModeEnum::Mannequin;
    }

    void ShowShareButton()
    {
        BtnShareOutfit->GetObject()->SetActive(CanShowShareBtn() && ViewModel()->ShowShareButton);
    }

    /// Beside the card that opened it, level with it, pointing at it: on the card's left when the card is in the
    /// right half of the list, else on its right.
    void PlaceCountdownPanel(bool shown)
    {
        if (!shown)
            return;
        const auto model = ViewModel();
        const auto group = CountdownTimePanelGroup->GetTransform();
        const auto panel = CountdownTimePanel->GetComponent<Ui::RectTransform>();
        const Vector3 right = group->InverseTransformPoint(model->ForRightArrowGlobalPosition);
        const Vector3 left = group->InverseTransformPoint(model->ForLeftArrowGlobalPosition);
        const Vector3 list = group->InverseTransformPoint(ItemList->GetTransform()->Position());
        const float half = panel->Size().X / 2 + CountdownPanelGap;
        const bool onTheLeft = (left.X + right.X) / 2 >= list.X;
        panel->SetAnchoredPosition({onTheLeft ? left.X - half : right.X + half, right.Y});
        LeftArrow->GetTransform()->SetLocalScale({-1, 1, 1});
        RightArrow->GetObject()->SetActive(onTheLeft);
        LeftArrow->GetObject()->SetActive(!onTheLeft);
    }

    /// A swipe lets her turn on by the whole drag, which the detector still holds while it tells of the release.
    void OnDragLeftWithDeltaX(float /*deltaX*/) { TurnOnByTheDrag(); }
    void OnDragRightWithDeltaX(float /*deltaX*/) { TurnOnByTheDrag(); }
    /// A contest that turns her to its own angle keeps her there: a drag across her does not turn her.
    bool CanTurnByDrag() const
    {
        const auto model = ViewModel();
        const auto& contest = model->Contest();
        return !(model->IsContest && contest && contest->OptionalRotateAngle != 0);
    }
    void TurnOnByTheDrag()
    {
        if (ViewModel()->CanTurn && CanTurnByDrag())
            ViewModel()->PlaySwipeLerpRotation(-DragDetector->GetTotalDragX(),
                                               DragDetector->GetComponent<Ui::RectTransform>()->Size().X);
    }

    /// The backdrop is made here, behind the figure, and shows whichever of its pictures the visit wants.
    void BindBackdrop(BindingSet<Dressup>& set)
    {
        const auto original = Resources::Require<SceneObject>("Views/WorldOverlay/DressupBgView");
        const auto backdrop = Instantiate(original, BgViewParent);
        backdrop->GetTransform()->SetLocalPosition(Vector3::Zero);
        backdrop->GetTransform()->SetLocalScale(Vector3::One);
        _dressupBgViewInstance = backdrop->GetComponent<DressupBgView>();
        _dressupBgViewInstance->SetViewModel(ViewModel());
        const auto& bg = *_dressupBgViewInstance;
        set.Active(bg.DailyRoomBg, &Dressup::ShowDailyDressupBg);
        set.Picture(bg.DressingRoomBg, &Dressup::DressupBg);
        set.Active(bg.DressingRoomBg, &Dressup::DressupBg).WithConversion(Converters::NotEqualTo, "");
        set.Active(bg.VipShopDressupBg, &Dressup::ShowVipShopDressupBg);
        set.Picture(bg.TextureContestBg, &Dressup::ContestBgTexture);
        set.Active(bg.TextureContestBg, &Dressup::ContestBgTexture).WithConversion(Converters::NotEqualTo, "");
        set.Active(bg.WhiteBg, &Dressup::ShowWhiteDressupBg);
    }

    /// The backdrop follows the figure's framing; a contest that fixes it keeps its own picture as it is. No contest
    /// picture is taken while the camera glides to a framing other than the contest's.
    void OnZoomLevelChanged(int level)
    {
        const auto model = ViewModel();
        if (const auto& contest = model->Contest(); !contest || level != contest->OptionalZoomLevel)
            model->CanContestSnapshot = false;
        AskAgainOnceSettled();
        if (!model->IsZoomFixed())
            _dressupBgViewInstance->OnZoom(level, nullptr, BackdropGlide);
    }

    void OnPanLevelChanged(int level)
    {
        const auto model = ViewModel();
        model->CanContestSnapshot = false;
        AskAgainOnceSettled();
        if (!model->IsZoomFixed())
            _dressupBgViewInstance->OnPan(model->ZoomLevel, level, nullptr, BackdropGlide);
    }

    /// The figure's camera glides for as long as the backdrop does; once there, whether a picture may be taken is
    /// asked again.
    void AskAgainOnceSettled()
    {
        _zoomSettled.Kill();
        _zoomSettled = Tweens::Sequence().AppendInterval(BackdropGlide).AppendCallback(Weak(this, [this] {
            if (const auto model = ViewModel())
                model->OnZoomPanAnimationFinished();
        }));
    }

    Handle<DressupBgView> _dressupBgViewInstance;
    bool _isDown = false;
    float _drag = 0;
    TweenSequence _zoomSettled;

    std::array<std::pair<Handle<Ui::Button>, Tab>, 9> Tabs() const
    {
        return {{{FashionTab, Tab::Fashion},
                 {ContestTab, Tab::Contest},
                 {AccessoryTab, Tab::Accessory},
                 {BeautyTab, Tab::Look},
                 {BrandTab, Tab::Brand},
                 {DailySpecialTab, Tab::DailySpecial},
                 {VipShopTab, Tab::VipShop},
                 {WornTab, Tab::Worn},
                 {OutfitSlotTab, Tab::OutfitSlot}}};
    }

    void OnTabChanged(Tab tab)
    {
        // The Wearing tab is left as it is: the tool column's hanger opens the same list.
        for (const auto& [button, each] : Tabs())
            if (button != WornTab)
                button->GetComponent<Ui::Widget>()->SetOn(each == tab);
        ShowTitleColour();
        // Outside contests the VIP shop has the challenge set, every other tab but the Daily one the dress-up set;
        // the Daily tab keeps the set it finds.
        if (ViewModel()->DressupMode != Dressup::DressupModeEnum::Contest && tab != Tab::DailySpecial)
            ShowIconSet(tab == Tab::VipShop);
        OutfitSlotGroup->SetActive(tab == Tab::OutfitSlot);
        const bool daily = tab == Tab::DailySpecial;
        NormalDisplayContainer->SetActive(!daily);
        SpecialDisplayContainer->SetActive(daily);
        if (!daily) {
            ShowStripFromItsStart();
            return;
        }
        const auto model = ViewModel();
        TodaySpecialContainer->SetActive(model->TodaySpecialDressupObjectList.Count() > 0);
        model->UpdateDailySpecialCells();
        DailyScrollView->ResetPosition();
    }

    /// A tab's strip of categories shows from its first button, once the strip has its buttons.
    void ShowStripFromItsStart()
    {
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
            if (const auto strip = CategoryScrollView ? CategoryScrollView->GetComponent<Ui::ScrollView>() : nullptr)
                strip->ResetPosition();
        }));
    }

    /// Only for a figure of the staff, and only on a day that has items.
    void ShowDailySpecialTab()
    {
        const auto model = ViewModel();
        DailySpecialTab->GetObject()->SetActive(model->HasDailySpecials &&
                                                model->DressupMode != Dressup::DressupModeEnum::Mannequin);
    }

    /// A button sorts by its kind, up only when it says so; a kind the screen has no order for sorts by level.
    void Sort(SortType type, SortOrder direction)
    {
        const bool up = direction == SortOrder::Ascending;
        AssetSortOrder order = AssetSortOrder::LevelAscending;
        if (type == SortType::Cost)
            order = up ? AssetSortOrder::CostAscending : AssetSortOrder::CostDescending;
        else if (type == SortType::Level)
            order = up ? AssetSortOrder::LevelAscending : AssetSortOrder::LevelDescending;
        else if (type == SortType::Recent)
            order = AssetSortOrder::RecentDescending;
        ViewModel()->SortAssetsCommand.Execute(static_cast<int>(order));
    }

    /// The VIP shop's orders show on the level button; an order that no button stands for leaves them as they are.
    void MarkSortOrder(AssetSortOrder order)
    {
        if (order == AssetSortOrder::VipLevelAscending)
            order = AssetSortOrder::LevelAscending;
        else if (order == AssetSortOrder::VipLevelDescending)
            order = AssetSortOrder::LevelDescending;
        if (std::ranges::find(SortChoices, order, &SortChoice::Order) != std::end(SortChoices))
            ::MarkSortOrder(SortChoices, SortButtons, order);
    }

    /// Around the list, once it is bound: the note of an empty one, and the tabs the visit has.
    void OnDressupObjectListChanged()
    {
        NothingFound->SetActive(ViewModel()->DressupObjects().empty());
        ShowDailySpecialTab();
    }
};

DESCRIBE(DressupView)
{
    Base<BaseViewController<DressupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DressupView"));
    FIELDS(CharacterPicture, ScreenBackdrop, CharacterNameLabel, ContestFullFillForQuestLabel, LabelNoExtraAssetsWorn,
           LightModeLabel, LabelCoin, LabelGem, ImageCoinGemBg, LightModeButton, BackButton, DoneButton, TurnLeftButton,
           TurnRightButton, BtnZoom, BtnPreviousWorn, RemoveAllButton, SaveOutfitButton, LoadOutfitButton);
    FIELDS(NormalDisplayContainer, SpecialDisplayContainer, TodaySpecialContainer, OnSaleContainer,
           TodaySpecialCollectionView, OnSaleCollectionView, DailySpecialBGTexture, OnSaleBGTexture, DailyScrollView,
           DailySpecialTab, VipShopTab);
    FIELDS(FashionTab, AccessoryTab, BeautyTab, BrandTab, WornTab, ContestTab, BtnWorn, Imageline, OutfitSlotTab,
           CategoryCollectionView, BrandCollectionView, OutfitSlotListCollectionView, DragDetector, CategoryScrollView,
           BrandScrollView, OutfitSlotGroup, NothingFound, ItemList);
    FIELDS(DressupTutorial, BtnSavingPanel, BtnShareOutfit, BgViewParent);
    FIELDS(PreviewPanel, PreviewCard, TransparentBackgroundContainer, TexturePreview, ToggleTransparentBackground,
           BtnSave, BtnShare, BtnContestSubmit, BtnContestCancel, PreviewCaption);
    FIELDS(SortButton, FilterButton, SortFilterCloseButton, SortFliterList, SortFilterGroup, FilteredDot, SortButtons);
    FIELDS(ItemLockedPopupPanel, LockedItemThumbnail, LockedItemName, LockedItemPrice, LockedItemPriceIcon,
           LockedItemCancelButton, LockedItemConfirmButton);
    FIELDS(CountdownTimePanelGroup, CountdownTimePanel, RemainingTimeLabel, CloseCountdownPanelButton,
           RefreshDressupButton, LeftArrow, RightArrow);
    FIELDS(TabGrid, SaveLoadButtonContainer, PauseAnimationButton, PauseAnimationPlaySpriteObject,
           PauseAnimationPauseSpriteObject, ContestIconTexture, ContestIndicator, BtnContestSnapShot, BtnSubmitYes,
           BtnSubmitNo, BtnCheatFakeUserSubmit, LabelContestSubmitCost, LabelSubmitMessage, SubmitYesNoPanel,
           SnapshotLoadingPanel, SnapshotPanel, TextureSnapshotBg, MultiAvatarPanel, MultiAvatarSnapShotBtn);
}
