#include "features/dressup/DressupViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/DressupFiltering.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/DressupSorting.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "features/quests/QuestService.h"
#include "features/settings/ElementViewModel.h"
#include "features/settings/filter/FilterViewModel.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/time/Clock.h"
#include "ui/framework/interaction/AlertFactory.h"

namespace {

constexpr auto AllSprite = "category_all";
/// The brands that a mannequin's brand tab leaves out, whether they dress up or not.
constexpr int FirstBrandNotOnMannequins = 22, LastBrandNotOnMannequins = 25;

/// Every row, hidden ones too: the sort leaves out what is hidden from her, and keeps what she has had elsewhere or
/// a quest, its event or a mystery collection offers.
template <class Row> DressupViewModel::ObjectList Listed(const RowList<Row>& rows)
{
    return {rows.begin(), rows.end()};
}

/// Products that can be worn: those of an item.
DressupViewModel::ObjectList Wearable(const RowList<DB::Product>& products)
{
    return Listed(Filter(products, [](const Ptr<DB::Product>& product) { return product->ItemId > 0; }));
}

}

void DressupViewModel::OnTabSelected(int value)
{
    const auto tab = static_cast<DressupTabEnum>(value);
    if (tab == SelectedTab.Get() && tab != DressupTabEnum::OutfitSlot)
        return;
    try {
        // A try-on goes on over the outfit slots, whose saving and wearing take it off first.
        if (tab != DressupTabEnum::OutfitSlot) {
            ShowSortFilterList = true;
            DisableAllOutfitSlotSelected();
            CancelPreview(true);
            if (_dressupManager)
                _dressupManager->SaveCurrentWornItems();
        }
        if (tab == DressupTabEnum::OutfitSlot) {
            ShowSortFilterList = false;
            ShowRemoveAll = false;
            ShowLoadOutfitButton = false;
            ShowSeparateLine = true;
        }
        SelectedTab = tab;
        if (tab == DressupTabEnum::VipShop && UserDataService()->UserData()->UserLevel <= 2)
            ShowAlert(AlertFactory::CreateNoVipShopItemsAlert());
        if (DressupMode != DressupModeEnum::Contest)
            SetTabBackdrop(tab);
        // The VIP shop lists by VIP level; the order before it comes back with any tab but the daily specials.
        if (tab == DressupTabEnum::VipShop) {
            _lastAssetSortOrder = AssetSortOrder;
            AssetSortOrder = ::AssetSortOrder::VipLevelAscending;
        } else if (tab != DressupTabEnum::DailySpecial && (AssetSortOrder == ::AssetSortOrder::VipLevelAscending ||
                                                           AssetSortOrder == ::AssetSortOrder::VipLevelDescending)) {
            AssetSortOrder = _lastAssetSortOrder;
        }
        LoadSubcategoryElements(true);
        HideUnlockWithGemsButton();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    RefreshMiscUI();
}

std::vector<Ptr<ElementViewModel>> DressupViewModel::FashionCategoryStrip()
{
    const auto data = UserDataService();
    const auto select = Weak(this, &DressupViewModel::OnCategorySelected);
    std::vector<Ptr<ElementViewModel>> strip{New<ElementViewModel>(AllId, select, AllSprite)};
    for (const auto& category : SortedBy(data->CategoryList().Values(), &DB::Category::Order))
        if (DressupMode == DressupModeEnum::Mannequin
                ? category->CanDressup && !category->OnlyForYou && IsInWhiteList(category->CategoryId)
                : category->MetaCategoryId == 1 && category->CanDressup && !category->OnlyForYou)
            strip.push_back(New<ElementViewModel>(category->CategoryId, select, category->CategoryImagePath(),
                                                  category->DisplayName));
    return strip;
}

std::vector<Ptr<ElementViewModel>> DressupViewModel::LookCategoryStrip(DressupTabEnum tab)
{
    const auto data = UserDataService();
    const auto select = Weak(this, &DressupViewModel::OnYouCustomizationSelected);
    // A bag or a purse is a product of the catalogue, listed as the Fashion tab lists its categories.
    const auto selectProducts = Weak(this, &DressupViewModel::OnCategorySelected);
    std::vector<Ptr<ElementViewModel>> strip{New<ElementViewModel>(AllId, select, AllSprite)};
    for (const auto& category : SortedBy(data->CategoryList().Values(), &DB::Category::Order)) {
        const int id = category->CategoryId;
        const bool candidate =
            tab == DressupTabEnum::Look
                ? (category->MetaCategoryId == 2 || category->MetaCategoryId == 6) && id != DB::Category::Accessory
            : tab == DressupTabEnum::Beauty
                ? category->MetaCategoryId == 2
                : data->IsPurse(id) || (data->IsAccessory(id) && id != DB::Category::Accessory);
        if (!candidate || (!data->IsBagOrPurse(id) && !category->OnlyForYou))
            continue;
        // A mannequin has no face or body of its own to change: only what its settings allow.
        if (DressupMode == DressupModeEnum::Mannequin) {
            if (!category->OnlyForYou || !IsInWhiteList(id))
                continue;
        } else if (!CanChangeLook && (id == DB::Category::FaceShape || id == DB::Category::SkinTone)) {
            continue;
        }
        strip.push_back(New<ElementViewModel>(
            id, DressupMode != DressupModeEnum::Mannequin && data->IsBagOrPurse(id) ? selectProducts : select,
            category->CategoryImagePath(), category->DisplayName));
    }
    // A mannequin whose settings allow none of the tab's categories has no buttons there, not even "All".
    if (DressupMode == DressupModeEnum::Mannequin && strip.size() == 1)
        strip.clear();
    return strip;
}

void DressupViewModel::LoadSubcategoryElements(bool selectFirstCategory)
{
    const auto data = UserDataService();
    const DressupTabEnum tab = SelectedTab;
    // The worn list is shown whole: the player's filter is parked while it shows, and comes back with any list
    // tab. It is parked once, so that a second visit to the worn list cannot park the empty filter over hers.
    if (tab == DressupTabEnum::Worn) {
        if (!LastFilterParm)
            LastFilterParm = data->DressupFilterParm.Get();
        data->DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    } else if (tab != DressupTabEnum::OutfitSlot && tab != DressupTabEnum::None && LastFilterParm) {
        data->DressupFilterParm = std::exchange(LastFilterParm, nullptr);
    }
    if (tab != DressupTabEnum::OutfitSlot && tab != DressupTabEnum::None) {
        ShowFilter = tab != DressupTabEnum::Worn;
        ShowRemoveAll = tab == DressupTabEnum::Worn;
    }
    // A mannequin's strips are made anew for every tab.
    if (DressupMode == DressupModeEnum::Mannequin) {
        CategoryList.Reset({});
        BrandList.Reset({});
    }
    // A mannequin's tabs leave the line as it was, but for the daily specials.
    if (tab == DressupTabEnum::DailySpecial)
        ShowSeparateLine = false;
    else if (DressupMode != DressupModeEnum::Mannequin && tab != DressupTabEnum::OutfitSlot &&
             tab != DressupTabEnum::None)
        ShowSeparateLine =
            tab != DressupTabEnum::Worn && tab != DressupTabEnum::Contest && tab != DressupTabEnum::VipShop;
    // A mannequin's strips were emptied above, so they are made for every tab.
    const bool rebuild = _lastSelectedCat != tab || DressupMode == DressupModeEnum::Mannequin;
    std::vector<Ptr<ElementViewModel>> strip;
    switch (tab) {
    case DressupTabEnum::Fashion:
        if (rebuild)
            strip = FashionCategoryStrip();
        break;
    case DressupTabEnum::Look:
    case DressupTabEnum::Beauty:
    case DressupTabEnum::Accessory:
        if (rebuild)
            strip = LookCategoryStrip(tab);
        break;
    case DressupTabEnum::Brand: {
        // Built anew every time.
        const auto select = Weak(this, &DressupViewModel::OnBrandSelected);
        std::vector<Ptr<ElementViewModel>> brands{New<ElementViewModel>(AllId, select, AllSprite)};
        for (const auto& brand : data->BrandList())
            if (DressupMode == DressupModeEnum::Mannequin
                    ? brand->BrandId < FirstBrandNotOnMannequins || brand->BrandId > LastBrandNotOnMannequins
                    : brand->CanDressup)
                brands.push_back(New<ElementViewModel>(brand->BrandId, select, brand->BrandImagePath()));
        BrandList.Reset(std::move(brands));
        DressupTabType = DressupTabTypeEnum::Brand;
        if (selectFirstCategory && BrandList.Count() > 1)
            BrandList.Items().at(1)->OnSelect();
        return;
    }
    case DressupTabEnum::Worn:
        DressupTabType = DressupTabTypeEnum::Hidden;
        LoadWornItems();
        FrameWholeList();
        return;
    case DressupTabEnum::OutfitSlot:
        DressupTabType = DressupTabTypeEnum::Hidden;
        SetList({});
        if (_selectedOutfitSlot && _selectedOutfitSlot->UserOutfitSlot)
            LoadOutfitFromOutfitSlot();
        return;
    case DressupTabEnum::Contest:
        DressupTabType = DressupTabTypeEnum::Hidden;
        LoadContestItems();
        FrameWholeList();
        return;
    case DressupTabEnum::VipShop:
        DressupTabType = DressupTabTypeEnum::Hidden;
        LoadVipShopItems();
        FrameWholeList();
        return;
    case DressupTabEnum::DailySpecial:
        // The daily specials show in cells of their own; the list stands behind the filter's choices.
        DressupTabType = DressupTabTypeEnum::Hidden;
        SetList(UserDataService()->DailySpecialItems().Values());
        FrameWholeList();
        return;
    default: return;
    }
    if (rebuild) {
        CategoryList.Reset(std::move(strip));
        _lastSelectedCat = tab;
    }
    DressupTabType = DressupTabTypeEnum::Category;
    UpdateCategoryLock();
    if (selectFirstCategory && CategoryList.Count() > 1)
        CategoryList.Items().at(1)->OnSelect();
    else if (DressupMode == DressupModeEnum::Mannequin && tab != DressupTabEnum::Fashion)
        SetList({});
}

void DressupViewModel::FrameWholeList()
{
    // A staff member's list of no one category is framed for none; a contest keeps its own framing.
    if (DressupMode == DressupModeEnum::Staff)
        UpdateDressupCamera(AllId);
}

bool DressupViewModel::IsInWhiteList(int categoryId) const
{
    return Contains(_whiteList, categoryId);
}

void DressupViewModel::SelectCategory(int categoryId)
{
    for (const auto& element : CategoryList.Items())
        if (element->Index == categoryId)
            return element->OnSelect();
}

namespace {

void MarkSelected(const ObservableList<Ptr<ElementViewModel>>& strip, int id)
{
    for (const auto& element : strip.Items())
        element->IsSelected = element->Index == id;
}

}

void DressupViewModel::OnCategorySelected(int categoryId)
{
    const auto data = UserDataService();
    MarkSelected(CategoryList, categoryId);
    // Another list ends a try-on, as another tab does.
    CancelPreview(true);
    _selectedCategoryId = categoryId;
    // While the first quest asks her to put on a dress of her own, the dress that the next quest has her order is kept
    // for that order.
    const auto keptForTheOrder = [&](ObjectList list) {
        const auto game = GameController::Instance();
        const auto quests = game ? game->QuestService() : nullptr;
        if (quests && !itemNotselectedAlertShown &&
            Contains(quests->AvailQuestIdList(), Korrin::Services::QuestService::FirstQuestId))
            std::erase_if(list, [](const Ptr<IDressupObject>& object) {
                const auto product = object.As<DB::Product>();
                return product && product->ProductId == FirstOrderProductId;
            });
        return list;
    };
    if (categoryId != AllId) {
        SetList(keptForTheOrder(Wearable(data->GetProductListByCategory(categoryId))), false, true);
    } else {
        // Every product that can be worn but bags and purses, whichever tab shows them, in the catalogue's order.
        if (!_fashionCatAllList) {
            _fashionCatAllList.emplace();
            for (const auto& product : Wearable(data->ProductList().Values())) {
                const auto item = data->GetItem(product->GetItemId());
                const auto category = item ? data->GetCategory(item->CategoryId) : nullptr;
                if (category && category->CanDressup && !data->IsBagOrPurse(item->CategoryId))
                    _fashionCatAllList->push_back(product);
            }
        }
        SetList(keptForTheOrder(*_fashionCatAllList), true, true);
    }
    HideUnlockWithGemsButton();
    FrameForCategory(categoryId);
}

void DressupViewModel::OnYouCustomizationSelected(int categoryId)
{
    // A look category without a button on the tab, such as a face shape for a staff member, is not listed.
    if (std::ranges::none_of(CategoryList.Items(),
                             [&](const Ptr<ElementViewModel>& element) { return element->Index == categoryId; }))
        return;
    MarkSelected(CategoryList, categoryId);
    // Another list ends a try-on, as another tab does.
    CancelPreview(true);
    _selectedCategoryId = categoryId;
    if (categoryId != AllId) {
        const bool isLook = categoryId != DB::Category::PoseId && categoryId != DB::Category::Expression;
        SetList(LooksOfCategory(categoryId), isLook, false);
    } else {
        SetList(AllOfLookTab(), true, false);
    }
    HideUnlockWithGemsButton();
    FrameForCategory(categoryId);
}

DressupViewModel::ObjectList DressupViewModel::AllOfLookTab()
{
    const auto data = UserDataService();
    const auto categoryOf = [&](const IDressupObject& look) {
        const auto item = data->GetItem(look.GetItemId());
        return item ? item->CategoryId : -1;
    };
    ObjectList all;
    const auto& strip = CategoryList.Items();
    const bool mannequin = DressupMode == DressupModeEnum::Mannequin;
    if (SelectedTab == DressupTabEnum::Look && !mannequin) {
        // The looks of the tab's categories, then the bags and purses, every pose and every expression.
        for (const auto& look : Listed(data->YouCustomizationDict().Values()))
            if (const int id = categoryOf(*look);
                id != DB::Category::Accessory &&
                std::ranges::any_of(strip, [id](const Ptr<ElementViewModel>& button) { return button->Index == id; }))
                all.push_back(look);
        for (const int id : {DB::Category::BagsId, DB::Category::PursesId})
            if (data->IsBagOrPurse(id))
                for (const auto& product : Wearable(data->GetProductListByCategory(id)))
                    all.push_back(product);
        for (const auto& pose : Listed(data->PoseDict().Values()))
            all.push_back(pose);
        for (const auto& expression : Listed(data->ExpressionDict().Values()))
            all.push_back(expression);
    } else if (SelectedTab == DressupTabEnum::Accessory && !mannequin) {
        // The accessories' own: what each of the tab's buttons lists, the purses among them, and no hair or eyes.
        for (const auto& button : strip)
            if (button->Index != AllId)
                for (const auto& object : LooksOfCategory(button->Index))
                    all.push_back(object);
    } else if (mannequin && (SelectedTab == DressupTabEnum::Look || SelectedTab == DressupTabEnum::Accessory)) {
        for (const int id : Distinct(_whiteList))
            for (const auto& look : Listed(data->GetYouCustomizationListByCategory(id)))
                all.push_back(look);
    } else {
        // Every look of the wardrobe but those of the accessories' own category: the tab's buttons narrow the list,
        // its All does not. (The row's Beauty tab opens the Look list; this is the Beauty value's own.)
        for (const auto& look : Listed(data->YouCustomizationDict().Values()))
            if (const auto item = data->GetItem(look->GetItemId());
                item && data->GetCategory(item->CategoryId) && item->CategoryId != DB::Category::Accessory)
                all.push_back(look);
    }
    return all;
}

DressupViewModel::ObjectList DressupViewModel::LooksOfCategory(int id)
{
    const auto data = UserDataService();
    if (id == DB::Category::PoseId)
        return Listed(data->PoseDict().Values());
    if (id == DB::Category::Expression)
        return Listed(data->ExpressionDict().Values());
    if (data->IsBagOrPurse(id))
        return Wearable(data->GetProductListByCategory(id));
    return Listed(data->GetYouCustomizationListByCategory(id));
}

void DressupViewModel::OnBrandSelected(int brandId)
{
    const auto data = UserDataService();
    MarkSelected(BrandList, brandId);
    // Another list ends a try-on, as another tab does.
    CancelPreview(true);
    if (brandId != AllId) {
        // Only what the catalogue has an item for, and on a mannequin only what its settings allow.
        auto list = Wearable(data->GetProductListByBrand(brandId));
        std::erase_if(list, [&](const Ptr<IDressupObject>& object) {
            const auto item = data->GetItem(object->GetItemId());
            return !item || (DressupMode == DressupModeEnum::Mannequin && !IsInWhiteList(item->CategoryId));
        });
        SetList(std::move(list), true, false);
    } else {
        // Every product that can be dressed, in the catalogue's order, whatever its brand and in every mode.
        ObjectList all;
        for (const auto& product : Wearable(data->ProductList().Values())) {
            const auto item = data->GetItem(product->GetItemId());
            const auto category = item ? data->GetCategory(item->CategoryId) : nullptr;
            if (category && category->CanDressup)
                all.push_back(product);
        }
        SetList(std::move(all), true, true);
    }
    HideUnlockWithGemsButton();
    FrameForCategory(0);
}

void DressupViewModel::FrameForCategory(int categoryId)
{
    // A staff member is framed for what she looks at; a mannequin or a contest keeps the framing it has.
    if (DressupMode == DressupModeEnum::Staff)
        UpdateDressupCamera(categoryId);
}

void DressupViewModel::LoadWornItems()
{
    ObjectList list = _dressupManager ? _dressupManager->GetCurrentWornList(false) : ObjectList{};
    // A character's stored pose and expression follow her clothes: those of her own rows when she is the player's,
    // else those kept for a contest's character.
    if (const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager);
        character && character->CharacterEquipMethod) {
        const bool owned = UserDataService()->GetUserCharacterByCharacterId(character->CharacterId()) != nullptr;
        const bool contestCharacter = DressupMode == DressupModeEnum::Contest && _contest &&
                                      _contest->RequireCharacterId != CharacterDressupManager::AvatarCharacterId;
        if (owned || contestCharacter) {
            if (auto pose = character->CharacterEquipMethod->GetCharacterEquippedPose())
                list.push_back(std::move(pose));
            if (auto expression = character->CharacterEquipMethod->GetCharacterEquippedExpression())
                list.push_back(std::move(expression));
        }
    }
    SetList(std::move(list));
}

void DressupViewModel::LoadVipShopItems()
{
    const auto data = UserDataService();
    // Keyed by item id: products first, then looks.
    OrderedMap<int, Ptr<IDressupObject>> byItem;
    for (const auto& [itemId, product] : data->VipShopProductList())
        if (!product->IsHidden)
            byItem[itemId] = product;
    for (const auto& [itemId, look] : data->VipShopYouCustomizationList())
        if (!look->IsHidden)
            byItem[itemId] = look;
    SetList(byItem.Values());
}

void DressupViewModel::UpdateCategoryLock()
{
    const auto data = UserDataService();
    if (!_productCategoryLevelReqDict)
        _productCategoryLevelReqDict = data->GetProductCategoryMinLevelRequirementDict();
    auto& required = *_productCategoryLevelReqDict;
    const int level = data->UserData()->UserLevel;
    for (const auto& element : CategoryList.Items()) {
        if (element->Index == AllId) {
            element->IsLocked = false;
            continue;
        }
        if (const auto category = data->GetCategory(element->Index))
            required[element->Index] =
                category->DressupUnlockLevel >= 1 ? category->DressupUnlockLevel : category->UnlockLevel;
        const int requirement =
            required.contains(element->Index) ? required.at(element->Index) : ::UserDataService::LevelCap;
        // Shown only: a tap on a locked category still lists it.
        const bool locked = level < requirement && !data->HasUnlockedItemInCategory(element->Index, false);
        element->LockText = locked ? fmt::format("Lv. {}", requirement) : "";
        element->IsLocked = locked;
    }
}

void DressupViewModel::jumpToCategory(int categoryId)
{
    // Asked once the strip has its buttons, through the queue by which a new tab's strip goes back to its start, so
    // that it comes after that.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this, categoryId] {
        for (const auto& element : CategoryList.Items())
            if (element->Index == categoryId)
                return element->Scroll();
    }));
}

void DressupViewModel::jumpToBrand(int brandId)
{
    MainThread::Post(Weak(this, [this, brandId] {
        for (const auto& element : BrandList.Items())
            if (element->Index == brandId)
                return element->Scroll();
        Log::Error("brandId for Scroll not found :{}", brandId);
    }));
}

void DressupViewModel::jumpTo(int index)
{
    ContentLength = static_cast<int>(_dressupObjects.size());
    const int half = std::min(ContentLength.Get(), ContainerMaxSize) / 2;
    if (ContentLength - index < half)
        index = ContentLength - half;
    StartIndex = std::max(0, index) / DressupItemColumns * DressupItemColumns;
    SetContentIndex = StartIndex.Get();
}

void DressupViewModel::SetList(ObjectList list, bool haveCategory, bool haveBrand)
{
    _defaultDressupObjects = std::move(list);
    _filterOptions = DressupFilterOptions(*UserDataService(), _defaultDressupObjects, haveCategory, haveBrand);
    _isFilteredList = true;
    ApplyFilter();
}

void DressupViewModel::SetListUnsorted(ObjectList list)
{
    _defaultDressupObjects = list;
    _isFilteredList = false;
    ShowObjects(std::move(list));
}

void DressupViewModel::ApplyFilter()
{
    if (!_isFilteredList)
        return;
    const VantorAutoProfiler sample("filter", true);
    const auto data = UserDataService();
    const auto stored = data->DressupFilterParm.Get();
    const auto filter = stored ? stored : New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    FilterEnabled = IsDressupFilterEnabled(*filter, _filterOptions);
    const auto& strip = CategoryList.Items();
    const bool showsAll = !strip.empty() && strip.front()->IsSelected;
    const DressupTabEnum tab = SelectedTab;
    const DressupFilterScope scope{
        .ByCategory = tab == DressupTabEnum::Brand || tab == DressupTabEnum::Contest ||
                      tab == DressupTabEnum::VipShop || showsAll,
        .ByBrand = tab == DressupTabEnum::Look || tab == DressupTabEnum::Fashion || showsAll,
        .ShowsTattoos = std::ranges::any_of(strip,
                                            [](const Ptr<ElementViewModel>& element) {
                                                return element->Index == DB::Category::Tattoo && element->IsSelected;
                                            }),
        .IsUsed = [this](const IDressupObject& object) { return isSubmittedItem(object); },
    };
    auto filtered = FilterDressupObjects(*data, _defaultDressupObjects, *filter, _filterOptions, scope);
    SortAssetList(filtered, AssetSortOrder);
}

void DressupViewModel::SortAssetList(const ObjectList& list, ::AssetSortOrder order)
{
    ObjectList sorted;
    {
        const VantorAutoProfiler sample("sort asset", true);
        sorted = SortDressupObjects(*UserDataService(), list, order);
    }
    ShowObjects(std::move(sorted));
}

void DressupViewModel::SortAssets(int order)
{
    auto chosen = static_cast<::AssetSortOrder>(order);
    // The VIP shop's level button sorts by VIP level.
    if (SelectedTab == DressupTabEnum::VipShop) {
        if (chosen == ::AssetSortOrder::LevelAscending)
            chosen = ::AssetSortOrder::VipLevelAscending;
        else if (chosen == ::AssetSortOrder::LevelDescending)
            chosen = ::AssetSortOrder::VipLevelDescending;
    }
    AssetSortOrder = chosen;
    IsShowSort = false;
    if (_isFilteredList) {
        SortAssetList(_dressupObjects, AssetSortOrder);
        OnAssetsSorted();
    }
}

void DressupViewModel::OnAssetsSorted()
{
    if (Rig)
        Rig->CallLater(0.01f, Weak(this, &DressupViewModel::RefreshCells));
    else
        RefreshCells();
}

void DressupViewModel::OpenFilterView()
{
    IsShowSort = false;
    // The panel offers its groups by what the list shows.
    const auto& strip = CategoryList.Items();
    const bool showsAll = !strip.empty() && strip.front()->IsSelected;
    const bool holdsTattoos = std::ranges::any_of(
        strip, [](const Ptr<ElementViewModel>& element) { return element->Index == DB::Category::Tattoo; });
    FilterListType list = showsAll       ? FilterListType::AllFashion
                          : holdsTattoos ? FilterListType::Tattoo
                                         : FilterListType::Other;
    switch (SelectedTab.Get()) {
    case DressupTabEnum::Look: list = showsAll ? FilterListType::AllLook : FilterListType::Look; break;
    case DressupTabEnum::Brand: list = FilterListType::Brand; break;
    case DressupTabEnum::Contest: list = FilterListType::Award; break;
    case DressupTabEnum::VipShop: list = FilterListType::VipShop; break;
    default: break;
    }
    ShowViewModel<FilterViewModel>({FilterPosition::Dressup, list, _filterOptions});
}

void DressupViewModel::ShowObjects(ObjectList list)
{
    _dressupObjects = std::move(list);
    ReInitAllItems();
    RefreshMiscUI();
}

void DressupViewModel::ReInitAllItems()
{
    _reInitStart = Clock::Elapsed().TotalSeconds();
    ContentLength = static_cast<int>(_dressupObjects.size());
}

void DressupViewModel::RefreshCells()
{
    std::erase_if(DressupObjectList, [](const WeakPtr<DressupElementViewModel>& cell) { return !cell.Lock(); });
    for (const auto& weak : DressupObjectList)
        if (const auto cell = weak.Lock())
            cell->Refresh();
}

Ptr<DressupElementViewModel> DressupViewModel::CreateDressupElementViewModel()
{
    auto cell = New<DressupElementViewModel>(Self(this), this);
    cell->OpenCountTimePanel = Weak(this, &DressupViewModel::openCountdownTimerPanel);
    cell->OpenWatchVideoPopup = Weak(this, &DressupViewModel::ShowWatchVideoAdsItemPanel);
    DressupObjectList.push_back(cell);
    return cell;
}

void DressupViewModel::OnInitItem(const Ptr<DressupElementViewModel>& cell, int index)
{
    if (!cell || index < 0 || index >= std::ssize(_dressupObjects))
        return;
    const int ticket = ++_lastFillTicket;
    _fillTickets[cell.get()] = ticket;
    auto object = _dressupObjects[static_cast<std::size_t>(index)];
    // After a refill the cells of the first page come one after another, from the top; a cell handed out later, or
    // past the first page, shows its entry at once.
    const double wait = index < ContainerMaxSize
                            ? _reInitStart + ReInitDelay + ReInitStep * index - Clock::Elapsed().TotalSeconds()
                            : 0;
    if (!Rig || wait <= 0) {
        cell->SetObject(std::move(object));
        return;
    }
    cell->SetObject(nullptr);
    Rig->CallLater(static_cast<float>(wait),
                   Weak(this, [this, weakCell = WeakPtr<DressupElementViewModel>(cell), ticket, object] {
                       const auto cell = weakCell.Lock();
                       if (cell && _fillTickets[cell.get()] == ticket)
                           cell->SetObject(object);
                   }));
}
