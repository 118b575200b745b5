#pragma once

#include "characters/equipment/EquipmentController.h"
#include "engine/math/Vector3.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/IDressupViewModel.h"
#include "player/FilterParm.h"
#include "player/SortParm.h"
#include "player/TransactionPlace.h"
#include "runtime/ObservableList.h"
#include "runtime/time/TimeSpan.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/ChangeStateMessage.h"

class AskForAdviceViewModel;
class ContestIndicatorViewModel;
class DailySpecialElementViewModel;
class DressupManager;
class ElementViewModel;
class FurnitureView;
class Transform;
class OrthographicCameraSetup;
class OutfitSlotElementViewModel;
class RenderTexture;
class Texture2D;
struct ContestRequirementGoParameter;
struct Image;

namespace Korrin::Services {
class AssetVornService;
class QoxaCharacter;
}

/// The dress-up screen, on which the player dresses one character at a time. The main menu makes one for the whole
/// run: for each visit it calls `OnEnter`, then one opening (`ShowStaff`, `ShowMannequin`,
/// `ShowContestWithStaff`), and `OnLeave` when the state is left. Each visit has a `DressupManager`, through which
/// alone the figure is dressed.
class DressupViewModel : public BaseViewModel, public IDressupViewModel {
public:
    enum class DressupModeEnum { Staff, Mannequin, Contest };
    enum class DressupTabEnum {
        Look,
        Accessory,
        Beauty,
        Fashion,
        Brand,
        Worn,
        Contest,
        VipShop,
        DailySpecial,
        OutfitSlot,
        None
    };
    enum class DressupTabTypeEnum { None, Category, Brand, Hidden };
    using Tab = DressupTabEnum;
    using ObjectList = std::vector<Ptr<IDressupObject>>;
    using Parameter = Korrin::Services::ChangeToDressUpStateParameter;
    /// `ZoomLevel` and `PanLevel` take its levels.
    using DressupRig = OrthographicCameraSetup;

    static constexpr int AllId = 0;
    /// The dress that the second quest has her order, kept out of the product lists during the first quest.
    static constexpr int FirstOrderProductId = 2000;
    /// The brand under which the clothes of the mystery collections are listed.
    static constexpr int MysteryBrandId = 29;
    /// The short actions of a swipe across the figure, whole or at the face, and how long each lasts.
    static constexpr int DressupPlaySwipeLeftAnimationId = 9;
    static constexpr int DressupPlaySwipeRightAnimationId = 10;
    static constexpr int DressupPlayZoomSwipeLeftAnimationId = 639;
    static constexpr int DressupPlayZoomSwipeRightAnimationId = 640;
    static constexpr float SwipeAnimationLength = 3.3333f;
    static constexpr float ZoomSwipeAnimationLength = 3.0f;
    /// The face a dressed figure rests with.
    static constexpr int DressupIdleFaceAnimationAssetId = 633;

    DressupViewModel();
    ~DressupViewModel() override;

    /// Where the figure is drawn and what it is made of; found in the game when not given.
    Handle<OrthographicCameraSetup> Rig;
    Handle<Korrin::Services::AssetVornService> Packages;

    /// A contest visit: its title's icon, its backdrop and what an entry costs in keys.
    Property<bool> IsContest{this, "IsContest"};
    Property<std::string> ContestIcon{this, "ContestIcon"};
    Property<std::string> ContestBgTexture{this, "ContestBgTexture"};
    Property<int> ContestSubmissionCost{this, "ContestSubmissionCost"};
    Property<bool> CanContestSnapshot{this, "CanContestSnapshot"};
    /// The contest picture of this visit, once taken, and the panel that sends it.
    Property<Handle<Texture2D>> SnapshotTex{this, "SnapshotTex"};
    Property<bool> ShowLoading{this, "ShowLoading"};
    Property<bool> ShowSubmitYesNoPanel{this, "ShowSubmitYesNoPanel"};
    Property<std::string> ContestSubmitMessage{this, "ContestSubmitMessage"};
    /// What a contest entry does for a quest; nothing says so yet, and the label stays empty.
    Property<std::string> ContestFullfillForQuestLabel{this, "ContestFullfillForQuestLabel"};
    /// Behind the figure while a picture is taken; empty for none.
    Property<std::string> SnapshotBgTexture{this, "SnapshotBgTexture"};
    /// Under which the multi-figure picture is kept by the gizmo.
    int RuntimeTransformCharacterId = -1;
    /// How far the figure is moved off its place; 0 where it stands.
    Property<int> PanLevel{this, "PanLevel"};
    /// Which panel the picture is for: the club chat, the download panel, or else a contest entry.
    Property<bool> ForShareClub{this, "ForShareClub"};
    Property<bool> IsSnapshotDownload{this, "IsSnapshotDownload", true};
    /// A picture for the download panel is also drawn over black, so that it can be saved without its background.
    Property<Handle<Texture2D>> SnapshotWithBlackBg{this, "SnapshotWithBlackBg"};
    Property<bool> EnableSecondSnapshotCamera{this, "EnableSecondSnapshotCamera"};
    /// The player's choice in the download panel, and whether it is offered: only for a download outside contests.
    Property<bool> DownloadAsTransparent{this, "DownloadAsTransparent"};
    Property<bool> TransparentBackgroundVisible{this, "TransparentBackgroundVisible"};
    /// The main menu's popup that asks the club for an opinion; empty until the screen is initialised.
    Ptr<AskForAdviceViewModel> AskForAdvice;
    /// The screen's own contest indicator, whose requirement shortcuts lead here; kept from visit to visit.
    Ptr<::ContestIndicatorViewModel> ContestIndicatorViewModel;
    /// The backdrops of the daily-special and on-sale lists.
    Property<std::string> DailySpecialBackgroundTextureName{this, "DailySpecialBackgroundTextureName"};
    Property<std::string> OnSaleBackgroundTextureName{this, "OnSaleBackgroundTextureName"};
    /// The day's items on the daily-special tab: those of today only, and those on sale. Made anew on every visit.
    ObservableList<Ptr<DailySpecialElementViewModel>> TodaySpecialDressupObjectList;
    ObservableList<Ptr<DailySpecialElementViewModel>> OnSaleDressupObjectList;
    /// Every cell the screen has handed out, those of the grid and of the daily lists, while they live: a refresh
    /// of all cells walks them.
    std::vector<WeakPtr<DressupElementViewModel>> DressupObjectList;
    /// Whether the day has any items, which the daily-special tab then shows.
    Property<bool> HasDailySpecials{this, "HasDailySpecials"};
    /// A mannequin stands as it stands, and is not photographed.
    Property<bool> CanTurn{this, "CanTurn", true};
    /// The download panel is offered: never for a mannequin.
    Property<bool> ShowDownloadPanel{this, "ShowDownloadPanel", true};
    /// The smallest sideways drag across the figure that the drag detector takes for a swipe.
    Property<int> MinSwipeValue{this, "MinSwipeValue", 50};
    /// The placed mannequin of a mannequin visit, else 0.
    Property<int> UserFurnitureId{this, "UserFurnitureId"};
    Property<DressupModeEnum> DressupMode{this, "DressupMode", DressupModeEnum::Staff};
    /// A mannequin stands on the stage: it has no motion to pause.
    Property<bool> DisplayMannequin{this, "DisplayMannequin"};
    Property<bool> CanChangeLook{this, "CanChangeLook"};
    Property<std::string> TitleBarText{this, "TitleBarText"};
    Property<DressupTabEnum> SelectedTab{this, "SelectedTab", DressupTabEnum::Fashion};
    Property<DressupTabTypeEnum> DressupTabType{this, "DressupTabType", DressupTabTypeEnum::None};
    ObservableList<Ptr<ElementViewModel>> CategoryList;
    ObservableList<Ptr<ElementViewModel>> BrandList;
    ObservableList<Ptr<OutfitSlotElementViewModel>> OutfitSlotList;
    /// Notifies whenever the item list has changed; the grid then asks `DressupObjects` for its entries.
    Property<int> ContentLength{this, "ContentLength"};
    /// The first entry of the row that a jump scrolls to, and the pulse that asks the grid to scroll there.
    Property<int> StartIndex{this, "StartIndex"};
    Property<int> SetContentIndex{this, "SetContentIndex"};
    /// At most this many cells are in the grid at once, whatever the list's length.
    static constexpr int ContainerMaxSize = 20;
    /// Cells to a row of the grid.
    static constexpr int DressupItemColumns = 4;
    Property<bool> ShowRemoveAll{this, "ShowRemoveAll"};
    /// Kept from visit to visit.
    Property<::AssetSortOrder> AssetSortOrder{this, "AssetSortOrder", ::AssetSortOrder::LevelDescending};
    Property<bool> FilterEnabled{this, "FilterEnabled"};
    Property<bool> IsShowSort{this, "IsShowSort"};
    Property<bool> ShowSortFilterList{this, "ShowSortFilterList", true};
    /// The filter button: on every list but the worn one, which shows whole whatever the filter.
    Property<bool> ShowFilter{this, "ShowFilter", true};
    /// The player's filter while the worn list shows an empty one in its place; leaving dress-up keeps it here.
    Ptr<FilterParm> LastFilterParm;
    Property<bool> ShowLoadOutfitButton{this, "ShowLoadOutfitButton"};
    /// The line under the tabs, over a strip of categories or brands, or over the outfit slots.
    Property<bool> ShowSeparateLine{this, "ShowSeparateLine"};
    /// A slot is chosen to save into.
    Property<bool> ShowSaveOutfitButton{this, "ShowSaveOutfitButton"};
    /// What is stored; a mannequin never shows the zoom button, whatever is stored.
    ComputedProperty<bool> ShowZoomButton{
        this, "ShowZoomButton", [this] { return _showZoomButton && DressupMode.Get() != DressupModeEnum::Mannequin; },
        [this](bool show) {
            _showZoomButton = show;
            ShowZoomButton.Notify();
        }};
    /// The share button may show: not while something she does not own is tried on.
    Property<bool> ShowShareButton{this, "ShowShareButton", true};
    Property<bool> CanUndo{this, "CanUndo"};
    /// Set, with its notice, when something put on finished a quest: the screen then closes itself, and ignores taps
    /// on items meanwhile. Cleared without a notice when a visit opens or is left.
    Property<bool> TriggerAutoClose{this, "TriggerAutoClose"};
    Property<int> ZoomLevel{this, "ZoomLevel"};
    Property<bool> IsAnimationPause{this, "IsAnimationPause"};
    /// The last trigger of the tutorial: a pick from the item panel, or the back button.
    Property<std::string> DressupTutorialKey{this, "DressupTutorialKey"};
    /// The picture of the boutique's dressing room behind the figure; empty for none.
    Property<std::string> DressupBg{this, "DressupBg"};
    /// The other backdrops: plain white (a developer's choice), the daily special's and the VIP shop's.
    Property<bool> ShowWhiteDressupBg{this, "ShowWhiteDressupBg"};
    Property<bool> ShowDailyDressupBg{this, "ShowDailyDressupBg"};
    Property<bool> ShowVipShopDressupBg{this, "ShowVipShopDressupBg"};
    /// The dressed figure as the rig draws it.
    Property<Handle<RenderTexture>> CharacterPicture{this, "CharacterPicture"};
    /// The dialog camera's lighting preset as it was when the screen was set up, which the developer's light-mode
    /// button tells; its command changes nothing of it.
    Property<int> LightMode{this, "LightMode"};
    Command ChangeLightModeCommand{this, [] {}};
    ComputedProperty<bool> ShowNoExtraAssetWornLabel{this, "ShowNoExtraAssetWornLabel", &DressupViewModel::HasNoItems};
    ComputedProperty<std::string> NoItemsOnScreenText{this, "NoItemsOnScreenText",
                                                      &DressupViewModel::GetNoItemsOnScreenText};

    /// The locked object on offer while it is tried on, and the popup that offers to unlock or design it.
    Property<Ptr<IDressupObject>> LockedItemDressupObject{this, "LockedItemDressupObject"};
    Property<std::string> LockedItemThumbnail{this, "LockedItemThumbnail"};
    Property<bool> ShowItemLockedPopup{this, "ShowItemLockedPopup"};
    /// The cell whose unlock buttons are showing for the locked object tried on; none when no cell offers one. The
    /// offer goes with the object to whichever cell the grid hands it to as the list scrolls.
    Ptr<DressupElementViewModel> SelectedGemUnlock() const { return _selectedGemUnlock.Lock(); }
    /// Whether the cell is `SelectedGemUnlock`, or takes its place as the cell that now shows the object tried on.
    bool IsSelectedGemUnlock(DressupElementViewModel& cell);
    /// The popup of a newly unlocked object is up.
    bool ShowingUnlockDressupItemPopup = false;
    /// The back button was used once in this run: the first launch's popups may follow an unlock from then on.
    bool itemNotselectedAlertShown = false;
    /// What the popup offers: the price is the one its button charges, discounts and all.
    Property<std::string> LockedItemName{this, "LockedItemName"};
    Property<std::string> LockedItemPrice{this, "LockedItemPrice"};
    Property<std::string> LockedItemPriceIcon{this, "LockedItemPriceIcon", "gem"};
    /// The countdown of an item that was entered in a contest lately, and where its panel stands.
    Property<Ptr<DressupElementViewModel>> CurrentCountdownDressupElementViewModel{
        this, "CurrentCountdownDressupElementViewModel"};
    Property<Vector3> DressupElementLocalPosition{this, "DressupElementLocalPosition"};
    Property<Vector3> ForRightArrowGlobalPosition{this, "ForRightArrowGlobalPosition"};
    Property<Vector3> ForLeftArrowGlobalPosition{this, "ForLeftArrowGlobalPosition"};
    Property<std::string> RemainingTimeText{this, "RemainingTimeText"};
    Property<bool> ShowCountdownPanel{this, "ShowCountdownPanel"};

    Command DoneCommand{this, &DressupViewModel::OnBackButtonClikced};
    /// Set by the screen: the back key presses its back button as a tap would, where a tap could reach it, and
    /// answers whether it did. While the first visit's tutorial holds the stage, none can, and the visit goes on.
    std::function<bool()> PressBackKey;
    Command OnTabSelectedCommand{this, &DressupViewModel::OnTabSelected};
    Command RemoveAllButtonCommand{this, &DressupViewModel::RemoveAll};
    /// Stored on every assignment: the view takes its own disappearance while this is false for a forced exit.
    bool IsCalledCloseCommand = false;
    Command PreviousWornCommand{this, &DressupViewModel::UndoWorn};
    Command ZoomCommand{this, &DressupViewModel::OnZoom};
    /// With an `AssetSortOrder`.
    Command SortAssetsCommand{this, &DressupViewModel::SortAssets};
    Command ExpandSortCommand{this, [this] { IsShowSort = !IsShowSort; }};
    Command FilterButtonCommand{this, &DressupViewModel::OpenFilterView};
    Command TurnLeftCommand{this, [this] { Turn(-45); }};
    Command TurnRightCommand{this, [this] { Turn(45); }};
    /// Takes a picture of the dressed figure for the download panel, which saves it to the player's album.
    Command DownloadPanelCommand{this, &DressupViewModel::OpenDownloadPanel};
    Command SaveImageCommand{this, &DressupViewModel::SaveImage};
    /// Sends the picture to the club with a message, through the ask-opinion popup.
    Command ShareSnapshotCommand{this, &DressupViewModel::ShareSnapshot};
    /// Takes a picture to share with the club; nothing without a club.
    Command ShareOutfitCommand{this, &DressupViewModel::DoShareOutfit};
    Command SaveOutfitSlotCommand{this, &DressupViewModel::SaveOutfitSlot};
    Command LoadOutfitSlotCommand{this, &DressupViewModel::LoadOutfitSlot};
    Command BuyVideoAdsItemWithGemCommand{this, &DressupViewModel::BuyVideoAdsItemWithGem};
    Command CloseCountdownPanelCommand{this, &DressupViewModel::CloseCountdownPanel};
    Command RefreshDressupTimerCommand{this, &DressupViewModel::RefreshDressupTimer};
    Command UnlockOrDesignCommand{this, &DressupViewModel::UnlockOrDesign};
    Command CloseItemLockedPopupCommand{this, [this] { ShowItemLockedPopup = false; }};
    Command MultiAvatarSnapShotCommand{this, &DressupViewModel::OnMultiAvatarSnapShotClicked};
    Command PauseAnimationCommand{this, &DressupViewModel::PauseAnimation};
    Command ContestSnapshotCommand{this, &DressupViewModel::ContestSnapshot};
    Command ShowSubmitPanelCommand{this, [this] {
                                       ContestSubmitMessage = "Ready to submit your final entry";
                                       ShowSubmitYesNoPanel = true;
                                   }};
    Command ContestCancelSubmitCommand{this, [this] { ShowSubmitYesNoPanel = false; }};
    Command CancelSubmitPanelCommand{this, &DressupViewModel::RemoveSnapshotTex};
    Command ContestSubmitCommand{this, &DressupViewModel::ContestSubmit};
    Command ContestCheatSubmitCommand{this, &DressupViewModel::ContestCheatSubmit};

    /// What refreshing a contest countdown costs, in gems; and how often a run tells that no video is ready before it
    /// offers the item for gems instead.
    static constexpr int RefreshUsedItemGems = 10;
    static constexpr int VideoNotReadyAlertsBeforeGems = 5;

    void Init();
    void OnEnter();
    void OnLeave();
    void ShowStaff(const Parameter& param);
    /// The brand tab of a staff opening, at the brand.
    void ShowStaffWithBrand(int brandId);
    void ShowMannequin(const Parameter& param);
    void ShowContestWithStaff(const Ptr<Korrin::Services::QoxaCharacter>& character, int contestId, bool selectDefault,
                              bool showContestTip);
    void OnSocialPanelOpenned();
    /// Whether the player's level reaches the one at which clubs open: below it she has no club to share a look with.
    bool CanJoinClub() const;
    /// The back button: leaves for the boutique, or a contest visit for the contest screen, saving first when the
    /// outfit has changed.
    void OnBackButtonClikced();
    /// Stores the outfit, never a try-on; tells whether a dress-up quest waits for its reward.
    bool SaveDressup();

    // IDressupViewModel
    bool IsWearing(const IDressupObject& dressupObject) override;
    bool IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId) override;
    bool HasStockedBefore(const IDressupObject& dressupObject) override;
    void OnSelected(const Ptr<IDressupObject>& dressupObject) override;
    bool IsPreviewing(const IDressupObject& dressupObject) override;
    void UpdateDressupCamera(int categoryId) override;

    /// Buys the object, or unlocks it early with gems; then it is worn. The callback is not called when the player is
    /// short of the currency, nor while a finished quest waits.
    void UnlockOrBuy(const Ptr<IDressupObject>& dressupObject, std::function<void(bool)> callback,
                     TransactionPlace place, int fixedGemPrice) override;
    /// Designs the product, which is then the player's to order and to wear. The callback always hears the outcome.
    void Design(const Ptr<DB::Product>& product, std::function<void(bool)> callback, TransactionPlace place,
                int fixedGemPrice) override;
    /// Whether the object was entered in a contest too lately to be entered again.
    bool isSubmittedItem(const IDressupObject& dressupObject) override;

    /// A daily item that a rewarded video gives: shows the video, or says why not, or offers it for gems.
    void ShowWatchVideoAdsItemPanel(const Ptr<DressupElementViewModel>& cell);
    /// The daily item waiting for its video, bought for the fixed gem price instead.
    void BuyVideoAdsItemWithGem();
    void OnDesignWithFixedGem(const Ptr<DressupElementViewModel>& cell, int gems);
    /// The reward of a watched video: the cell's object is the player's.
    void OnUnlockedDailyItem(const std::string& currency, float amount, const Ptr<DressupElementViewModel>& cell);
    /// A daily item bought on the daily-special tab: every daily cell says again what the player has and wears.
    void OnBuyDailyItem(const Ptr<IDressupObject>& object);
    /// Every daily cell tells its view again whether the player has and wears its item.
    void UpdateDailySpecialCells();
    void openCountdownTimerPanel(const Ptr<DressupElementViewModel>& cell, Vector3 localPosition,
                                 Vector3 rightArrowPosition, Vector3 leftArrowPosition);
    /// "2d5h", "3h20m" or "45m7s".
    static std::string CountdownText(TimeSpan remaining);

    /// The list that the grid shows, filtered and sorted.
    const ObjectList& DressupObjects() const { return _dressupObjects; }
    /// What the filter panel offers for the list.
    const FilterOptions& FilterChoices() const { return _filterOptions; }
    /// A cell for the grid, which gives it objects with `DressupElementViewModel::SetObject`.
    Ptr<DressupElementViewModel> CreateDressupElementViewModel();
    /// Shows entry `index` in a cell; an index outside the list is ignored.
    void OnInitItem(const Ptr<DressupElementViewModel>& cell, int index);
    const Ptr<DressupManager>& Manager() const { return _dressupManager; }
    bool IsEntered() const { return _isEntered; }

    /// The Contest tab: the reward items of finished contests that the player owns, those on the device first.
    void LoadContestItems();
    /// For developers: every contest's reward item.
    void LoadCheatAllContestItems();
    /// Frees the current picture and its copy over black.
    void RemoveSnapshotTex();
    /// The size of a picture of the figure: the shape of a contest picture, as tall as the screen.
    static std::pair<int, int> SnapshotSize();
    void DoShareOutfit();
    /// Uploads the picture and posts it to the club chat with `msg`.
    void ShareOutfit(const std::string& msg);
    /// The contest indicator's shortcut from a requirement to what meets it.
    void OnContestRequirementGoCallback(const ContestRequirementGoParameter& obj);

    /// The contest of a contest visit; none in other visits.
    const Ptr<DB::Contest>& Contest() const { return _contest; }
    /// While a contest fixes the zoom level, neither a category nor the player moves the camera.
    bool IsZoomFixed() const;
    void ZoomToFace();
    void ResetZoom();
    void Turn(float degrees);
    /// Upright swipes: from the face to the upper body, and at the upper body up and down the figure.
    void OnDragUp() { OnDragUpright(-1); }
    void OnDragDown() { OnDragUpright(1); }
    /// The figure back where it stands at its zoom level.
    void ResetPan();
    /// The figure acts out a swipe; no contest picture is taken until it is done.
    void PlaySwipeLeftAnimation() { PlaySwipeAnimation(false); }
    void PlaySwipeRightAnimation() { PlaySwipeAnimation(true); }
    /// A sideways swipe acted out, but never by a mannequin.
    void OnDragLeft()
    {
        if (DressupMode != DressupModeEnum::Mannequin)
            PlaySwipeLeftAnimation();
    }
    void OnDragRight()
    {
        if (DressupMode != DressupModeEnum::Mannequin)
            PlaySwipeRightAnimation();
    }
    bool IsPlayingSwipeAnimation() const { return _isPlayingSwipeAnimation; }
    /// A contest picture may be taken at the contest's own zoom, and elsewhere only of the whole figure.
    void UpdateCanSnapshot();
    /// The figure has come to its new framing.
    void OnZoomPanAnimationFinished() { UpdateCanSnapshot(); }
    /// A sideways drag of `delta` over a stage `width` wide; across the whole stage is half a turn.
    void PlaySwipeRotation(float delta, float width);
    /// A swipe let go after a drag of `distance`: she turns on by four times that drag, slowing over a second.
    void PlaySwipeLerpRotation(float distance, float width);
    /// The alert of an item that the dressed character may not wear.
    void ShowNotAbleToUseThisItem();
    void SelectCategory(int categoryId);
    /// Scrolls the grid so that the row of list entry `index` is in sight, near the end as far as the list allows.
    void jumpTo(int index);
    /// Scroll the strip of categories, or of brands, so that the button of that id is in sight.
    void jumpToCategory(int categoryId);
    void jumpToBrand(int brandId);
    /// Every cell of the grid is given its entry again from the top, one after another: the first after half a
    /// second, each next 15 ms later.
    void ReInitAllItems();
    static constexpr float ReInitDelay = 0.5f, ReInitStep = 0.015f;
    /// After a sort, every cell says again what it shows.
    void OnAssetsSorted();
    /// While the club chat is open the mannequin on the stage is hidden: the chat stands where it does.
    void OnOpenningChatWindow(bool opened);
    /// The lock and its text on each button of the category strip.
    void UpdateCategoryLock();
    void SelectOutfitSlot(const Ptr<OutfitSlotElementViewModel>& slot);

protected:
    bool DoClose() override;

private:
    /// The tab, the list and the place in it that a staff opening without a brand asks for.
    void ShowStaffTarget(const Parameter& param, int characterId);
    void OnTabSelected(int tab);
    void LoadSubcategoryElements(bool selectFirstCategory);
    /// What a look tab's "All" lists.
    ObjectList AllOfLookTab();
    /// What one look category's button lists: its looks, its products for a bag or purse, or every pose or expression.
    ObjectList LooksOfCategory(int categoryId);
    /// The worn, contest, VIP-shop and daily lists hold no one category: a staff member is framed whole.
    void FrameWholeList();
    void FrameForCategory(int categoryId);
    void OfferSharing();
    void OnCategorySelected(int categoryId);
    void OnYouCustomizationSelected(int categoryId);
    void OnBrandSelected(int brandId);
    void LoadWornItems();
    void LoadVipShopItems();
    void LoadOutfitFromOutfitSlot();
    /// The list of a tab, category or brand: it is filtered and sorted.
    /// `haveCategory` and `haveBrand` say whether the filter may offer categories and brands for it.
    void SetList(ObjectList list, bool haveCategory = true, bool haveBrand = true);
    /// A mannequin wears only what its categories allow.
    bool MayDress(const DB::Item& item) const;
    /// Shown as it is given.
    void SetListUnsorted(ObjectList list);
    void ApplyFilter();
    /// Shows the list in that order.
    void SortAssetList(const ObjectList& list, ::AssetSortOrder order);
    void SortAssets(int order);
    void OpenFilterView();
    void ShowObjects(ObjectList list);
    void RefreshCells();
    void RefreshMiscUI();
    void RemoveAll();
    /// Takes off everything that is not the character's own, and stores it.
    void UnequipAllItem();
    void UndoWorn();
    /// Puts on or takes off for good, and keeps what an undo must deal with: what the change took off (with the
    /// pose or expression worn before, for one of those), or else the object itself, to be taken off again.
    /// Tells whether it put the object on.
    bool OnAssetSelectedEquipUnequipItem(const Ptr<IDressupObject>& dressupObject);
    /// Undoes the last snapshot and drops it.
    void EquipAllPreviousItem();
    /// The pose or expression of the list that is worn now, of the kind of the object given; none for other kinds.
    Ptr<IDressupObject> WornOfSameKind(const IDressupObject& dressupObject);
    /// A pose or an expression shows on every cell of its kind: they are all asked again.
    void CheckAndUpdatePoseUIObject(const IDressupObject& dressupObject);
    /// The zoom button's cycle: the whole figure, the upper body, the face, a step back from the whole figure, and
    /// round again.
    void OnZoom();
    void CancelPreview(bool refreshMaterials);
    void Preview(const Ptr<IDressupObject>& dressupObject);
    /// The cell of the object in the grid's cells, or none.
    Ptr<DressupElementViewModel> getDressupElementViewModel(const IDressupObject& dressupObject) const;
    /// `SelectedGemUnlock`, when set, hides its unlock and video-unlock buttons and is cleared.
    void HideUnlockWithGemsButton();
    /// `SelectedGemUnlock`, when set, shows its unlock button and its name again and is cleared.
    void ShowUnlockWithGemsButton();
    /// `SelectedGemUnlock`, when set, hides its VIP unlock button.
    void HideVipUnlockButton();
    /// After a purchase: the offer is closed, and the object's cell drops its buttons and is redrawn a moment later.
    void RefreshAfterBuyOrUnlocked(const IDressupObject& dressupObject);
    /// Shows the cell's buttons as they now stand, and asks it again a hundredth of a second later.
    void RefreshCellSoon(const Ptr<DressupElementViewModel>& cell);
    void AfterChange(bool reloadWornList = false);
    /// Contest requirements that count what is worn here.
    void TellRequirements();
    /// `paidInGems` for a gem purchase or an early unlock.
    void OnUnlockOrBuyFinish(const Ptr<IDressupObject>& dressupObject, bool success, bool paidInGems);
    void OnDesignSuccess(const Ptr<DB::Product>& product);
    /// The unlocked popup has closed: the popups that waited, then the object is put on. After a spend of gems the
    /// reward ticket of spent gems is offered first.
    void AfterUnlockPopup(const Ptr<IDressupObject>& dressupObject, bool paidInGems);
    /// A hidden cell was tapped: the quest that unlocks its object, or that its pictures are still on their way.
    void TellWhyHidden(const IDressupObject& dressupObject);
    /// Readies the rig for a picture; false when this visit has no camera to take one with.
    bool PrepareSnapShot();
    void RestoreAfterSnapshot();
    void OpenDownloadPanel();
    /// Takes the picture of the download panel, a club share or a contest entry from the rig: over white, and over
    /// black too when `keepBlack` outside contests.
    void TakePicture(bool keepBlack);
    /// The picture of a backdrop's file, or none when it cannot be read.
    static std::shared_ptr<const Image> ReadBackdrop(const std::string& name);
    /// The picture on white with the figure moved onto the backdrop; on failure, the picture on white itself.
    static Handle<Texture2D> OnBackdrop(Handle<Texture2D> white, const Handle<Texture2D>& black, const Image& backdrop);
    void ShareSnapshot();
    /// The ask-opinion popup, which the main menu makes and shares with other screens; found at first need.
    const Ptr<AskForAdviceViewModel>& AdvicePopup();
    /// Readies the popup for a look: closed, with its texts, sending to this screen.
    void PrepareAdvicePopup();
    /// Destroys the pictures and clears them, but leaves the game's snapshot flag.
    void DropSnapshotTextures();
    void OnMultiAvatarSnapShotClicked();
    void PauseAnimation();
    void ContestSnapshot();
    void ContestSubmit();
    void ContestCheatSubmit();
    void OnContestSubmitted(const Ptr<DB::Contest>& contest, bool isFirstEntry, bool success, int code);
    void ShowJoinedAlert(const Ptr<DB::Contest>& contest, bool isFirstEntry, bool saved);
    void LogContestEntry(const Ptr<DB::Contest>& contest);
    void PlaySwipeAnimation(bool toTheRight);
    void OnDragUpright(int step);
    /// The rig at the zoom level that the contest fixes, if any.
    void FrameContestZoom();
    void OnSwipeComplete();
    /// Selects the first listed object that matches; with `tellQuestLock`, one that she does not own yet first says
    /// which quest unlocks it.
    void ScrollToAndSelect(const std::function<bool(const IDressupObject&)>& matches, bool tellQuestLock = false);
    /// Scrolls to the first listed object that matches, without selecting it; its index, or -1 when none does.
    std::pair<int, Ptr<IDressupObject>> JumpToFirst(const std::function<bool(const IDressupObject&)>& matches,
                                                    bool tellQuestLock);
    void CheckDisplayQuestLockedPopup(int questId);
    /// A category's list, on the tab that holds it.
    void ShowCategory(const DB::Category& category);
    /// The shortcuts of a requirement: to an item, a pose or expression, a mystery collection, a special deal. One that
    /// is hidden from the player says so instead.
    void GoToItem(int itemId);
    void GoToPoseOrExpression(bool isPose, int id);
    void GoToCollection(int setId);
    void GoToDeal(int dealId);
    void CloseCountdownPanel();
    void RefreshDressupTimer();
    void UnlockOrDesign();
    void ShowItemLocked(const Ptr<IDressupObject>& object);
    void SaveImage();
    void CountStaffSnapshot();
    void SaveOutfitSlot();
    void LoadOutfitSlot();
    void EquipOutfitSlotItems();
    void BuildOutfitSlots();
    Ptr<OutfitSlotElementViewModel> CreateOutfitSlotElement(const Ptr<DB::OutfitSlot>& outfitSlot);
    void DisableAllOutfitSlotSelected();
    void StopOpening();
    /// The backdrop of a staff or contest opening: white when the developer asks for it, else the boutique's
    /// dressing room for staff and none for a contest, which has its own.
    void SetOpeningBackdrop();
    /// The backdrop of a tab outside a contest.
    void SetTabBackdrop(DressupTabEnum tab);
    void BuildDailySpecialLists();
    void ClearContest();
    /// The contest indicator shows, and opens the contest's requirements; only while the visit lasts.
    void ShowContestRequirements();
    /// The back button's way out; a contest visit leads back to the contest screen only with `backToContest`.
    void Leave(bool backToContest);
    /// An opening without a leave in between must not leave the earlier figure standing behind the new one, nor the
    /// earlier mannequin or contest in play.
    void CloseEarlierVisit();
    /// The figure of a staff or contest visit, and its manager.
    void CreateCharacterManager(const Ptr<Korrin::Services::QoxaCharacter>& character, int characterId, bool resetPose);
    bool FindRig();
    std::string GetNoItemsOnScreenText() const;
    bool HasNoItems() const { return _dressupObjects.empty(); }
    /// In mannequin dress-up, whether the mannequin's settings let it wear the category.
    bool IsInWhiteList(int categoryId) const;
    /// The category buttons of the fashion tab, and of the look, beauty and accessory tabs, "All" first.
    std::vector<Ptr<ElementViewModel>> FashionCategoryStrip();
    std::vector<Ptr<ElementViewModel>> LookCategoryStrip(DressupTabEnum tab);
    /// Shows the mannequin on the stage; `PutBackMannequin` puts it back where it stands, and forgets it.
    void LiftMannequin(const Handle<FurnitureView>& view);
    void PutBackMannequin();
    /// A stand whose "<name>_L01.Body" is turned about the upright has its figure turned back by as much, so that
    /// the figure faces the stage; the figure's own turn comes back with it.
    void CounterRotateMannequinBody(const std::string& furnitureName, const Handle<FurnitureView>& view);

    Ptr<DressupManager> _dressupManager;
    ObjectList _dressupObjects;
    /// The list before the filter, and what the filter panel offers for it.
    ObjectList _defaultDressupObjects;
    bool _showZoomButton = false;
    FilterOptions _filterOptions;
    bool _isFilteredList = false;
    /// Try-on of a locked object; empty when nothing is tried on.
    Ptr<IDressupObject> _currentPreviewItem;
    WeakPtr<DressupElementViewModel> _selectedGemUnlock;
    Ptr<OutfitSlotElementViewModel> _selectedOutfitSlot;
    ObjectList _currentOutfitSlotItemList;
    DressupTabEnum _lastSelectedCat = DressupTabEnum::None;
    /// What the Fashion tab's "All" lists, made on its first use.
    std::optional<ObjectList> _fashionCatAllList;
    int _selectedCategoryId = -1;
    /// The order in use before the VIP shop's tab opened.
    ::AssetSortOrder _lastAssetSortOrder = ::AssetSortOrder::LevelDescending;
    /// The level that each category asks before it opens, taken on the first lock update.
    std::optional<OrderedMap<int, int>> _productCategoryLevelReqDict;
    bool _isEntered = false;
    bool _didChange = false;
    Ptr<DB::Contest> _contest;
    /// The categories that the mannequin of this visit may wear, in the order of its settings.
    std::vector<int> _whiteList;
    /// The mannequin of this visit, and its scale before it was lifted here.
    Handle<FurnitureView> _displayedFurnitureView;
    struct Place {
        Handle<Transform> Parent;
        Vector3 Position, Angles, Scale;
    };
    std::optional<Place> _mannequinPlace;
    /// The figure that the stand's turn was taken back from, and its turn before.
    std::optional<std::pair<Handle<Transform>, Vector3>> _counterRotatedBody;
    bool _isPlayingSwipeAnimation = false;
    /// The status bar's popups and its chat, heard while a visit lasts.
    Subscription _openPopup, _chatWindow;
    /// When the last refill started, in seconds of the clock; a cell handed out before its turn is filled then.
    double _reInitStart = -1;
    /// The last entry each cell was handed, so that a late fill of an earlier one does not overwrite it.
    std::unordered_map<const DressupElementViewModel*, int> _fillTickets;
    int _lastFillTicket = 0;
    /// The pending end of a swipe action, run by the rig.
    std::optional<RoutineId> _swipeSeq;
    /// An opening stopped half way; the back button must still lead out.
    bool _openingStopped = false;
};
