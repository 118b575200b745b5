#pragma once

#include "features/orders/PaymentGate.h"
#include "features/orders/catalogue/ProductElementViewModel.h"
#include "features/settings/ElementViewModel.h"
#include "player/FilterParm.h"
#include "player/SortParm.h"
#include "runtime/ObservableList.h"

/// The order screen's catalogue: the categories and brands, the products of the chosen one, and the few cells that the
/// grid shows them in. It answers taps on products that cannot be had yet, and passes the others on.
class AssetPanelViewModel : public BaseViewModel {
public:
    /// The element, first in its list, that stands for every category or brand.
    static constexpr int AllId = 0;

    AssetPanelViewModel();

    ObservableList<Ptr<ElementViewModel>> CategoryList;
    ObservableList<Ptr<ElementViewModel>> BrandList;
    /// Filtered and sorted.
    Property<std::vector<Ptr<DB::Product>>> DisplayProductList{this, "DisplayProductList"};
    Property<::AssetSortOrder> AssetSortOrder{this, "AssetSortOrder"};
    Property<bool> FilterEnabled{this, "FilterEnabled"};
    /// What the filter panel is to offer for the chosen group.
    FilterOptions Options;
    Command SortAssetsCommand{this, &AssetPanelViewModel::SortAssets};

    /// With a product that can be designed or ordered here, or with none after a tap on any other.
    Signal<Ptr<DB::Product>> OnProductSelected;
    Signal<int> OnNotEnoughGems;

    /// Lists the categories of a tab, a `CategoryUITabGroupEnum`.
    void Init(int uiTabGroup);
    /// An id without an element changes nothing.
    void SelectCategory(int categoryId);
    void SelectBrand(int brandId);
    /// None until a group has been chosen.
    const Ptr<ElementViewModel>& SelectedGroup() const { return _selectedGroup; }
    /// Empties the list, and forgets the chosen group.
    void Clear();

    /// The grid asks for as many as it can show at once.
    Ptr<ProductElementViewModel> CreateCell();
    void FillCell(const Ptr<ProductElementViewModel>& cell, int index) const;
    /// -1 when it is not listed.
    int GetIndexInContent(int productId) const;
    /// As a tap on its cell does; false when it has none.
    bool SelectProduct(const Ptr<DB::Product>& product);
    /// Chooses the product's brand, or the category of its item, and then the product, as a tap on its cell would.
    /// Without an item there is no category to choose, and nothing happens.
    void SelectAssetByBrand(const Ptr<DB::Product>& product);
    void SelectAssetByCategory(const Ptr<DB::Product>& product);
    /// Clears the selection; an unlock offer stays open.
    void DeselectProduct();
    void RefreshCells();

private:
    using Cell = Ptr<ProductElementViewModel>;

    void SelectListedProduct(const Ptr<DB::Product>& product);
    bool MarkGroup(const ObservableList<Ptr<ElementViewModel>>& elements, int id);
    void ShowGroup(std::vector<Ptr<DB::Product>> products, bool withCategories, bool withBrands);
    void ApplyFilter();
    void SortAssets(::AssetSortOrder order);
    void OnCellSelected(const Cell& cell);
    bool ExplainIfUnavailable(const ProductElementViewModel& cell);
    /// Hides the unlock buttons of the locked product that shows them.
    void CloseGemUnlock();
    void UnlockWithGems(const Cell& cell);
    void FinishUnlock(const Ptr<DB::Product>& product, int gems);

    int _tabGroup = -1;
    Ptr<ElementViewModel> _selectedGroup;
    std::vector<Ptr<DB::Product>> _groupProducts;
    Ptr<DB::Product> _selectedProduct;
    /// The locked product whose cells offer its unlock.
    Ptr<DB::Product> _gemUnlock;
    std::vector<Cell> _cells;
    PaymentGate _payments;
};
