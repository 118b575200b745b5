/*
 * Steers the order screen: which tab and group are listed, which product is open, and what is
 * locked. A choice goes through `ShowTab`, which clears the screen and loads the tab's groups, and
 * then selects a group in the asset panel. The panel reports a picked product back, which opens
 * its details if it is designed and the design popup if not. Jumps from elsewhere set
 * `SetContentIndex`, and the view answers with `OnFinishScrollToIndex`. `Init` must come before
 * the rest, and `SlotPanel` must be supplied from outside.
 */
#include "features/orders/OrderViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserData.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/quests/QuestService.h"
#include "features/settings/filter/FilterViewModel.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/StateService.h"

using Korrin::Services::StateService;

void OrderViewModel::Init()
{
    AssetPanel = New<AssetPanelViewModel>();
    AssetPanel->OnProductSelected.Add(this, &OrderViewModel::OnAssetSelected);
    AssetPanel->OnNotEnoughGems.Add(this, &OrderViewModel::OnNotEnoughGem);
    DesignPopupViewModel = New<::DesignPopupViewModel>();
    // A discount won in the popup changes a price that the grid may be showing, so its cells are
    // refreshed.
    DesignPopupViewModel->Discounted.Add(AssetPanel.get(), &AssetPanelViewModel::RefreshCells);
    // Reaching a new level can unlock categories while the screen is open.
    AddDisposable(UserDataService()->UserData()->UserLevel.Watch(Weak(this, &OrderViewModel::UpdateLockedState)));
}

void OrderViewModel::Dispose()
{
    // The panel is missing if `Init` never ran.
    if (AssetPanel)
        AssetPanel->Dispose();
    BaseViewModel::Dispose();
}

void OrderViewModel::OnEnter()
{
    // A group chosen before the screen opened, by a jump to a product for instance, is kept.
    if (!AssetPanel->SelectedGroup())
        SelectTab(PanelType);
    // An item of a locked category may have come as a reward while the screen was closed.
    UpdateLockedState();
}

void OrderViewModel::OnLeave()
{
    HideEverything();
    IsShowSort = false;
    // Withdraws a pending jump: the view's delayed steps then read -1 and neither scroll nor
    // select.
    SetContentIndex = -1;
    SlotPanel->ShortenList = false;
    // A price cut by a video lapses with the list it was granted in; a product of another group keeps its own.
    for (const auto& product : AssetPanel->DisplayProductList.Get())
        product->DiscountVideo = 0;
    // Comes after the loop above, which still needs the panel's list.
    AssetPanel->Clear();
}

void OrderViewModel::Done()
{
    StateService::Instance()->GoToNormalState();
}

// Switches the tab without choosing a group, so callers must select one afterwards.
void OrderViewModel::ShowTab(PanelTypeEnum tab)
{
    HideEverything();
    PanelType = tab;
    if (tab == PanelTypeEnum::BRANDS)
        return;
    // Tabs and category groups run in step from `FASHION`, so tab `ACCESSORIES`, value 1, loads
    // the group one above `FASHION`. Inserting a value in just one of the enums breaks this and
    // the reverse sum in `ChooseCategory`.
    AssetPanel->Init(static_cast<int>(tab) + static_cast<int>(DB::CategoryUITabGroupEnum::FASHION));
    UpdateLockedState();
}

void OrderViewModel::SelectTab(PanelTypeEnum tab)
{
    ShowTab(tab);
    if (tab == PanelTypeEnum::BRANDS)
        AssetPanel->SelectBrand(AssetPanelViewModel::AllId);
    else if (AssetPanel->CategoryList.IsEmpty())
        AssetPanel->Clear();
    else
        AssetPanel->SelectCategory(AssetPanel->CategoryList[0]->Index);
}

void OrderViewModel::UpdateLockedState()
{
    // A category's own level holds where it has a row; without one, that of its lowest product, and 90 without
    // even that.
    constexpr int UnknownCategoryLevel = 90;
    const auto data = UserDataService();
    // Fetched once and kept for the life of the view model. The levels of category rows are then
    // written over its entries below.
    if (!_minLevelRequirementDict)
        _minLevelRequirementDict = data->GetProductCategoryMinLevelRequirementDict();
    for (const auto& element : AssetPanel->BrandList)
        element->IsLocked = false;
    for (const auto& element : AssetPanel->CategoryList) {
        const int key = element->Index;
        if (key == AssetPanelViewModel::AllId) {
            element->IsLocked = false;
            continue;
        }
        if (const auto category = data->GetCategory(key))
            (*_minLevelRequirementDict)[key] = category->UnlockLevel;
        const auto known = _minLevelRequirementDict->find(key);
        const int level = known != _minLevelRequirementDict->end() ? known->second : UnknownCategoryLevel;
        // One unlocked item opens the whole category, whatever the level. For a row with level 12,
        // a player at level 10 without such an item sees "Lv. 12", and at 12 the lock goes. With
        // neither row nor product, the level is 90.
        element->IsLocked = data->UserData()->UserLevel < level && !data->HasUnlockedItemInCategory(key, true);
        element->LockText = element->IsLocked ? fmt::format("Lv. {}", level) : "";
    }
}

void OrderViewModel::ChooseBrand(int brandId)
{
    if (!UserDataService()->GetBrand(brandId))
        return;
    ShowTab(PanelTypeEnum::BRANDS);
    AssetPanel->SelectBrand(brandId);
}

void OrderViewModel::ChooseCategory(int categoryId)
{
    const auto category = UserDataService()->GetCategory(categoryId);
    if (!category)
        return;
    const int tab =
        static_cast<int>(category->UITabGroupEnum()) - static_cast<int>(DB::CategoryUITabGroupEnum::FASHION);
    // A category whose group lies below `FASHION` has no tab here, so the fashion tab opens on its
    // first group instead of the category asked for.
    if (tab < 0) {
        SelectTab(PanelTypeEnum::FASHION);
        return;
    }
    ShowTab(static_cast<PanelTypeEnum>(tab));
    AssetPanel->SelectCategory(categoryId);
}

void OrderViewModel::ChooseProduct(int productId, OrderTab tab)
{
    const auto data = UserDataService();
    const auto product = data->GetProduct(productId);
    if (!product)
        return;
    // Replaced before a group is selected, so the list is not narrowed by filters set earlier.
    data->OrderFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    // A product whose brand the game data lacks is found among all the brands' products.
    if (tab == OrderTab::Brand && !data->GetBrand(product->BrandId))
        SelectTab(PanelTypeEnum::BRANDS);
    else if (tab == OrderTab::Brand)
        ChooseBrand(product->BrandId);
    else if (product->CategoryId >= 1)
        ChooseCategory(product->CategoryId);
    else
        SelectTab(PanelTypeEnum::FASHION);

    // Must follow the choice of group, because the position is one in the list now shown. Setting
    // it starts the view's scroll, and the selection comes later through `OnFinishScrollToIndex`.
    SetContentIndex = AssetPanel->GetIndexInContent(productId);
    if (SetContentIndex < 0) {
        Log::Info("Selected item is hidden or not exist");
        return;
    }
    // The list still scrolls to a product held by a quest, but this alert takes the place of
    // selecting it.
    if (IsHeldByQuest(*product))
        ShowAlert(AlertFactory::CreateLockedByQuestPopup(
            GameController::Instance()->QuestService()->GetQuestTitle(product->UnlockQuestId)));
}

bool OrderViewModel::IsHeldByQuest(const DB::Product& product) const
{
    return product.UnlockQuestId > 0 && !UserDataService()->HasUserUnlockItem(product);
}

void OrderViewModel::OnFinishScrollToIndex()
{
    const int index = SetContentIndex;
    // Reset before selecting, so the request is spent and asking for the same position again
    // counts as a change. The local copy carries the old value on.
    SetContentIndex = -1;
    // A product that a quest holds back has said so already; a tap on it would only say it again.
    if (const auto& products = AssetPanel->DisplayProductList.Get();
        index >= 0 && index < std::ssize(products) && !IsHeldByQuest(*products[index]))
        AssetPanel->SelectProduct(products[index]);
}

void OrderViewModel::OnAssetSelected(const Ptr<DB::Product>& product)
{
    IsShowSort = false;
    if (!product) {
        HideDisplayPanel();
    } else if (UserDataService()->HasUserDesignedProduct(product->ProductId)) {
        // Set before the close-up is shown, because `ShowCloseUpAsset` reads the product from
        // here.
        DisplayedAsset = product;
        ShowCloseUpAsset();
    } else {
        DesignPopupViewModel->SetProduct(product);
    }
}

void OrderViewModel::HideDisplayPanel()
{
    // Must come before `DisplayedAsset` is cleared, since the id of the model to hide is taken
    // from it.
    HideCloseUpAsset();
    DisplayedAsset = nullptr;
    DesignPopupViewModel->SetProduct(nullptr);
    AssetPanel->DeselectProduct();
}

void OrderViewModel::HideEverything()
{
    // A product that the developer's tools showed, say, is put back with the screen's own.
    if (const auto& closeUp = GameController::Instance()->CloseUpCameraService)
        closeUp->HideAll();
    HideDisplayPanel();
}

void OrderViewModel::HideCloseUpAsset()
{
    if (DisplayedAsset.Get())
        GameController::Instance()->CloseUpCameraService->HideAsset(DisplayedAsset->ProductId);
}

void OrderViewModel::ShowCloseUpAsset()
{
    // Only products with an item or props have a model for the camera. For the others the view
    // shows a flat picture, by the opposite test in `OrderView::ShowDetails`.
    if (const auto product = DisplayedAsset.Get(); product && (product->ItemId > 0 || product->PropsId > 0))
        GameController::Instance()->CloseUpCameraService->ShowAsset(product);
}

void OrderViewModel::ExpandSort()
{
    // Only opening closes the details. Pressing again to fold the sort panel away leaves the rest
    // alone.
    if (!IsShowSort)
        HideDisplayPanel();
    IsShowSort = !IsShowSort;
}

void OrderViewModel::CloseSortFilter()
{
    if (IsShowSort)
        IsShowSort = false;
}

void OrderViewModel::OpenFilter()
{
    HideDisplayPanel();
    IsShowSort = false;
    // Only the fashion tab's list of all its categories has a filter list of its own.
    const auto group = AssetPanel->SelectedGroup();
    // For example, fashion on "all" gives `AllFashion`, while fashion on a single category, or
    // with no group selected, gives `Other`. The `BRANDS` tab overrides both with `Brand` below.
    const auto ofCategory =
        PanelType.Get() == PanelTypeEnum::FASHION && group && group->Index == AssetPanelViewModel::AllId
            ? FilterListType::AllFashion
            : FilterListType::Other;
    ShowViewModel<FilterViewModel>(
        {.PositionType = FilterPosition::OrderView,
         .ListType = PanelType.Get() == PanelTypeEnum::BRANDS ? FilterListType::Brand : ofCategory,
         .Options = AssetPanel->Options});
}

void OrderViewModel::OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& shortcut)
{
    // Only requirements to stock a boutique item lead to this screen. The null tests stand first
    // because the last one reads through the pointer.
    if (!shortcut || !shortcut->ShortcutCondition ||
        shortcut->Requirement->RequirementType != DB::ContestRequirement::ContestRequirementType::BoutiqueStockItem)
        return;
    // With the screen already open there is no change of state to clear it, so that is done by
    // hand.
    if (!GameController::Instance()->IsOrderTabOpen)
        StateService::Instance()->GoToOrderState();
    else
        HideEverything();
    // After the change of state has been handled.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        Weak(this, [this, shortcut] { GoToCondition(*shortcut->ShortcutCondition); }));
}

void OrderViewModel::GoToCondition(const DB::ContestRequirementContent& condition)
{
    using Label = DB::ContestRequirement::LabelType;
    // `IntValue` wins when it is at least 1, otherwise `IntValueOr` is used: 0 and 7 give 7. The
    // label decides whether that number is a category, a brand or an item.
    const int id = condition.IntValue >= 1 ? condition.IntValue : condition.IntValueOr;
    if (condition.Label == Label::Type) {
        ChooseCategory(id);
    } else if (condition.Label == Label::Brand) {
        // Opens all brands first, so an unknown brand id, which `ChooseBrand` ignores, still
        // leaves a filled list.
        SelectTab(PanelTypeEnum::BRANDS);
        ChooseBrand(id);
    } else if (const auto product = UserDataService()->GetProductByItemId(id);
               product && condition.Label == Label::SpecificItem) {
        // The condition names an item, while `ChooseProduct` wants a product id, hence the lookup.
        // An item without a product leads nowhere.
        ChooseProduct(product->ProductId, OrderTab::Brand);
    }
}
