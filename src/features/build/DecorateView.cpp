/*
 * Draws the decorate screen and passes the player's taps on to its view models. Three views nest
 * here: the screen, the catalogue strip inside it, and the cards that the strip moves along the
 * list. Values come down through the bindings made in `Bind`, while a card gets a new decoration
 * when the wrap grid asks the strip for a place in the list. Taps go back as commands or direct
 * calls, and the property changes that follow redraw the views. Some steps wait a frame or a
 * fraction of a second, since they depend on cards that are laid out later.
 */
#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/FurnitureCapacityView.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "features/quests/TaskIcon.h"
#include "features/quests/tutorials/DecoratePanelTutorial.h"
#include "features/settings/DynamicWidthCollectionViewSource.h"
#include "foundation/converters/Converters.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseNetworkViewController.h"
#include "ui/framework/views/BaseView.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/framework/widgets/UIDragDetector.h"
#include "ui/framework/widgets/UIWrapGridContent.h"
#include "ui/mainmenu/IStatusBar.h"
#include "world/camera/CameraController.h"

using State = DecorateElementState;

/// The card of one decoration in the catalogue.
class DecorateElementView : public BaseCollectionViewCell<DecorateElementViewModel> {
public:
    // Each handle of the card is listed again in its `DESCRIBE` block below; keep the two lists in
    // step.
    Handle<Ui::Label> NameLabel, QuantityLabel, BuyCostLabel, LockedLabel, UniqueBoutiqueNameLabel, ExistingCount,
        LabelUnlockCost, CheatNameLevelLabel, TimeLimitedLabel, InfoName, InfoText, CollectionNameLabel;
    Handle<Ui::Sprite> GemSprite, CoinSprite, UnlockGemSprite, UnlockCoinSprite, ImageCostBg;
    Handle<Ui::Picture> FurnitureTexture, TextureCollection;
    Handle<Ui::Button> FurnitureButton, ButtonUnlock, InfoButton, CloseInfoButton;
    Handle<SceneObject> TimeLimitedGroup, LockedGroup, DownloadingGroup, MaxQuantityGroup, InfoContainer, BoutiqueGroup,
        ImageDesignHeader, CostGroup, NewItemSprite, HiddenSprite, StockGroup, ExistingCountGroup, CollectionGroup;

    /// Fills the tag panel and shows it; the template's info button calls it.
    void EnableInfo()
    {
        const auto cell = ViewModel();
        // Emptied before the test, so that a call without a decoration leaves no name or tags of
        // an earlier one in the panel.
        InfoName->SetText("");
        InfoText->SetText("");
        if (!cell || !cell->DisplayObject) {
            Log::Error("displayObject  is null");
            return;
        }
        const IDecorationElement& decoration = *cell->DisplayObject;
        const auto data = UserDataService::Instance();
        const auto features = decoration.GetFeatureTagIds();
        const auto colours = decoration.GetColorTagIds();
        InfoName->SetText(decoration.GetName());
        // The two lists are joined by a space, which would be left over at one end when either
        // comes back empty; `Trim` takes it off.
        InfoText->SetText(Strings::Trim(data->GetFeatureTagNames({features.begin(), features.end()}) + " " +
                                        data->GetColorTagNames({colours.begin(), colours.end()})));
        // Shown on every call, the first included.
        InfoContainer->SetActive(true);
    }
    void DisableInfo() { InfoContainer->SetActive(false); }
    /// Draws the new badge in red; nothing asks for it today.
    void OnUnlockChange() { NewItemSprite->GetComponent<Ui::Widget>()->SetColor(Ui::Theme::ColorOf("rose")); }

private:
    using Cell = DecorateElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Text(QuantityLabel, &Cell::StockAvailable);
        set.Text(BuyCostLabel, &Cell::Cost);
        // Both currency signs follow one flag, the second through `Not`, so that one of them shows
        // and never both. The unlock price's pair below works the same way.
        set.Active(GemSprite, &Cell::IsGemItem);
        set.Active(CoinSprite, &Cell::IsGemItem).WithConversion(Converters::Not);
        set.Call(this, [this](bool isSelected) { GetComponent<Ui::Widget>()->SetOn(isSelected); }, &Cell::IsSelected);
        set.Text(LockedLabel, &Cell::LockMessage);
        set.Active(UnlockGemSprite, &Cell::IsGemUnlockItem);
        set.Active(UnlockCoinSprite, &Cell::IsGemUnlockItem).WithConversion(Converters::Not);
        set.Text(UniqueBoutiqueNameLabel, &Cell::UniqueboutiqueName);
        set.Active(BoutiqueGroup, &Cell::UniqueboutiqueName).WithConversion(Converters::NotEqualTo, "");
        set.Picture(FurnitureTexture, &Cell::Thumbnail);
        // The tag depends on two properties, so a change of either one runs the same handler,
        // which reads both again. The catalogue may therefore write the count and the flag in
        // either order.
        set.Call(this, &DecorateElementView::ShowExistingCount, &Cell::IsExistingCountShow);
        set.Watch(this, &DecorateElementView::ShowExistingCount, &Cell::ExistingCount);
        set.Text(ExistingCount, &Cell::ExistingCount).WithConversion(Converters::QtyTextConverter);
        set.Click(FurnitureButton, &Cell::OnSelectedCommand);
        set.Click(ButtonUnlock, &Cell::UnlockCommand);
        set.Text(LabelUnlockCost, &Cell::UnlockCost);
        set.Picture(TextureCollection, &Cell::CollectionSpriteName);
        set.Text(CollectionNameLabel, &Cell::CollectionName);
        set.Active(CollectionNameLabel, &Cell::CollectionName).WithConversion(Converters::NotEqualTo, "");
        set.Active(CollectionGroup, &Cell::CollectionSpriteName).WithConversion(Converters::NotEqualTo, "");
        set.Active(TimeLimitedGroup, &Cell::IsTimeLimited);
        set.Active(NewItemSprite, &Cell::IsNewItem);
        // The source here is the player's data and not the cell, so switching the cheat flag shows
        // or hides this label on the bound cards together, while its text still comes from each
        // cell.
        set.From(UserDataService::Instance()->UserData()).Active(CheatNameLevelLabel, &DB::UserData::IsCheating);
        set.Text(CheatNameLevelLabel, &Cell::CheatInfo);
        set.Call(this, &DecorateElementView::ShowState, &Cell::State);
        set.Call(this, &DecorateElementView::ShowUnlockButton, &Cell::ShowUnlockButton);
        // The badge text does not depend on the decoration, so it is set once here and needs no
        // binding.
        TimeLimitedLabel->SetText(UserDataService::TimeLimitedBadgeText());
        InfoContainer->SetActive(false);
        InfoButton->Clicked.Add(this, &DecorateElementView::EnableInfo);
        CloseInfoButton->Clicked.Add(this, &DecorateElementView::DisableInfo);
    }

    // Chooses which groups the card shows for a state. `NotDesigned` and `CanBuy` show a price,
    // `HaveStock` the quantity, and `Designed` none of the groups. `Hidden` splits in two: content
    // still to come shows the download sign alone, and anything else shows the lock with the
    // hidden sprite.
    void ShowState(DecorateElementState state)
    {
        // Each fill writes the state, so the name follows the decoration.
        const auto& decoration = ViewModel() ? ViewModel()->DisplayObject : nullptr;
        NameLabel->SetText(decoration && state != State::Hidden ? decoration->GetName() : "");
        // Read while the state is being handled, because `IsDownloading` has no binding of its
        // own. A change of that field alone does not redraw the card.
        const bool isDownloading = ViewModel() && ViewModel()->IsDownloading;
        DownloadingGroup->SetActive(state == State::Hidden && isDownloading);
        CostGroup->SetActive(state == State::NotDesigned || state == State::CanBuy);
        StockGroup->SetActive(state == State::HaveStock);
        MaxQuantityGroup->SetActive(state == State::MaxQuantity);
        LockedGroup->SetActive(state == State::Locked || (state == State::Hidden && !isDownloading));
        HiddenSprite->SetActive(state == State::Hidden && !isDownloading);
        FurnitureTexture->GetObject()->SetActive(state != State::Hidden);
        ImageDesignHeader->SetActive(state == State::NotDesigned);
        ImageCostBg->SetColor(Ui::Theme::ColorOf(state == State::NotDesigned ? "lilac" : "rose"));
    }

    /// Without any laid, the count's text is empty and so is its tag.
    void ShowExistingCount()
    {
        ExistingCountGroup->SetActive(ViewModel()->IsExistingCountShow && ViewModel()->ExistingCount >= 1);
    }

    void ShowUnlockButton(bool isShown)
    {
        // The info button comes and goes with the unlock button. A refill clears the flag, and
        // hiding the buttons also closes the tag panel, which would otherwise stay open over the
        // next decoration with the old tags.
        ButtonUnlock->GetObject()->SetActive(isShown);
        InfoButton->GetObject()->SetActive(isShown);
        if (!isShown)
            InfoContainer->SetActive(false);
    }
};

DESCRIBE(DecorateElementView)
{
    Base<BaseCollectionViewCell<DecorateElementViewModel>>();
    FIELDS(NameLabel, QuantityLabel, BuyCostLabel, LockedLabel, UniqueBoutiqueNameLabel, ExistingCount, LabelUnlockCost,
           CheatNameLevelLabel, TimeLimitedLabel, InfoName, InfoText, CollectionNameLabel);
    FIELDS(GemSprite, CoinSprite, UnlockGemSprite, UnlockCoinSprite, ImageCostBg, FurnitureTexture, TextureCollection,
           FurnitureButton, ButtonUnlock, InfoButton, CloseInfoButton);
    FIELDS(TimeLimitedGroup, LockedGroup, DownloadingGroup, MaxQuantityGroup, InfoContainer, BoutiqueGroup,
           ImageDesignHeader, CostGroup, NewItemSprite, HiddenSprite, StockGroup, ExistingCountGroup, CollectionGroup);
}

/// The strip of decoration cards, which moves its few cards along the whole list.
class BuildView : public BaseView<BuildViewModel> {
public:
    Handle<Ui::Panel> ParentPanel, ClippedPanel;
    Handle<ViewKit::UICollectionView> ElementCollectionView;
    Handle<Ui::Grid> Grid;
    Handle<Ui::ScrollView> ScrollView;
    std::vector<Handle<::SortButton>> SortButtons;
    Handle<UIWrapGridContent> WrapContent;

private:
    using Build = BuildViewModel;

    void Bind(BindingSet<Build>& set) override
    {
        WrapContent->OnInitializeItem = Weak(this, &BuildView::OnInitializeItem);
        set.Items(ElementCollectionView, &Build::Elements);
        // The value of the pulse does not matter; the handler takes none and only puts the panel
        // depths in order.
        set.Watch(this, &BuildView::OnShow, &Build::TriggerRefresh);
        set.Active(GetObject(), &Build::Active);
        for (const auto& button : SortButtons) {
            button->OnSelectCallback = Weak(this, &BuildView::Sort);
            // Matches the catalogue's own starting order, `LevelDescending`, so that the arrow
            // agrees with the list before the player sorts anything.
            if (button->SortType == SortType::Level)
                button->SetSortOrder(SortOrder::Descending);
        }
        set.Watch(this, &BuildView::SetContentListLength, &Build::ContentLength);
        set.Watch(this, &BuildView::SetContentListIndex, &Build::SetContentIndex);
    }

    // Called by the wrap grid when a card takes a new place in the list. The grid's own index goes
    // unused; the card is recognised by its view model instead, and one that has none yet is
    // passed over.
    void OnInitializeItem(const Handle<SceneObject>& item, int, int realIndex)
    {
        const auto build = ViewModel();
        const auto card = item->GetComponent<DecorateElementView>();
        if (!build || !card || !card->ViewModel())
            return;
        // The grid can ask for a place past the end. With a `ContentLength` of 14, index 13 is the
        // last one filled, and a card at 14 is switched off and keeps its old decoration until it
        // is needed again.
        const bool isInList = realIndex < build->ContentLength;
        item->SetActive(isInList);
        // The card's place in the pool, whatever order the grid keeps its cards in.
        const int wrapIndex =
            FindIndex(build->Elements.Items(), [&](const auto& cell) { return cell == card->ViewModel(); });
        if (isInList)
            build->OnInitItem(wrapIndex, realIndex);
    }

    void Sort(SortType type, SortOrder direction)
    {
        using enum AssetSortOrder;
        // Any direction other than `Ascending`, `None` included, sorts downwards. `Recent` has a
        // single order and ignores the direction, and a type without a case below falls back to
        // `TimeDescending`.
        const bool isAscending = direction == SortOrder::Ascending;
        AssetSortOrder order = TimeDescending;
        switch (type) {
        case SortType::Cost: order = isAscending ? CostAscending : CostDescending; break;
        case SortType::Level: order = isAscending ? LevelAscending : LevelDescending; break;
        case SortType::Recent: order = RecentDescending; break;
        case SortType::Area: order = isAscending ? AreaAscending : AreaDescending; break;
        default: break;
        }
        ViewModel()->SortFurniture(order);
    }

    // Keeps the clipped strip drawn above the panel that holds it. With both at depth 10 the strip
    // goes to 11; a strip already at 15 under a parent at 10 stays there. Either panel may be
    // absent, and then nothing happens.
    void OnShow()
    {
        if (ParentPanel && ClippedPanel && ParentPanel->Depth() >= ClippedPanel->Depth())
            ClippedPanel->SetDepth(ParentPanel->Depth() + 1);
    }

    void SetContentListLength(int length)
    {
        // The cards of a new pool may arrive a frame later.
        const auto resize = [this, length] {
            WrapContent->SortBasedOnScrollMovement();
            WrapContent->MaxIndex = length;
        };
        // Runs at once for the cards that exist and again later for those still to come. Both runs
        // use the length captured from this change, and repeating them with the same length does
        // no harm.
        resize();
        CallLater(0, Weak(this, resize));
    }

    // The argument is ignored, for the index is read again when the timer fires: two writes within
    // 0.4 seconds both scroll to the later one. A strip that is not on show returns at once and
    // leaves the target decoration waiting.
    void SetContentListIndex(int)
    {
        if (!GetObject()->IsActiveInHierarchy())
            return;
        CallLater(0.4f, Weak(this, [this] {
                      const auto build = ViewModel();
                      // An empty list has no place to scroll to, but the second step still runs.
                      if (build->ContentLength != 0)
                          WrapContent->ScrollToAbsoluteIndex(build->SetContentIndex);
                      CallLater(0.2f, Weak(this, [this] {
                                    const auto build = ViewModel();
                                    // Choosing works only for a decoration that some cell shows,
                                    // so it waits 0.2 seconds after the scroll has brought the
                                    // target into the pool. The target is then cleared, so that
                                    // the next list does not choose it again.
                                    if (build->TargetDecorateElementId > 0) {
                                        build->SelectDecorateElement(build->TargetDecorateElementId, false);
                                        build->TargetDecorateElementId = 0;
                                    }
                                    if (ScrollView)
                                        ScrollView->ResetPosition();
                                }));
                  }));
    }
};

DESCRIBE(BuildView)
{
    Base<BaseView<BuildViewModel>>();
    FIELDS(ParentPanel, ClippedPanel, ElementCollectionView, Grid, ScrollView, SortButtons, WrapContent);
    // `OnShow` tests both panels before using them; the other handles of the strip are not marked
    // optional and must be set.
    Mark(OptionalReferences{{"ParentPanel", "ClippedPanel"}});
}

/// The decorate screen, over the boutique: the tabs of furniture types and makers, or the catalogue of the chosen one
/// with its capacity panel; sorting, filtering, the store-all button, a quest task and the snapshot frame.
class DecorateView : public BaseNetworkViewController<DecorateViewModel> {
public:
    std::vector<Handle<Ui::Button>> CloseButtons;
    Handle<SceneObject> FurnitureGroups;
    Handle<ViewKit::UICollectionView> CategoryCollectionView, BrandCollectionView;
    Handle<Ui::Button> ExpandButton, DoneButton;
    /// "ToggleFurniture", "ToggleWallFloor", "ToggleDisplays", "ToggleBrand".
    std::vector<Handle<Ui::Button>> GroupToggles;
    // The member has the same name as its type and hides it inside this class, hence the leading
    // `::` here and on the similar handles below.
    Handle<::BuildView> BuildView;
    Handle<::FurnitureCapacityView> FurnitureCapacityView;
    // Exactly one of the two is active, as `IsSnapShotChanged` switches them in opposite
    // directions.
    Handle<SceneObject> NormalPanel, SnapshotBoutiquePanel;
    Handle<Ui::Button> BtnSnapshotBack, BtnSnap, BtnRemoveAll, SortButton, SortFilterCloseButton, FilterButton;
    Handle<Ui::Widget> SnapshotArea;
    Handle<SceneObject> FilteredDot, SortButtonRedDot, SortGroup, TaskGroup;
    Handle<::SortButton> SortByRecentButton, SortByAreaButton, SortByCostButton, SortByLevelButton;
    Handle<Ui::ScrollView> CategoryPanelUIScrollView;
    Handle<UIDragDetector> SortPanelDragDetector;
    // The task's icon comes either as a picture or as a sprite. `OnTaskSelected` shows the picture
    // for an image type of 0, the sprite for 1 and neither for another value.
    Handle<Ui::Picture> TextureTaskIcon;
    Handle<Ui::Sprite> ImageTaskIcon;
    Handle<Ui::Label> TaskText, TaskCurrentRequirement, TaskRequirement;
    Handle<::DecoratePanelTutorial> DecoratePanelTutorial;
    /// The catalogue along the bottom; the boutique's camera frames the floor above it.
    Handle<Ui::Widget> DecoratePanel;

    bool CanRegisterClubPanel() const override { return false; }

    /// Each frame, for the panel slides in and out and the window may change its size.
    void OnLateFrame() override { FrameTheFloor(CoveredShare()); }
    // The camera keeps the last share it was given. Once the screen is off, no late frame corrects
    // it, so the share goes back to 0 here and again on destruction; otherwise the boutique would
    // stay framed for a panel that is gone.
    void OnDisable() override
    {
        FrameTheFloor(0);
        BaseNetworkViewController<DecorateViewModel>::OnDisable();
    }
    void OnDestroy() override
    {
        FrameTheFloor(0);
        BaseNetworkViewController<DecorateViewModel>::OnDestroy();
    }

    void ViewDidAppear(bool animated) override
    {
        BaseNetworkViewController<DecorateViewModel>::ViewDidAppear(animated);
        Graphics::NoteWhenShown("The decorate screen");
        // Measured on arrival and again whenever the snapshot frame opens, since the window may
        // have changed its size in between.
        SetSnapArea();
        DecoratePanelTutorial->Init(UserDataService::Instance());
    }

private:
    using Decorate = DecorateViewModel;

    void Bind(BindingSet<Decorate>& set) override
    {
        set.Items(CategoryCollectionView, &Decorate::FurnitureTypes);
        BrandCollectionView->Source = New<DynamicWidthCollectionViewSource>(BrandCollectionView, 90, 10);
        set.Items(BrandCollectionView, &Decorate::Manufacturers);
        set.Click(ExpandButton, &Decorate::HideFurnitureCommand);
        set.Click(DoneButton, &Decorate::DoneCommand);
        // The strip and the capacity panel each get a view model of their own from the screen's,
        // and their bindings run against that one.
        set.Context(BuildView, [](const Decorate& decorate) { return decorate.BuildViewModel; });
        set.Context(FurnitureCapacityView, &Decorate::FurnitureCapacityViewModel);
        set.Click(BtnSnapshotBack, &Decorate::SnapshotBackCommand);
        set.Click(BtnSnap, &Decorate::SnapshotSnapCommand);
        set.Click(BtnRemoveAll, &Decorate::RemoveAllCommand);
        set.Active(BtnRemoveAll, &Decorate::RemoveAllBtnEnabled);
        set.Click(SortButton, &Decorate::ExpandSortFilterCommand);
        set.Click(SortFilterCloseButton, &Decorate::CloseSortFilterCommand);
        set.Click(FilterButton, &Decorate::OpenFilterCommand);
        set.Active(FilteredDot, &Decorate::FilterEnabled);
        set.Active(SortButtonRedDot, &Decorate::FilterEnabled);
        set.Active(SortGroup, &Decorate::IsShowSortFilter);
        set.Picture(TextureTaskIcon, &Decorate::TaskTextureName);
        // The picture's size is known only once it has arrived, so the sizing hangs on this event
        // and not on the change of its name.
        TextureTaskIcon->DimensionsChanged().Add(this, &DecorateView::OnTaskTextureChanged);
        set.SpriteName(ImageTaskIcon, &Decorate::TaskImageName);
        set.Call(this, &DecorateView::IsSnapShotChanged, &Decorate::IsSnapShot);
        set.Call(this, &DecorateView::CanRemoveButtonMoveDownChanged, &Decorate::CanRemoveButtonMoveDown);
        set.Call(this, &DecorateView::ShowGroups, &Decorate::State);
        set.Watch(this, &DecorateView::OnTaskSelected, &Decorate::TaskId);
        set.Watch(this, &DecorateView::LightTabGroup, &Decorate::TabGroup);
        // The filter choice lives in the user data service, so whoever writes it there, this watch
        // carries it to the catalogue.
        set.From(UserDataService::Instance())
            .Watch(this, &DecorateView::OnDecoFiliterParmChanged, &UserDataService::DecoFilterParm);
        set.From(ViewModel()->BuildViewModel)
            .Call(this, &DecorateView::OnInitAssetSortOrderSet, &BuildViewModel::IsInitAssetSortOrderSet);
        set.From(ViewModel()->BuildViewModel)
            .Watch(this, &DecorateView::MarkSortOrder, &BuildViewModel::FurnitureSortOrder);
        // The toggle's object name is copied into the callback, as the loop variable is gone by
        // the time of a tap. That name is the key into `Modes`.
        for (const auto& toggle : GroupToggles)
            toggle->Clicked.Add(this, [this, name = toggle->GetObject()->Name()] { OnPanelSelected(name); });
        // A drag in any of the four directions closes the sort panel, so they share one handler.
        SortPanelDragDetector->OnDragDown.Add(this, &DecorateView::OnDrag);
        SortPanelDragDetector->OnDragUp.Add(this, &DecorateView::OnDrag);
        SortPanelDragDetector->OnDragLeft.Add(this, &DecorateView::OnDrag);
        SortPanelDragDetector->OnDragRight.Add(this, &DecorateView::OnDrag);
        // A new list of kinds starts at its beginning, whoever listed it: a level up or the arrival in a boutique too.
        _furnitureTypesChanged = ViewModel()->FurnitureTypes.Changed.Subscribe(this, [this](const ListChange&) {
            // Queued, so that the reset runs after the list change has been dealt with and not in
            // the middle of it. The position is reset on both sides of the layout because laying
            // out the cards can move the content.
            Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
                CategoryPanelUIScrollView->ResetPosition();
                RepositionGrid(CategoryCollectionView);
                CategoryPanelUIScrollView->ResetPosition();
            }));
        });
        // The screen opens on the first tab and draws the current task by hand, without waiting
        // for a change of the group or the task to announce them.
        OnPanelSelected("ToggleFurniture");
        OnTaskSelected();
    }

    // The keys must equal the object names of the toggles in the template. A toggle with another
    // name does nothing when tapped, and `LightTab` never lights it.
    static const std::map<std::string, int>& Modes()
    {
        static const std::map<std::string, int> modes{{"ToggleFurniture", 0},
                                                      {"ToggleWallFloor", 1},
                                                      {"ToggleDisplays", 2},
                                                      {"ToggleBrand", Decorate::MakersTabGroup}};
        return modes;
    }

    void LightTab(const std::string& name)
    {
        for (const auto& toggle : GroupToggles)
            toggle->GetComponent<Ui::Widget>()->SetOn(toggle->GetObject()->Name() == name);
    }

    /// The lit tab and the list under it follow the view model's group alone, whether the player chose it or the game
    /// did, for a kind that it was asked to open, a level up or the arrival in a boutique.
    void LightTabGroup()
    {
        const int group = ViewModel()->TabGroup.Get();
        // A group without a toggle matches nothing here: the tabs stay lit as they were, while the
        // lists below still switch.
        for (const auto& [name, mode] : Modes())
            if (mode == group)
                LightTab(name);
        const bool isMakers = group == Decorate::MakersTabGroup;
        CategoryCollectionView->GetObject()->SetActive(!isMakers);
        BrandCollectionView->GetObject()->SetActive(isMakers);
    }

    // The makers' tab only changes the group, for its list is already bound. The other tabs also
    // list their furniture types and set the catalogue's state back.
    void OnPanelSelected(const std::string& name)
    {
        const auto mode = Modes().find(name);
        if (mode == Modes().end())
            return;
        if (mode->second == Decorate::MakersTabGroup) {
            ViewModel()->TabGroup = mode->second;
        } else {
            ViewModel()->InitFurnitureType(mode->second);
            ViewModel()->ResetUIState();
        }
        // Called directly as well as through the watch on `TabGroup`, so that the tab is right
        // even when the group keeps its value and announces nothing.
        LightTabGroup();
        CategoryPanelUIScrollView->ResetPosition();
    }

    void ShowGroups(BuildViewModel::UIState state)
    {
        const bool isGroups = state == BuildViewModel::UIState::FurnitureGroups;
        FurnitureGroups->SetActive(isGroups);
        ExpandButton->GetObject()->SetActive(!isGroups);
        if (isGroups) {
            // The tabs come back where the player left them.
            RepositionGrid(CategoryCollectionView);
            // Both lists are laid out, though one of them is hidden, so that either tab is ready
            // when it is opened.
            RepositionGrid(BrandCollectionView);
        } else // The rack tutorial's step waits for a list that shows the rack; its cards come a frame later.
            CallLater(0.2f, Weak(this, &DecorateView::CheckRackTutorial));
    }

    // Does nothing for an absent list or one without a layout, so callers need no test.
    static void RepositionGrid(const Handle<ViewKit::UICollectionView>& list)
    {
        if (const auto grid = list ? list->GetComponent<Ui::Layout>() : Handle<Ui::Layout>{})
            grid->Reposition();
    }

    void CheckRackTutorial()
    {
        const auto task = ViewModel()->SelectedTask();
        if (task && task->TaskId() == DecorateViewModel::RackTutorialTaskId && !task->IsTaskFinish())
            DecoratePanelTutorial->CheckAndShowNextTutorial("");
    }

    // Swaps the normal panel for the snapshot frame. The status bar goes away with the panel and
    // returns with it; it is skipped when the game or its bar does not exist.
    void IsSnapShotChanged(bool isSnapshot)
    {
        using StatusBarType = IStatusBar::StatusBarType;
        NormalPanel->SetActive(!isSnapshot);
        SnapshotBoutiquePanel->SetActive(isSnapshot);
        if (const auto game = GameController::Instance(); game && game->StatusBar())
            game->StatusBar()->SetStatus(isSnapshot ? StatusBarType::None : StatusBarType::Normal);
        // Entering or leaving the frame leaves no question of a picture open.
        if (ViewModel()->AskForAdvice)
            ViewModel()->AskForAdvice->Enabled = false;
        // The frame is measured only on entering; on leaving, its panel has just been hidden.
        if (isSnapshot)
            SetSnapArea();
    }

    /// A picture arrived: a wide one takes a width of 71, or 51 when it is drawn tall, and a narrow one a height of
    /// 70, each keeping its shape. It is tinted as the quest panel's task row tints it, so that a white glyph (the
    /// racks' hanger) shows on the card's pale well. An occasion's icon is a pale shape, drawn dark at 55 by 50 as the
    /// occasions are everywhere.
    void OnTaskTextureChanged()
    {
        Ui::RectTransform& area = TextureTaskIcon->Area();
        // The aspect is freed first, because one still bound from the previous picture would bend
        // the natural size that is measured next.
        area.SetAspect(Ui::AspectSource::Free, 1);
        TextureTaskIcon->MakePixelPerfect();
        const int width = TextureTaskIcon->Width();
        const int height = TextureTaskIcon->Height();
        // A picture without a size has no shape, and the division below needs a height above 0.
        if (width <= 0 || height <= 0)
            return;
        const float shape = static_cast<float>(width) / static_cast<float>(height);
        // A picture of 200 by 100 gets width 71 and so a height of about 35; one of 200 by 150
        // gets width 51 and a height of about 38. A square one takes the other branch and becomes
        // 70 by 70.
        if (height < width) {
            area.SetAspect(Ui::AspectSource::ByWidth, shape);
            TextureTaskIcon->SetWidth(height < 108 ? 71 : 51);
        } else {
            area.SetAspect(Ui::AspectSource::ByHeight, shape);
            TextureTaskIcon->SetHeight(70);
        }
        TextureTaskIcon->SetColor(Korrin::Services::TaskIcon::PictureTint(ViewModel()->TaskTextureName.Get()));
        // Comes last, as it replaces both the size and the tint given above. The aspect must be
        // freed again, or the bound side would not accept 55 by 50.
        if (Strings::Contains(ViewModel()->TaskTextureName.Get(), "Occasions")) {
            area.SetAspect(Ui::AspectSource::Free, 1);
            TextureTaskIcon->MakePixelPerfect();
            TextureTaskIcon->SetColor(Color{0.26f, 0.22f, 0.21f, 1});
            TextureTaskIcon->SetDimensions(55, 50);
        }
    }

    /// Down to just over the catalogue, and no further, so that the button stays whole and its own.
    void CanRemoveButtonMoveDownChanged(bool isDown)
    {
        constexpr float Drop = 44;
        // The position is set outright and not added to, so repeated calls with the same value do
        // not make the button creep.
        BtnRemoveAll->GetTransform()->SetLocalPosition(isDown ? Vector3{0, -Drop, 0} : Vector3{});
    }

    // The argument is only a signal; the order itself comes from the player's stored sorting
    // choice. This lights the matching button and leaves the others alone, whereas `MarkSortOrder`
    // also puts them out.
    void OnInitAssetSortOrderSet(bool)
    {
        using enum AssetSortOrder;
        const auto order = UserDataService::Instance()->SortingParm.Get()->DecoViewSortOrder;
        const auto mark = [](const Handle<::SortButton>& button, SortOrder direction) {
            button->GetComponent<Ui::Widget>()->SetOn(true);
            // `None` leaves the button's arrow as it is, which suits the recent order with its
            // single direction.
            if (direction != SortOrder::None)
                button->SetSortOrder(direction);
        };
        switch (order) {
        case RecentDescending: mark(SortByRecentButton, SortOrder::None); break;
        case AreaAscending: mark(SortByAreaButton, SortOrder::Ascending); break;
        case AreaDescending: mark(SortByAreaButton, SortOrder::Descending); break;
        case CostAscending: mark(SortByCostButton, SortOrder::Ascending); break;
        case CostDescending: mark(SortByCostButton, SortOrder::Descending); break;
        case LevelAscending: mark(SortByLevelButton, SortOrder::Ascending); break;
        case LevelDescending: mark(SortByLevelButton, SortOrder::Descending); break;
        default: break;
        }
    }

    /// One toggle is lit: that of the order in force, if any.
    void MarkSortOrder(AssetSortOrder order)
    {
        using enum AssetSortOrder;
        // Stays empty for an order that has no button, such as `TimeDescending`, and the loop
        // below then puts out all four.
        Handle<::SortButton> chosen;
        switch (order) {
        case RecentDescending: chosen = SortByRecentButton; break;
        case AreaAscending:
        case AreaDescending: chosen = SortByAreaButton; break;
        case CostAscending:
        case CostDescending: chosen = SortByCostButton; break;
        case LevelAscending:
        case LevelDescending: chosen = SortByLevelButton; break;
        default: break;
        }
        for (const auto& button : {SortByRecentButton, SortByAreaButton, SortByCostButton, SortByLevelButton}) {
            button->GetComponent<Ui::Widget>()->SetOn(button == chosen);
            // The other buttons lose their arrows, and the chosen one keeps the direction it
            // already has.
            if (button != chosen)
                button->SetSortOrder(SortOrder::None);
        }
    }

    void OnDecoFiliterParmChanged()
    {
        ViewModel()->BuildViewModel->Filter(*UserDataService::Instance()->DecoFilterParm.Get());
    }

    // The distance is ignored: the slightest drag closes the panel. The view model is tested,
    // since a drag may come when none is bound.
    void OnDrag(float)
    {
        if (ViewModel() && ViewModel()->IsShowSortFilter)
            ViewModel()->IsShowSortFilter = false;
    }

    void OnTaskSelected()
    {
        const auto task = ViewModel()->SelectedTask();
        if (!task) {
            TaskGroup->SetActive(false);
            return;
        }
        // The tutorial's indicator and dialogue are cleared before the task is judged, so that
        // those of an earlier task do not stay when the new one has no card.
        DecoratePanelTutorial->SetDecorateTaskIndicatorActive(false);
        if (DecoratePanelTutorial->ClickRackDialogueCanvas)
            DecoratePanelTutorial->ClickRackDialogueCanvas->SetActive(false);
        // Only the rack tutorial's task has a card here, and only until it is finished; any other
        // task hides the group and sets up nothing more.
        const bool isShown = task->TaskId() == DecorateViewModel::RackTutorialTaskId && !task->IsTaskFinish();
        TaskGroup->SetActive(isShown);
        if (!isShown)
            return;
        TaskText->SetText(task->TaskInfo->Description);
        TaskCurrentRequirement->SetText(std::to_string(task->GetFulFill()));
        TaskRequirement->SetText(std::to_string(task->GetRequireCount()));
        DecoratePanelTutorial->CheckAndShowNextTutorial("");
        // One subscription at a time: a second would count each placing twice and skip the tutorial's next step.
        if (const auto quests = GameController::Instance()->QuestService(); quests && !_furniturePlaced)
            _furniturePlaced = quests->OnFurniturePlaced.Subscribe(this, &DecorateView::OnFurniturePlaced);
        // Unlike the subscription, this flag is never taken back, so it keeps telling that a task
        // was followed even after the subscription has been dropped.
        _hasOnFurniturePlacedListener = true;
        ImageTaskIcon->GetObject()->SetActive(ViewModel()->TaskImageType == 1);
        TextureTaskIcon->GetObject()->SetActive(ViewModel()->TaskImageType == 0);
    }

    // The argument is not used; the progress is read afresh from the task, so the label shows the
    // task's own count.
    void OnFurniturePlaced(int)
    {
        const auto task = ViewModel()->SelectedTask();
        if (!task)
            return;
        TaskCurrentRequirement->SetText(std::to_string(task->GetFulFill()));
        // Compares with exactly 2, so a count of 1 or 3 updates the label but neither moves the
        // tutorial on nor logs the second rack.
        if (task->TaskId() == DecorateViewModel::RackTutorialTaskId && task->GetFulFill() == 2) {
            // Once the catalogue has settled after the placing: the next step needs to see which cells it shows.
            CallLater(0.2f, Weak(this, [this] {
                          DecoratePanelTutorial->CheckAndShowNextTutorial(
                              DecoratePanelTutorial::Task40031IndicatorFinished);
                      }));
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("PlaceSecondRack");
        }
    }

    void ViewDidDisappear(bool animated) override
    {
        BaseNetworkViewController<DecorateViewModel>::ViewDidDisappear(animated);
        // Once a task has been followed here, every leaving clears the tutorial's step.
        if (_hasOnFurniturePlacedListener) {
            DecoratePanelTutorial->ClearStep();
            // Emptied, so that `OnTaskSelected` sees no subscription and makes a new one when it
            // next shows the task's card.
            _furniturePlaced = {};
        }
    }

    Subscription _furniturePlaced;
    bool _hasOnFurniturePlacedListener = false;
    Subscription _furnitureTypesChanged;

    /// The share of the screen's height from its bottom to the panel's top; none while the panel is not shown, as in
    /// the snapshot.
    float CoveredShare() const
    {
        // The height is tested here because it is the divisor below; a height of 0 counts as
        // nothing covered.
        if (!DecoratePanel || !DecoratePanel->GetObject()->IsActiveInHierarchy() || Screen::Height() <= 0)
            return 0;
        const Ui::RectTransform& area = DecoratePanel->Area();
        const Rect local = area.LocalRect();
        // Screen points count upwards from the bottom, and the higher of the two top corners is
        // taken. A top at 270 on a screen of 1080 gives 0.25; a panel that has slid to 50 below
        // the edge gives a negative share, which the clamp turns into 0.
        const float top = std::max(area.LocalToScreenPoint({local.X, local.YMax()}).Y,
                                   area.LocalToScreenPoint({local.XMax(), local.YMax()}).Y);
        return std::clamp(top / static_cast<float>(Screen::Height()), 0.0f, 1.0f);
    }

    // Without a camera there is nothing to frame, which lets the disable and destroy steps call
    // this at any time.
    static void FrameTheFloor(float share)
    {
        if (const auto camera = Vessa::Simulation::CameraController::Instance())
            camera->SetCoveredBelow(share);
    }

    void SetSnapArea()
    {
        // Guards the division in the scale below and keeps the last area when the window has no
        // height.
        if (Screen::Height() <= 0)
            return;
        const Rect rect = DecorateViewModel::BoutiqueSnapshotRect();
        const auto root = GetComponentInParent<Ui::Root>();
        // Screen pixels from the bottom left, in the canvas's units.
        const float scale = root ? static_cast<float>(root->ActiveHeight()) / Screen::Height() : 1;
        SnapshotArea->SetWidth(RoundToEven(rect.Width * scale));
        SnapshotArea->SetHeight(RoundToEven(rect.Height * scale));
        // The position counts from the centre while the rectangle counts from the bottom, hence
        // the subtraction of half the free height. With a scale of 0.5, a screen height of 1440
        // and a rectangle 800 high at 300, this gives 150 - 160 = -10, just below the middle.
        // Across, the area stays centred.
        SnapshotArea->GetTransform()->SetLocalPosition(
            {0, scale * rect.Y - scale * (Screen::Height() - rect.Height) / 2, 0});
    }
};

DESCRIBE(DecorateView)
{
    Base<BaseNetworkViewController<DecorateViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DecorateView"));
    // Only the handles are described; the subscriptions and the listener flag are the running
    // state of the view and stay out.
    FIELDS(CloseButtons, FurnitureGroups, CategoryCollectionView, BrandCollectionView, ExpandButton, DoneButton,
           GroupToggles, BuildView, FurnitureCapacityView, NormalPanel, SnapshotBoutiquePanel);
    FIELDS(BtnSnapshotBack, BtnSnap, BtnRemoveAll, SortButton, SortFilterCloseButton, FilterButton, SnapshotArea,
           FilteredDot, SortButtonRedDot, SortGroup, TaskGroup);
    FIELDS(SortByRecentButton, SortByAreaButton, SortByCostButton, SortByLevelButton, CategoryPanelUIScrollView,
           SortPanelDragDetector, TextureTaskIcon, ImageTaskIcon, TaskText, TaskCurrentRequirement, TaskRequirement,
           DecoratePanelTutorial, DecoratePanel);
}
