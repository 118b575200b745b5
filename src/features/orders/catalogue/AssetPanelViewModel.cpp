/*
 * Runs the product catalogue. Picking a category or brand marks its element, stores the group's
 * products and derives the filter options; ApplyFilter then narrows and sorts them into
 * DisplayProductList. The list on screen takes cells from CreateCell and refills them through
 * FillCell, so a cell changes products, several cells may hold the same one, and a listed product
 * may have none. For that reason the selection and the open unlock offer are kept by product, in
 * _selectedProduct and _gemUnlock. Taps arrive in OnCellSelected, which explains, offers an unlock
 * for gems, or selects.
 */
#include "features/orders/catalogue/AssetPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "features/orders/OrderStatistics.h"
#include "features/orders/catalogue/ProductFilter.h"
#include "features/orders/catalogue/ProductSorting.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

using ProductState = ProductElementViewModel::ProductState;

namespace {

constexpr auto AllSprite = "category_all";

/// An early tutorial item counts only once the player has reached the level of its category.
bool IsInAllCategories(UserDataService& data, const DB::Product& product)
{
    // Only the mixed list applies this test; a bag's own category and its brand skip it.
    if (data.IsBagOrPurse(product.CategoryId))
        return false;
    if (!product.IsNUXEarlyItem)
        return true;
    const auto category = data.GetCategory(product.CategoryId);
    return category && data.UserData()->UserLevel >= category->UnlockLevel;
}

}

AssetPanelViewModel::AssetPanelViewModel()
{
    const auto data = UserDataService();
    // The panel holds the elements that hold this callback, so a strong reference back to the
    // panel would make a cycle.
    const auto select = Weak(this, &AssetPanelViewModel::SelectBrand);
    // Every maker's picture is its own; the one for all of them is drawn in ink.
    const auto all = New<ElementViewModel>(AllId, select, AllSprite);
    all->ChangeColor(Ui::Theme::ColorOf("ink"));
    BrandList.Add(all);
    for (const auto& brand : data->BrandList())
        BrandList.Add(New<ElementViewModel>(brand->BrandId, select, brand->BrandImagePath()));
    // ApplyFilter sorts by this, so the saved order is taken over before the filter is watched.
    AssetSortOrder = data->SortingParm->OrderViewSortOrder;
    AddDisposable(data->OrderFilterParm.Watch(Weak(this, &AssetPanelViewModel::ApplyFilter)));
}

// Only the elements are rebuilt here. The products shown stay those of the last group until a
// category or brand is selected.
void AssetPanelViewModel::Init(int uiTabGroup)
{
    // The categories do not change while the game runs: a tab opened again keeps its elements, and its list the cells
    // that show them.
    if (std::exchange(_tabGroup, uiTabGroup) == uiTabGroup && !CategoryList.IsEmpty())
        return;
    const auto select = Weak(this, &AssetPanelViewModel::SelectCategory);
    std::vector<Ptr<ElementViewModel>> elements;
    // Other tabs have no such element, so SelectCategory(AllId) finds nothing to mark there and
    // only logs.
    if (uiTabGroup == static_cast<int>(DB::CategoryUITabGroupEnum::FASHION))
        elements.push_back(New<ElementViewModel>(AllId, select, AllSprite));
    for (const auto& category :
         SortedBy(UserDataService()->CategoryList().Values(), [](const auto& row) { return row->Order; })) {
        if (static_cast<int>(category->UITabGroupEnum()) == uiTabGroup)
            elements.push_back(New<ElementViewModel>(category->CategoryId, select, category->CategoryImagePath(),
                                                     category->DisplayName));
    }
    CategoryList.Reset(std::move(elements));
}

void AssetPanelViewModel::SelectCategory(int categoryId)
{
    if (!MarkGroup(CategoryList, categoryId)) {
        Log::Info("_OnCategorySelected returned null: {}", categoryId);
        return;
    }
    const auto data = UserDataService();
    if (categoryId == AllId)
        ShowGroup(Filter(data->ProductList().Values(),
                         [&](const auto& product) { return IsInAllCategories(*data, *product); }),
                  true, true);
    else
        ShowGroup(data->GetProductListByCategory(categoryId), false, true);
}

void AssetPanelViewModel::SelectBrand(int brandId)
{
    if (!MarkGroup(BrandList, brandId)) {
        Log::Info("_OnBrandSelected returned null: {}", brandId);
        return;
    }
    const auto data = UserDataService();
    // All brands means the whole product list, with the bags and early tutorial items that the
    // mixed category list leaves out.
    ShowGroup(brandId == AllId ? data->ProductList().Values() : data->GetProductListByBrand(brandId), true,
              brandId == AllId);
}

// Categories and brands share _selectedGroup, so marking an element in one list unmarks the last
// one in the other. An unknown id returns false before anything has changed.
bool AssetPanelViewModel::MarkGroup(const ObservableList<Ptr<ElementViewModel>>& elements, int id)
{
    const auto element =
        FirstOrDefault(elements.Items(), [id](const auto& candidate) { return candidate->Index == id; });
    if (!element)
        return false;
    // The old element is unmarked before the new one is marked: when both are the same, the other
    // order would leave it unmarked.
    if (const auto last = std::exchange(_selectedGroup, element))
        last->IsSelected = false;
    element->IsSelected = true;
    return true;
}

// The flags say which options can narrow the group. A single category passes false, true, as only
// its brands differ; a single brand passes true, false.
void AssetPanelViewModel::ShowGroup(std::vector<Ptr<DB::Product>> products, bool withCategories, bool withBrands)
{
    _groupProducts = std::move(products);
    // ApplyFilter reads both the group and its options, so both must be in place before it runs.
    Options = ProductFilter::OptionsOf(_groupProducts, withCategories, withBrands);
    ApplyFilter();
}

// Going through ShowGroup with an empty group brings the options, the filter flag and the shown
// list up to date together. The selected product and an open unlock offer are left alone.
void AssetPanelViewModel::Clear()
{
    if (const auto last = std::exchange(_selectedGroup, nullptr))
        last->IsSelected = false;
    ShowGroup({}, false, false);
}

void AssetPanelViewModel::ApplyFilter()
{
    const ProductFilter filter(UserDataService()->OrderFilterParm, Options);
    FilterEnabled = filter.IsRestricting();
    // Starts from the whole group each time and not from the list last shown, so loosening the
    // filter brings products back.
    DisplayProductList = SortProducts(
        FilterEnabled ? Filter(_groupProducts, [&](const auto& product) { return filter.Passes(*product); })
                      : _groupProducts,
        AssetSortOrder);
}

// The order is stored twice: in the panel, where ApplyFilter reads it, and in the player's sorting
// parameters, from which the next panel starts.
void AssetPanelViewModel::SortAssets(::AssetSortOrder order)
{
    AssetSortOrder = order;
    UserDataService()->SortingParm->OrderViewSortOrder = order;
    UserDataService()->SortingParm.Notify();
    ApplyFilter();
}

// Cells handed out are also kept in _cells, which is how selection, refresh and the unlock buttons
// reach them later.
Ptr<ProductElementViewModel> AssetPanelViewModel::CreateCell()
{
    return _cells.emplace_back(New<ProductElementViewModel>(Weak(this, &AssetPanelViewModel::OnCellSelected),
                                                            Weak(this, &AssetPanelViewModel::UnlockWithGems)));
}

void AssetPanelViewModel::FillCell(const Cell& cell, int index) const
{
    // With 5 products, an index of -1 or 5 leaves the cell showing what it had. The selection mark
    // is worked out anew on each fill, as the cell may have held another product.
    if (const auto& products = DisplayProductList.Get(); index >= 0 && index < std::ssize(products))
        cell->UpdateAsset(products[index], products[index] == _selectedProduct);
}

int AssetPanelViewModel::GetIndexInContent(int productId) const
{
    // Searches the filtered and sorted list, so a product that the filter hides is not found even
    // if its group is open.
    return FindIndex(DisplayProductList.Get(),
                     [productId](const auto& product) { return product->ProductId == productId; });
}

void AssetPanelViewModel::SelectAssetByBrand(const Ptr<DB::Product>& product)
{
    if (!product)
        return;
    SelectBrand(product->BrandId);
    SelectListedProduct(product);
}

// Does nothing for a product without an item. If the item's category is not in the current tab,
// the group stays as it was, yet the product is still picked.
void AssetPanelViewModel::SelectAssetByCategory(const Ptr<DB::Product>& product)
{
    const auto item = product ? product->Item() : nullptr;
    if (!item)
        return;
    SelectCategory(item->CategoryId);
    SelectListedProduct(product);
}

void AssetPanelViewModel::SelectListedProduct(const Ptr<DB::Product>& product)
{
    if (SelectProduct(product))
        return;
    // Out of sight it has no cell of the list: a cell of its own answers as a tap on it would.
    const auto cell = New<ProductElementViewModel>(Weak(this, &AssetPanelViewModel::OnCellSelected),
                                                   Weak(this, &AssetPanelViewModel::UnlockWithGems));
    // This cell never joins _cells. A selection made through it lives on in _selectedProduct, from
    // which FillCell marks the real card when it scrolls into sight.
    cell->UpdateAsset(product, false);
    OnCellSelected(cell);
}

// True means that a cell held the product and was treated as tapped, not that the product is now
// selected: it may be locked or unavailable.
bool AssetPanelViewModel::SelectProduct(const Ptr<DB::Product>& product)
{
    const auto cell =
        FirstOrDefault(_cells, [&](const Cell& candidate) { return candidate->Product.Get() == product; });
    if (cell)
        OnCellSelected(cell);
    return static_cast<bool>(cell);
}

// Raises no event; OnCellSelected tells the listeners itself.
void AssetPanelViewModel::DeselectProduct()
{
    _selectedProduct = nullptr;
    for (const Cell& cell : _cells)
        cell->IsSelected = false;
}

void AssetPanelViewModel::CloseGemUnlock()
{
    if (const auto product = std::exchange(_gemUnlock, nullptr)) {
        // Cells are matched by what they hold now, so one refilled with another product since the
        // offer was made is passed over.
        for (const Cell& cell : _cells)
            if (cell->Product.Get() == product)
                cell->ShowUnlockButtons(false);
    }
}

void AssetPanelViewModel::RefreshCells()
{
    // A cell that has not been filled yet has no product and is skipped.
    for (const Cell& cell : _cells) {
        if (cell->Product.Get())
            cell->Refresh();
    }
}

void AssetPanelViewModel::OnCellSelected(const Cell& cell)
{
    const auto product = cell->Product.Get();
    // Listeners are told and the marks cleared before the checks below, so a tap that ends in an
    // alert or an unlock offer also ends the earlier selection.
    OnProductSelected.Raise(nullptr);
    DeselectProduct();
    if (ExplainIfUnavailable(*cell))
        return;
    // A tap on a product that cannot be had yet leaves the unlock offer of another where it is; any other tap
    // closes it.
    if (product != _gemUnlock)
        CloseGemUnlock();
    // A cell that waits out of sight may hold the same product.
    const auto cells = Filter(_cells, [&](const Cell& other) { return other->Product.Get() == product; });
    if (cell->State == ProductState::Locked) {
        // A product that waits for a quest gets no gem offer, unless the user is marked as
        // cheating.
        if (product->UnlockQuestId != 0 && !UserDataService()->UserData()->IsCheating)
            return;
        // A second tap on the product already on offer skipped the close above, so its buttons are
        // closed here before they are shown again.
        CloseGemUnlock();
        for (const Cell& same : cells)
            same->ShowUnlockButtons(true);
        _gemUnlock = product;
        return;
    }
    // Stored and marked before the event, so that listeners find the new selection in place.
    _selectedProduct = product;
    for (const Cell& same : cells)
        same->IsSelected = true;
    OnProductSelected.Raise(product);
}

// True means that the tap goes no further, even where no alert was shown, as for a hidden product
// that has no quest and is not downloading.
bool AssetPanelViewModel::ExplainIfUnavailable(const ProductElementViewModel& cell)
{
    const auto game = GameController::Instance();
    const DB::Product& product = *cell.Product.Get();
    if (cell.State == ProductState::Hidden) {
        if (product.UnlockQuestId > 0)
            ShowAlert(
                AlertFactory::CreateLockedByQuestPopup(game->QuestService()->GetQuestTitle(product.UnlockQuestId)));
        else if (cell.IsDownloading)
            game->ShowBundleDownloadingAlert();
        return true;
    }
    // With boutique 3 current, products with boutique id 0 or 3 pass on, while one with id 2 is
    // explained and stopped.
    if (product.BoutiqueId < 1 || product.BoutiqueId == game->CurrentBoutiqueId)
        return false;
    if (const auto boutique = UserDataService()->GetBoutique(product.BoutiqueId))
        ShowAlert(AlertFactory::CreateBoutiqueLockedItem(product.Name, boutique->BoutiqueName));
    return true;
}

void AssetPanelViewModel::UnlockWithGems(const Cell& cell)
{
    const auto product = cell->Product.Get();
    const auto [gems, isGems] = UserDataService()->GetUnlockItemCost(product);
    if (!isGems || cell->State != ProductState::Locked)
        return;
    // Asked before the payment starts, so the gate stays free. Listeners get the full price, not
    // the amount that is lacking.
    if (!UserDataService()->CanSpendGem(gems)) {
        OnNotEnoughGems.Raise(gems);
        return;
    }
    // Captures the product and price but not the cell, which may hold another product by the time
    // the answer comes.
    const auto finish = Keep(this, [this, product, gems](bool paid) {
        if (paid)
            FinishUnlock(product, gems);
    });
    // The unlock is written within the payment and finish follows it, so the cells that
    // FinishUnlock refreshes can already read the product as unlocked.
    _payments.Spend({gems, true}, TransactionPlace::EARLY_UNLOCK_PRODUCT, finish,
                    fmt::format("brand_{}", product->BrandId),
                    [product] { UserDataService()->AddUserUnlockItem(*product); });
}

void AssetPanelViewModel::FinishUnlock(const Ptr<DB::Product>& product, int gems)
{
    const auto game = GameController::Instance();
    // Quests and events both count an early unlock as designing the product.
    game->QuestService()->DesignProduct(product);
    EventController::Instance()->DesignProduct(product);
    OrderStatistics::UnlockedEarly(*product, gems);
    CloseGemUnlock();
    RefreshCells();
    game->ShowUnlockDressupItemPopup(product, [game] { game->MainMenu()->TryShowSpendGemRewardTicketViewModel(); });
}
