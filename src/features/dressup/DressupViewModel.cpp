#include "features/dressup/DressupViewModel.h"

#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockItem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "features/settings/ElementViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/DailySpecialElementViewModel.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "player/FilterParm.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/CharacterService.h"
#include "simulation/QoxaCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

#include <algorithm>

DressupViewModel::DressupViewModel()
{
    AddDisposable(UserDataService()->DressupFilterParm.Watch(Weak(this, &DressupViewModel::ApplyFilter)));
    ContestIndicatorViewModel = New<::ContestIndicatorViewModel>(::ContestIndicatorViewModel::Position::Dressup);
    ContestIndicatorViewModel->Init();
    ContestIndicatorViewModel->Callback = Weak(this, [this](const Ptr<ContestRequirementGoParameter>& obj) {
        if (obj)
            OnContestRequirementGoCallback(*obj);
    });
}

DressupViewModel::~DressupViewModel() = default;

void DressupViewModel::Init()
{
    SelectedTab = DressupTabEnum::Fashion;
    ShowSortFilterList = true;
    // Taken once: the label tells the preset the screen was set up with.
    const auto game = GameController::Instance();
    LightMode = game ? game->DialogLightMode : 0;
    MinSwipeValue = 50;
    // Also while the screen is closed: a video may end after it.
    AdsManager::UnlockDailyItemEvent.Add(this, &DressupViewModel::OnUnlockedDailyItem);
}

void DressupViewModel::OnEnter()
{
    IsCalledCloseCommand = false;
    _openingStopped = false;
    ShowShareButton = true;
    // A club panel or the profile opened from the status bar leads out of the screen as the back button does.
    // The status bar's own layout for dress-up, until the screen is left.
    if (const auto game = GameController::Instance(); game && game->StatusBar()) {
        _openPopup = game->StatusBar()->OnOpenPopup.Subscribe(this, [this] { DoneCommand.Execute(); });
        game->StatusBar()->SetStatus(IStatusBar::StatusBarType::Half);
    }
    PrepareAdvicePopup();
    DownloadAsTransparent = false;
    BuildDailySpecialLists();
    // The remote configuration may name fewer backdrops than it should: then the built-in one is shown.
    const auto game = GameController::Instance();
    DailySpecialBackgroundTextureName = game && game->DailyItemUIEnable && game->DailyItemImageFilesList.size() >= 2
                                            ? "daily_item_ui/" + game->DailyItemImageFilesList[1]
                                            : std::string("Images/2x/DailySpecial/daily_special_dressup_bg.png");
    OnSaleBackgroundTextureName = "Images/2x/DailySpecial/on_sale_dressup_bg.png";
    ShowSortFilterList = true;
}

void DressupViewModel::BuildDailySpecialLists()
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    std::vector<Ptr<DailySpecialElementViewModel>> today, onSale;
    if (data && game && !game->IsDailySpecialLocked())
        for (const auto& [id, object] : data->DailySpecialItems()) {
            const bool todayOnly = data->IsDailyItemForToday(*object);
            if (!todayOnly && !data->IsDailyOnSaleItem(*object))
                continue;
            auto cell = New<DailySpecialElementViewModel>(
                Self(this), this, object, todayOnly,
                Weak(this, [this](const Ptr<IDressupObject>& bought) { OnBuyDailyItem(bought); }),
                Weak(this,
                     [this](const Ptr<DailySpecialElementViewModel>& asking) { ShowWatchVideoAdsItemPanel(asking); }));
            // So that a watched video finds the cell that asked for it.
            DressupObjectList.push_back(cell);
            (todayOnly ? today : onSale).push_back(std::move(cell));
        }
    HasDailySpecials = !today.empty() || !onSale.empty();
    TodaySpecialDressupObjectList.Reset(std::move(today));
    OnSaleDressupObjectList.Reset(std::move(onSale));
}

void DressupViewModel::OnBuyDailyItem(const Ptr<IDressupObject>&)
{
    UpdateDailySpecialCells();
}

void DressupViewModel::UpdateDailySpecialCells()
{
    for (const auto* list : {&OnSaleDressupObjectList, &TodaySpecialDressupObjectList})
        for (const auto& cell : *list)
            cell->UpdateStatus();
}

bool DressupViewModel::FindRig()
{
    const auto game = GameController::Instance();
    if (!Rig)
        Rig = game && game->OrthographicCameraSetup ? game->OrthographicCameraSetup
                                                    : Scene::FindFirst<OrthographicCameraSetup>();
    if (!Packages)
        Packages = game && game->AssetVornService ? game->AssetVornService
                                                  : Scene::FindFirst<Korrin::Services::AssetVornService>();
    return Rig && Packages;
}

void DressupViewModel::StopOpening()
{
    _openingStopped = true;
    _isEntered = false;
    RefreshMiscUI();
}

void DressupViewModel::CreateCharacterManager(const Ptr<Korrin::Services::QoxaCharacter>& character, int characterId,
                                              bool resetPose)
{
    if (const auto game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->HideCharacters();
    const auto data = UserDataService();
    {
        const VantorAutoProfiler sample(" new CharacterDressupManager", true);
        const auto camera = New<DressupCameraImpl>(Rig, Packages, data, characterId);
        _dressupManager = New<CharacterDressupManager>(data, character, camera, Self(this), resetPose);
    }
    {
        const VantorAutoProfiler sample("ReloadEquippedItems", true);
        _dressupManager->ReloadEquippedItems(true);
    }
    CharacterPicture = Rig->Picture();
}

void DressupViewModel::CloseEarlierVisit()
{
    TriggerAutoClose.SetSilently(false);
    _chatWindow.Reset();
    if (_dressupManager) {
        CancelPreview(false);
        _dressupManager->OnClose();
        _dressupManager = nullptr;
    }
    PutBackMannequin();
    ClearContest();
}

void DressupViewModel::ShowStaff(const Parameter& param)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("FirstDressUp");
    const auto data = UserDataService();
    CloseEarlierVisit();
    // The mode comes first: the lists that follow are cut down to a mannequin's settings in mannequin mode alone.
    DressupMode = DressupModeEnum::Staff;
    DisplayMannequin = false;
    CanTurn = true;
    {
        // Offered at every level: the first hour's quest for Mina asks for a picture at level 3.
        const VantorAutoProfiler sample("ShowDownloadPanel", true);
        ShowDownloadPanel = true;
    }
    {
        const VantorAutoProfiler sample("AssetSortOrder", true);
        if (AssetSortOrder == ::AssetSortOrder::VipLevelAscending ||
            AssetSortOrder == ::AssetSortOrder::VipLevelDescending)
            AssetSortOrder = ::AssetSortOrder::LevelAscending;
    }
    int characterId = param.CharacterId;
    if (characterId == 0 && param.Character && param.Character->Definition())
        characterId = param.Character->Definition()->CharacterId;
    if (characterId == 0)
        characterId = CharacterDressupManager::AvatarCharacterId;
    const auto definition = data->GetCharacter(characterId);
    if (!definition || !FindRig()) {
        Log::Error("Cannot dress character {}", characterId);
        return StopOpening();
    }
    CanChangeLook = characterId == CharacterDressupManager::AvatarCharacterId;
    TitleBarText = param.Character && !param.Character->DisplayName.empty()
                       ? param.Character->DisplayName
                       : (definition->DisplayName.empty() ? definition->Name : definition->DisplayName);
    ShowZoomButton = true;

    // What the request asks for is listed whatever the filter was left at.
    if (param.ProductId > 0 || param.YouCustomizationId > 0) {
        const VantorAutoProfiler sample("reset Filter", true);
        data->DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    }
    CreateCharacterManager(param.Character, characterId, param.BrandId != 0);
    ZoomLevel = 0;
    {
        const VantorAutoProfiler sample("CheatShowWhiteDressupBg", true);
        SetOpeningBackdrop();
    }

    BuildOutfitSlots();
    _lastSelectedCat = DressupTabEnum::None;
    SelectedTab = DressupTabEnum::None;
    if (param.BrandId >= 1) {
        const VantorAutoProfiler sample("ShowStaffWithBrand", true);
        ShowStaffWithBrand(param.BrandId);
    } else {
        ShowStaffTarget(param, characterId);
    }
    UpdateCategoryLock();
    RefreshMiscUI();
    PanLevel = 0;
    _didChange = false;
    _isEntered = true;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("DressupStaff");
}

void DressupViewModel::ShowStaffTarget(const Parameter& param, int characterId)
{
    using Target = Parameter::DressupObjectType;
    const auto data = UserDataService();
    if (param.TargetObjectType == Target::DailySpecial && HasDailySpecials) {
        OnTabSelected(static_cast<int>(DressupTabEnum::DailySpecial));
        data->SetIsWaitingToShowDailyDressupPanelForToday(false);
        return;
    }
    // Every request that names no product opens on the looks, as a look or a pose asked for does.
    const bool asksLook = param.TargetObjectType != Target::Product;
    // A product or a look opens on the list of its item's category, in sight; the request's category stands in for
    // one that the game does not hold.
    const auto product = param.TargetObjectType == Target::Product ? data->GetProduct(param.ProductId) : nullptr;
    const auto look = param.TargetObjectType == Target::YouCustomization
                          ? data->GetYouCustomization(param.YouCustomizationId)
                          : nullptr;
    const auto item = product ? data->GetItem(product->ItemId) : look ? data->GetItem(look->ItemId) : nullptr;
    // Bags, purses and the other accessories (meta category 6) are on the look tab, as the bags' category is.
    constexpr int AccessoryMetaCategory = 6;
    if (const auto category = item ? data->GetCategory(item->CategoryId) : nullptr) {
        if (product && category->MetaCategoryId == AccessoryMetaCategory) {
            OnTabSelected(static_cast<int>(DressupTabEnum::Look));
            SelectCategory(category->CategoryId);
        } else {
            ShowCategory(*category);
        }
        // The strip is wider than the wardrobe: its chosen button is scrolled into sight, a look's as a product's, so
        // that the list shown is told by its lit button.
        jumpToCategory(category->CategoryId);
    } else {
        const bool onLook = asksLook || param.CategoryId == DB::Category::BagsId;
        OnTabSelected(static_cast<int>(onLook ? DressupTabEnum::Look : DressupTabEnum::Fashion));
        if (param.CategoryId > 0) {
            SelectCategory(param.CategoryId);
            // The category that stands in for the object's is scrolled into sight, as the object's own would be.
            jumpToCategory(param.CategoryId);
        }
    }
    if (param.TargetObjectType == Target::Product) {
        if (!product)
            return;
        const int index =
            JumpToFirst([&](const IDressupObject& object) { return object.GetProductId() == product->ProductId; }, true)
                .first;
        Log::Info("Selected index: {}", index);
    } else if (look) {
        JumpToFirst([&](const IDressupObject& object) { return object.GetItemId() == look->ItemId; }, true);
    } else {
        const auto worn = ICharacterEquipMethod::For(data, characterId);
        std::size_t wearing = 0;
        {
            const VantorAutoProfiler sample("GetUserCharacterWornItemList", true);
            wearing = worn->GetCharacterWornItemList().size();
        }
        Log::Info("Show staff:Before reinit all reload Wearing: {}", wearing);
        ReInitAllItems();
        Log::Info("Show staff:Before reinit all reload Wearing: {}", worn->GetCharacterWornItemList().size());
    }
}

void DressupViewModel::ShowStaffWithBrand(int brandId)
{
    SelectedTab = DressupTabEnum::Brand;
    LoadSubcategoryElements(false);
    OnBrandSelected(brandId);
    jumpToBrand(brandId);
}

namespace {

std::string BoutiqueBackdrop(::UserDataService& data)
{
    const auto game = GameController::Instance();
    const auto boutique = data.GetBoutique(game && game->CurrentBoutiqueId > 0 ? game->CurrentBoutiqueId : 1);
    return boutique ? boutique->DressupScreen() : "";
}

bool IsWhiteBackdropChosen()
{
    const auto game = GameController::Instance();
    return game && game->MainMenu() && game->MainMenu()->CheatShowWhiteDressupBg;
}

}

void DressupViewModel::SetOpeningBackdrop()
{
    const bool white = IsWhiteBackdropChosen();
    ShowWhiteDressupBg = white;
    ShowDailyDressupBg = false;
    ShowVipShopDressupBg = false;
    if (!white)
        DressupBg = DressupMode == DressupModeEnum::Contest ? "" : BoutiqueBackdrop(*UserDataService());
}

void DressupViewModel::SetTabBackdrop(DressupTabEnum tab)
{
    if (tab == DressupTabEnum::Worn)
        return;
    const bool white = IsWhiteBackdropChosen();
    ShowWhiteDressupBg = white;
    ShowDailyDressupBg = !white && tab == DressupTabEnum::DailySpecial;
    ShowVipShopDressupBg = !white && tab == DressupTabEnum::VipShop;
    if (!white)
        DressupBg = ShowDailyDressupBg || ShowVipShopDressupBg ? "" : BoutiqueBackdrop(*UserDataService());
}

void DressupViewModel::OnSocialPanelOpenned()
{
    if (_dressupManager)
        _dressupManager->ResetPose();
}

bool DressupViewModel::CanJoinClub() const
{
    // Without a level in the game data, nobody reaches it.
    const auto level =
        TryParseInt(UserDataService()->GetGeneralConfigValue(DB::GeneralConfigType::SocialJoinClubLevel));
    return level && UserDataService()->UserData()->UserLevel >= *level;
}

void DressupViewModel::OnLeave()
{
    DressupBg = "";
    IsCalledCloseCommand = true;
    for (const auto& weak : DressupObjectList)
        if (const auto cell = weak.Lock(); cell && cell->DressupObject.Get()) {
            cell->DressupObject.Get()->IsShowingInfo = false;
            cell->DressupObject.Get()->DiscountVideo = 0;
        }
    if (DressupMode == DressupModeEnum::Contest && _contest) {
        ShowSubmitYesNoPanel = false;
        ContestBgTexture = "";
    }
    RemoveSnapshotTex();
    _openPopup.Reset();
    _chatWindow.Reset();
    if (const auto game = GameController::Instance(); game && game->StatusBar())
        game->StatusBar()->SetStatus(IStatusBar::StatusBarType::Normal);
    const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager);
    if (character && character->IsYou()) {
        // The profile follows what the player's own character wears; a failure must not keep her here.
        try {
            UpdateUserWearingProfile();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    SaveDressup();
    HideUnlockWithGemsButton();
    DoClose();
    _isEntered = false;
    _openingStopped = false;
    _lastSelectedCat = DressupTabEnum::None;
}

bool DressupViewModel::DoClose()
{
    LockedItemDressupObject = nullptr;
    if (const auto game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    _currentPreviewItem = nullptr;
    UserDataService()->CurrentPreviewItem = nullptr;
    if (_dressupManager) {
        if (_contest && _contest->OptionalRotateAngle != 0)
            _dressupManager->ResetCharacterRotation();
        _dressupManager->OnClose();
        _dressupManager = nullptr;
    }
    CharacterPicture = {};
    PutBackMannequin();
    DisplayMannequin = false;
    // Read again on the next visit: a level or an owned item may have opened a category since.
    _productCategoryLevelReqDict.reset();
    if (_didChange) {
        const int level = UserDataService()->UserData()->UserLevel;
        const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
        if (DressupMode == DressupModeEnum::Staff) {
            analytics->LogGameActionEvent("Dressup_Staff", level);
            analytics->LogRetentionModel("Dressuped_Avatar");
        } else if (DressupMode == DressupModeEnum::Mannequin) {
            analytics->LogGameActionEvent("Dressup_Mannequin", level);
        }
    }
    // The outfit contest is no longer being dressed for.
    if (DressupMode == DressupModeEnum::Contest)
        if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
            game->ContestRequirementService->OnLeaveFashionContest();
    return BaseViewModel::DoClose();
}

bool DressupViewModel::SaveDressup()
{
    if (!_dressupManager)
        return false;
    if (_currentPreviewItem)
        CancelPreview(true);
    return _dressupManager->SaveDressup();
}

void DressupViewModel::OnBackButtonClikced()
{
    Leave(true);
}

void DressupViewModel::Leave(bool backToContest)
{
    DressupTutorialKey = "DressupBackBtnClicked";
    if (_dressupManager) {
        _dressupManager->PreviousWornList.clear();
        _dressupManager->RemovePrevious.clear();
        CanUndo = false;
    }
    const auto states = Korrin::Services::StateService::Instance();
    if (_isEntered) {
        // A finished dress-up quest leads to the popups that wait for it, if any do and the unlocked popup is not up.
        const bool questWaits = _didChange && SaveDressup();
        const auto game = GameController::Instance();
        const bool popupsWait = questWaits && !ShowingUnlockDressupItemPopup && game && game->QueuePopupService &&
                                game->QueuePopupService->QueueCount() >= 1;
        if (popupsWait)
            states->GoToPopupState();
        else if (!questWaits && backToContest && DressupMode == DressupModeEnum::Contest && _contest)
            states->GoToContestState(_contest->ContestId, false);
        else
            states->GoToNormalState();
        TriggerAutoClose.SetSilently(false);
    } else if (_openingStopped) {
        // A stopped opening left nothing to save, but the player must not be kept on an empty screen.
        _openingStopped = false;
        states->GoToNormalState();
    }
    itemNotselectedAlertShown = true;
}

void DressupViewModel::ShowNotAbleToUseThisItem()
{
    ShowAlert(AlertFactory::NotAbleToUseThisItem(""));
}

std::string DressupViewModel::GetNoItemsOnScreenText() const
{
    switch (SelectedTab.Get()) {
    case DressupTabEnum::Worn: return "No extra items worn";
    case DressupTabEnum::OutfitSlot: return "No items saved";
    default: return "No items available";
    }
}

void DressupViewModel::RefreshMiscUI()
{
    ShowNoExtraAssetWornLabel.Notify();
    NoItemsOnScreenText.Notify();
}

// Equip, try-on and undo

bool DressupViewModel::IsWearing(const IDressupObject& dressupObject)
{
    return _dressupManager && _dressupManager->IsWearing(dressupObject);
}

bool DressupViewModel::IsWearing(const Ptr<DB::Item>& item, UnlockTypeEnum unlockType, int unlockId)
{
    return _dressupManager && _dressupManager->IsWearing(item, unlockType, unlockId);
}

bool DressupViewModel::HasStockedBefore(const IDressupObject& dressupObject)
{
    const auto data = UserDataService();
    if (data->UserData()->IsCheating || data->HasUserUnlockItem(dressupObject) || !dressupObject.IsProduct())
        return true;
    return data->HasStockedBefore(dressupObject.GetProductId());
}

bool DressupViewModel::IsPreviewing(const IDressupObject& dressupObject)
{
    if (!_currentPreviewItem)
        return false;
    const IDressupObject& preview = *_currentPreviewItem;
    if (&preview == &dressupObject)
        return true;
    const auto kind = dressupObject.GetUnlockType();
    if (IsPoseOrExpression(dressupObject) && kind == preview.GetUnlockType())
        return dressupObject.GetUnlockId() == preview.GetUnlockId();
    // Two products are told apart by their own ids, also where they share an item.
    if (dressupObject.GetProductId() > 0 && preview.GetProductId() > 0)
        return dressupObject.GetProductId() == preview.GetProductId();
    return dressupObject.GetItemId() != 0 && dressupObject.GetItemId() == preview.GetItemId();
}

void DressupViewModel::UpdateDressupCamera(int categoryId)
{
    // A contest that fixes the zoom keeps it: the picture is taken from there, and no button could undo a move.
    if (IsZoomFixed())
        return;
    if (_dressupManager)
        _dressupManager->UpdateDressupCamera(categoryId);
    ZoomLevel = Rig ? Rig->Zoom() : 0;
    // Back at the whole figure the pan starts again from the top; the face keeps the level she had panned to.
    if (ZoomLevel == DressupRig::WholeZoom)
        PanLevel = 0;
}

void DressupViewModel::OnSelected(const Ptr<IDressupObject>& selected)
{
    // A copy: the cell that hands its own object in may be given another, or none, by the refill a change starts.
    const Ptr<IDressupObject> dressupObject = selected;
    if (!_dressupManager || !dressupObject || TriggerAutoClose)
        return;
    // A cell that hides its object has nothing to try on: it tells why instead.
    const bool hidden = std::ranges::any_of(DressupObjectList, [&](const WeakPtr<DressupElementViewModel>& weak) {
        const auto cell = weak.Lock();
        return cell && cell->ShowHidden && cell->DressupObject.Get() == dressupObject;
    });
    if (hidden)
        return TellWhyHidden(*dressupObject);
    const auto data = UserDataService();
    // What a quest gives is had from the quest alone: until then it is not even tried on.
    if (dressupObject->GetUnlockQuestId() != 0 && data->IsLocked(*dressupObject) &&
        !dressupObject.Is<CurrentlyWornItem>())
        return;
    const bool wearable = DressupElementViewModel::IsWearable(dressupObject);
    const bool wasPreviewing = IsPreviewing(*dressupObject);
    if (wasPreviewing) {
        CancelPreview(true);
        // A second tap on what she cannot wear yet closes its offer; the cell stays the selected one.
        if (!wearable)
            _selectedGemUnlock = getDressupElementViewModel(*dressupObject);
        return RefreshCells();
    }
    // What she cannot wear yet, a product to design among it, is tried on with its card's offer; so is what she may
    // wear once bought.
    if (!wearable || (dressupObject->RequiresPurchaseInDressup() && !data->HasUserUnlockItem(*dressupObject))) {
        // The offer of the object tried on before closes: one cell offers an unlock at a time.
        HideVipUnlockButton();
        HideUnlockWithGemsButton();
        Preview(dressupObject);
        // A look with something she cannot wear yet is not shared; one she may buy at once may be.
        if (!wearable)
            ShowShareButton = false;
        if (!wearable || IsPoseOrExpression(*dressupObject))
            _selectedGemUnlock = getDressupElementViewModel(*dressupObject);
        return RefreshCells();
    }
    CancelPreview(true);
    OfferSharing();
    OnAssetSelectedEquipUnequipItem(dressupObject);
    AfterChange();
    CheckAndUpdatePoseUIObject(*dressupObject);
}

void DressupViewModel::TellWhyHidden(const IDressupObject& dressupObject)
{
    if (dressupObject.GetUnlockQuestId() > 0)
        return CheckDisplayQuestLockedPopup(dressupObject.GetUnlockQuestId());
    const auto game = GameController::Instance();
    if (game && game->IsLevelReachedButBundleNotReady(dressupObject.GetUnlockLevel(), true))
        game->ShowBundleDownloadingAlert();
}

Ptr<IDressupObject> DressupViewModel::WornOfSameKind(const IDressupObject& dressupObject)
{
    const auto kind = dressupObject.GetUnlockType();
    if (!IsPoseOrExpression(dressupObject))
        return nullptr;
    Ptr<IDressupObject> worn;
    for (const auto& object : _dressupObjects)
        if (object->GetUnlockType() == kind && _dressupManager->IsWearing(*object))
            worn = object;
    return worn;
}

bool DressupViewModel::OnAssetSelectedEquipUnequipItem(const Ptr<IDressupObject>& dressupObject)
{
    if (!_dressupManager)
        return false;
    // The tutorial's first step ends with something put on or taken off; a try-on does not end it.
    DressupTutorialKey = "DressupAssetPanelClicked";
    _dressupManager->ResetPose();
    const auto wornBefore = WornOfSameKind(*dressupObject);
    const auto before = _dressupManager->GetCurrentWornList(false);
    const bool putOn = !_dressupManager->IsWearing(*dressupObject);
    if (!putOn) {
        _dressupManager->Unequip(dressupObject, true);
    } else {
        _dressupManager->Equip(dressupObject, true);
        // Only what is put on tells the quests: what was put on finished one, so the screen closes itself, and the
        // quest's closing shows.
        if (_dressupManager->UpdateQuestStatus())
            TriggerAutoClose = true;
        // What was put on last sorts first among the recently dressed.
        if (const auto record = UserDataService()->getUserUnlockItemByUnlockId(*dressupObject))
            record->UpdateDressupLastUpdateGameTime();
    }

    // Only what the change took off is kept, so that undoing one change leaves the others alone.
    std::vector<int> ids =
        Mapped(_dressupManager->GetCurrentWornList(false), [](const auto& object) { return object->GetItemId(); });
    ObjectList takenOff;
    for (const auto& object : before)
        if (!Contains(ids, object->GetItemId())) {
            ids.push_back(object->GetItemId());
            takenOff.push_back(object);
        }
    if (wornBefore)
        takenOff.push_back(wornBefore);
    const bool removeFirst = takenOff.empty();
    if (removeFirst)
        takenOff.push_back(dressupObject);
    _dressupManager->PushUndo(std::move(takenOff), removeFirst);
    return putOn;
}

void DressupViewModel::CheckAndUpdatePoseUIObject(const IDressupObject& dressupObject)
{
    if (IsPoseOrExpression(dressupObject))
        RefreshCells();
}

void DressupViewModel::Preview(const Ptr<IDressupObject>& dressupObject)
{
    // The materials are made again only when the new try-on takes another cosmetic part of the face.
    const int before = _currentPreviewItem ? _dressupManager->GetCosmeticsPart(*_currentPreviewItem) : 0;
    CancelPreview(before != _dressupManager->GetCosmeticsPart(*dressupObject));
    _currentPreviewItem = dressupObject;
    LockedItemDressupObject = dressupObject;
    UserDataService()->CurrentPreviewItem = UserDataService()->GetItem(dressupObject->GetItemId());
    _dressupManager->Equip(dressupObject, false);
    // A list of every category of the tab, or of every brand, is framed for none: a try-on there is framed as its own
    // category is.
    const bool everyCategory = DressupTabType == DressupTabTypeEnum::Category
                                   ? _selectedCategoryId == AllId
                                   : DressupTabType == DressupTabTypeEnum::Brand &&
                                         std::ranges::any_of(BrandList.Items(), [](const Ptr<ElementViewModel>& brand) {
                                             return brand->Index == AllId && brand->IsSelected.Get();
                                         });
    if (everyCategory) {
        const auto kind = dressupObject->GetUnlockType();
        const auto item = UserDataService()->GetItem(dressupObject->GetItemId());
        const int category = kind == UnlockTypeEnum::Pose         ? DB::Category::PoseId
                             : kind == UnlockTypeEnum::Expression ? DB::Category::Expression
                             : item                               ? item->CategoryId
                                                                  : AllId;
        UpdateDressupCamera(category);
    }
    ++Korrin::Services::UserStatLogger().TotalDressupPreview;
}

Ptr<DressupElementViewModel> DressupViewModel::getDressupElementViewModel(const IDressupObject& dressupObject) const
{
    for (const auto& weak : DressupObjectList) {
        const auto cell = weak.Lock();
        const auto object = cell ? cell->DressupObject.Get() : nullptr;
        if (object && (object.get() == &dressupObject ||
                       (object->GetUnlockType() == dressupObject.GetUnlockType() &&
                        object->GetUnlockId() == dressupObject.GetUnlockId() && object->GetUnlockId() > 0)))
            return cell;
    }
    return nullptr;
}

bool DressupViewModel::IsSelectedGemUnlock(DressupElementViewModel& cell)
{
    const auto selected = _selectedGemUnlock.Lock();
    if (!selected)
        return false;
    if (selected.get() == &cell)
        return true;
    // The offer is that of the object tried on, in every cell that shows it (the daily specials have cells of their
    // own); when the grid has handed it to another cell as the list scrolled, that cell becomes the selected one.
    const auto mine = cell.DressupObject.Get();
    if (!mine || !IsPreviewing(*mine))
        return false;
    if (const auto shown = selected->DressupObject.Get(); !shown || !IsPreviewing(*shown))
        _selectedGemUnlock = Self(&cell);
    return true;
}

void DressupViewModel::HideUnlockWithGemsButton()
{
    const auto cell = std::exchange(_selectedGemUnlock, {}).Lock();
    if (!cell)
        return;
    cell->ShowUnlockButton = false;
    cell->ShowVideoUnlockButton = false;
    cell->ShowDiscountVideoButton = false;
    cell->RefreshNow = true;
}

void DressupViewModel::ShowUnlockWithGemsButton()
{
    const auto cell = std::exchange(_selectedGemUnlock, {}).Lock();
    if (!cell)
        return;
    cell->ShowUnlockButton = true;
    cell->ShowName = true;
    cell->RefreshNow = true;
}

void DressupViewModel::HideVipUnlockButton()
{
    if (const auto cell = _selectedGemUnlock.Lock()) {
        cell->ShowVipUnlockButton = false;
        cell->RefreshNow = true;
    }
}

void DressupViewModel::RefreshAfterBuyOrUnlocked(const IDressupObject& dressupObject)
{
    HideUnlockWithGemsButton();
    const auto cell = getDressupElementViewModel(dressupObject);
    if (!cell)
        return;
    cell->ShowUnlockButton = false;
    cell->ShowVideoUnlockButton = false;
    RefreshCellSoon(cell);
}

void DressupViewModel::RefreshCellSoon(const Ptr<DressupElementViewModel>& cell)
{
    cell->RefreshNow = true;
    const auto refresh = [weak = WeakPtr<DressupElementViewModel>(cell)] {
        if (const auto later = weak.Lock())
            later->Refresh();
    };
    if (Rig)
        Rig->CallLater(0.01f, refresh);
    else
        refresh();
}

void DressupViewModel::CancelPreview(bool refreshMaterials)
{
    if (!_currentPreviewItem)
        return;
    _currentPreviewItem = nullptr;
    LockedItemDressupObject = nullptr;
    UserDataService()->CurrentPreviewItem = nullptr;
    OfferSharing();
    if (_dressupManager)
        _dressupManager->ReloadEquippedItems(refreshMaterials);
}

void DressupViewModel::OfferSharing()
{
    // Only her own character's look is shared.
    if (DressupMode != DressupModeEnum::Mannequin && CanChangeLook)
        ShowShareButton = true;
}

void DressupViewModel::TellRequirements()
{
    const auto game = GameController::Instance();
    const auto requirements = game ? game->ContestRequirementService : nullptr;
    if (!requirements)
        return;
    // A mannequin's requirements are counted from the mannequin, a staff member's from the staff.
    if (DressupMode == DressupModeEnum::Mannequin)
        requirements->OnMannequinDressupChanged();
    else
        requirements->OnStaffDressupChanged();
}

void DressupViewModel::AfterChange(bool reloadWornList)
{
    _didChange = true;
    TellRequirements();
    UpdateCanSnapshot();
    CanUndo = !_dressupManager->PreviousWornList.empty();
    // The Wearing tab keeps what a tap or remove-all took off in sight, to be put on again with a tap; an undo lists
    // what she wears anew.
    if (reloadWornList && SelectedTab == DressupTabEnum::Worn)
        LoadWornItems();
    else
        RefreshCells();
}

void DressupViewModel::RemoveAll()
{
    // The worn list holds her pose and expression too: one of them alone is taken off as well.
    if (!_dressupManager || _dressupObjects.empty())
        return;
    OfferSharing();
    CancelPreview(true);
    UnequipAllItem();
    AfterChange();
}

void DressupViewModel::UnequipAllItem()
{
    ObjectList snapshot = _dressupManager->GetCurrentWornList(false);
    // The pose and the expression go too, and come back with an undo.
    for (const auto& object : _dressupObjects)
        if (IsPoseOrExpression(*object) && _dressupManager->IsWearing(*object)) {
            snapshot.push_back(object);
            _dressupManager->Unequip(object, true);
        }
    _dressupManager->PushUndo(snapshot, false);
    // Each is looked up again: taking one off may have put a default item back.
    for (const auto& object : _dressupManager->GetCurrentWornList(false))
        _dressupManager->Unequip(object, false);
    _dressupManager->SaveCurrentWornItems();
    _dressupManager->ResetPose();
}

void DressupViewModel::UndoWorn()
{
    // A try-on ends with the tap, also when there is nothing to undo.
    OfferSharing();
    CancelPreview(true);
    if (!_dressupManager || _dressupManager->PreviousWornList.empty())
        return RefreshCells();
    EquipAllPreviousItem();
}

void DressupViewModel::EquipAllPreviousItem()
{
    if (!_dressupManager || _dressupManager->PreviousWornList.empty())
        return;
    const ObjectList snapshot = std::move(_dressupManager->PreviousWornList.back());
    const bool removeFirst = _dressupManager->RemovePrevious.back();
    _dressupManager->PreviousWornList.pop_back();
    _dressupManager->RemovePrevious.pop_back();
    if (snapshot.empty()) {
        CanUndo = !_dressupManager->PreviousWornList.empty();
        return;
    }
    if (removeFirst) {
        _dressupManager->Unequip(snapshot.front(), false);
    } else {
        // A pose or an expression is stored as it is put on, and comes first: putting one on dresses the figure
        // from what is stored, which would take off the garments put back before it. Garments are stored together
        // below.
        for (const auto& object : snapshot)
            if (IsPoseOrExpression(*object))
                _dressupManager->Equip(object, true);
        for (const auto& object : snapshot)
            if (!IsPoseOrExpression(*object))
                _dressupManager->Equip(object, false);
    }
    _dressupManager->SaveCurrentWornItems();
    AfterChange(true);
}

void DressupViewModel::OnZoom()
{
    if (DressupMode == DressupModeEnum::Mannequin || IsZoomFixed())
        return;
    const int next = ZoomLevel + 1 >= DressupRig::ZoomLevels ? DressupRig::WholeZoom : ZoomLevel + 1;
    if (next == DressupRig::FaceZoom) {
        ZoomToFace();
        return;
    }
    if (Rig)
        Rig->SetZoom(next);
    ZoomLevel = next;
}

void DressupViewModel::ZoomToFace()
{
    if (DressupMode == DressupModeEnum::Mannequin || IsZoomFixed())
        return;
    if (const auto manager = _dressupManager; manager && manager->DressupCameraImpl)
        manager->DressupCameraImpl->ZoomToFace();
    ZoomLevel = DressupRig::FaceZoom;
}

void DressupViewModel::ResetZoom()
{
    // A contest keeps its own framing, which the rig takes again: switched off and on meanwhile, as the viewer of a
    // shared outfit does, it frames the whole figure.
    if (IsZoomFixed())
        return FrameContestZoom();
    if (const auto manager = _dressupManager; manager && manager->DressupCameraImpl)
        manager->DressupCameraImpl->ResetZoom();
    ZoomLevel = DressupRig::WholeZoom;
    ResetPan();
}

void DressupViewModel::ResetPan()
{
    // Any zoom starts at the upper body: only the waist's framing has a pan to undo.
    if (Rig && ZoomLevel == DressupRig::WaistZoom)
        Rig->SetPan(DressupRig::WaistZoom, 0);
    PanLevel = 0;
}

void DressupViewModel::OnDragUpright(int step)
{
    if (DressupMode == DressupModeEnum::Mannequin || !_dressupManager || !Rig)
        return;
    const int fixedZoom = _contest ? _contest->OptionalZoomLevel : DressupRig::WholeZoom;
    // The rig first: whoever hears of the new level reads its framing.
    if (ZoomLevel == DressupRig::FaceZoom && fixedZoom != DressupRig::FaceZoom) {
        Rig->SetZoom(DressupRig::WaistZoom);
        ZoomLevel = DressupRig::WaistZoom;
    } else if (ZoomLevel == DressupRig::WaistZoom && fixedZoom != DressupRig::WaistZoom) {
        // Past either end she stays at it, and the framing is glided to again.
        const int pan = std::clamp(PanLevel + step, 0, DressupRig::PanLevels - 1);
        Rig->SetPan(ZoomLevel, pan);
        PanLevel = pan;
    }
}

void DressupViewModel::PlaySwipeAnimation(bool toTheRight)
{
    if (DressupMode == DressupModeEnum::Mannequin || !_dressupManager || !Rig)
        return;
    const auto camera = _dressupManager->DressupCameraImpl;
    if (!camera || !camera->FigureEquipment())
        return;
    const bool atFace = ZoomLevel == DressupRig::FaceZoom;
    _dressupManager->DoAction(
        atFace ? (toTheRight ? DressupPlayZoomSwipeRightAnimationId : DressupPlayZoomSwipeLeftAnimationId)
               : (toTheRight ? DressupPlaySwipeRightAnimationId : DressupPlaySwipeLeftAnimationId));
    if (_swipeSeq)
        Rig->CancelCall(*_swipeSeq);
    _swipeSeq = Rig->CallLater(atFace ? ZoomSwipeAnimationLength : SwipeAnimationLength,
                               Weak(this, &DressupViewModel::OnSwipeComplete));
    CanContestSnapshot = false;
    _isPlayingSwipeAnimation = true;
}

void DressupViewModel::OnSwipeComplete()
{
    _swipeSeq.reset();
    // Cleared first: a visit left during the action must not keep later visits from their pictures.
    _isPlayingSwipeAnimation = false;
    if (!_dressupManager)
        return;
    if (const auto camera = _dressupManager->DressupCameraImpl; camera && camera->FigureEquipment())
        _dressupManager->ResetPose();
    UpdateCanSnapshot();
}

void DressupViewModel::UpdateCanSnapshot()
{
    if (_isPlayingSwipeAnimation)
        return;
    CanContestSnapshot = _contest ? ZoomLevel == _contest->OptionalZoomLevel : ZoomLevel == DressupRig::WholeZoom;
}

void DressupViewModel::PlaySwipeRotation(float delta, float width)
{
    if (DressupMode != DressupModeEnum::Mannequin && _dressupManager)
        _dressupManager->RotateCharacterBySwipe(delta, width);
}

void DressupViewModel::PlaySwipeLerpRotation(float distance, float width)
{
    if (DressupMode != DressupModeEnum::Mannequin && _dressupManager)
        _dressupManager->LerpRotateCharacter(distance, width);
}

void DressupViewModel::Turn(float degrees)
{
    if (_dressupManager)
        _dressupManager->RotateCharacter(degrees);
}
