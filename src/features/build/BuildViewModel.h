#pragma once

#include "data/Rows.h"
#include "features/build/DecorateElementViewModel.h"
#include "features/build/DecorationLists.h"
#include "features/orders/PaymentGate.h"
#include "runtime/ObservableList.h"

class DecorateViewModel;
class SceneObject;
namespace Korrin::Services {
class SurfaceElement;
}
struct FurnitureUpdatedMessage;

/// The catalogue of the decorate screen: the furniture of a type or a maker, all furniture, the wallpapers or the floor
/// tiles that the player may put into the boutique on show, sorted and filtered, through a pool of at most
/// `UIItemsCount` cells that the view's grid moves along the list. Choosing a decoration hands it to the boutique: a
/// placeholder in build mode, the wallpaper painter or the floor-tile brush. Main thread only.
class BuildViewModel : public BaseViewModel {
public:
    enum class UIState { FurnitureGroups, Furniture };
    using Decoration = DecorationLists::Decoration;
    using Decorations = DecorationLists::Decorations;
    using Cell = Ptr<DecorateElementViewModel>;

    /// The most cells in the pool.
    static constexpr int UIItemsCount = 12;
    /// The makers that stand for the floor tiles and the wallpapers.
    static constexpr int FloorTileManufacturerId = 5;
    static constexpr int WallpaperManufacturerId = 6;

    explicit BuildViewModel(const Ptr<::DecorateViewModel>& owner);

    /// The list is on show; the view follows it.
    Property<bool> Active{this, "Active"};
    /// After every filter pass, with whether a choice of the filter narrows the list.
    Signal<bool> OnAssetsFiltered;
    Property<UIState> State{this, "State"};
    /// The type of the last list of a furniture type; -1 before one.
    Property<int> SelectedFurnitureTypeIndex{this, "SelectedFurnitureTypeIndex", -1};
    /// Pulsed after each sort that follows a load or a filter pass.
    Property<bool> TriggerRefresh{this, "TriggerRefresh"};
    Property<AssetSortOrder> FurnitureSortOrder{this, "FurnitureSortOrder", AssetSortOrder::LevelDescending};
    Property<int> ContentLength{this, "ContentLength"};
    /// Where the view is to scroll; announced on every write, for the view scrolls each time.
    Property<int> SetContentIndex{this, "SetContentIndex"};
    ObservableList<Cell> Elements;
    Property<bool> IsInitAssetSortOrderSet{this, "IsInitAssetSortOrderSet"};
    /// The chosen decoration, if any.
    Property<Decoration> SelectedElement{this, "SelectedElement"};
    /// A decoration that the next list is to scroll to and choose; the view clears it. 0 for none.
    int TargetDecorateElementId = 0;
    Command BackCommand{this, &BuildViewModel::OnBack};

    void Init();
    /// Shows a list. `param` is the furniture type or the maker, for the two kinds that take one.
    void OnShow(DecorateSubviewEnum buildType, int param, bool onSearch = false, const std::string& searchStr = {});
    /// Ends the mode that the list started, lets go of the chosen decoration and hides the list.
    void OnHide();

    /// The list after filter and sort, and as loaded.
    const Decorations& DecorationElements() const { return _decorationElements; }
    const Decorations& DefaultDecorationElements() const { return _defaultDecorationElements; }
    /// What the loaded list offers the filter panel.
    const FilterOptions& Options() const { return _options; }
    /// The expansion's preview, while the expansion list is on show.
    Handle<SceneObject> Shop() const { return _shop; }

    void SetDefaultDecorationElements(bool haveFurnitureType, bool haveManufacture);
    /// Nothing before a load has collected the options.
    void Filter(const FilterParm& filter);
    void SortFurniture(AssetSortOrder order);

    // The pool
    void SetAssetList();
    void CreateDecorationElementViewModels(int count);
    /// The cell at `wrapIndex` of the pool now shows the decoration at `realIndex` of the list.
    void OnInitItem(int wrapIndex, int realIndex);
    void ReInitAllItems(int startIndex);
    void UpdateTheDisplayList();
    /// The same as `UpdateTheDisplayList`.
    void UpdateFurnitureStates() { UpdateTheDisplayList(); }
    void UpdateAllElementStockValues();
    /// A listed wallpaper's shown price has changed.
    void UpdateDisplayCosts();

    // Choosing
    /// As a tap on the cell that shows it; nothing when no cell does.
    void SelectDecorateElement(int id, bool triggerRefresh);
    /// Returns the boutique's furniture and characters to their normal mode.
    void CancelBuild();
    /// Ends the build mode of a furniture list while one of its pieces is chosen, whichever cell is given; nothing
    /// asks for it today.
    bool SelectElement(const Cell& cell);
    void ChangeWallpaperComplete(bool success);

    virtual void OnBack() {}
    void Dispose() override;

private:
    void LoadFurniture(std::vector<Ptr<DB::Furniture>> furniture);
    void LoadFurnitureByType(int furnitureTypeId, bool onSearch, const std::string& searchStr);
    void LoadFurnitureByManufacturer(int manufacturerId, bool onSearch, const std::string& searchStr);
    void LoadAllFurniture();
    void LoadWallpapers(bool onSearch, const std::string& searchStr);
    void LoadFloorTiles(bool onSearch, const std::string& searchStr);
    void LoadBoutiqueExpand();
    void FinishLoad();
    bool IsListed(const DB::Furniture& furniture, bool onSearch) const;
    bool IsSurfaceListed(const IDecorationElement& surface, int questEventId) const;
    void OnUserFurnitureListChanged(const ListChange& change);
    void OnFurnitureUpdated(const FurnitureUpdatedMessage& message);
    Cell CellOf(const Decoration& decoration) const;
    void WatchDisplayCost(const Ptr<Korrin::Services::SurfaceElement>& surface);

    // BuildViewModel.Choosing.cpp
    void OnDecorationObjectSelected(const Cell& cell);
    void SelectElement(const Decoration& element);
    void DeselectElement();
    void OnFurnitureSelected(const Decoration& entry);
    void OnWallpaperSelected(const Decoration& wallpaper);
    void OnFloorTileSelected(const Decoration& floorTile);
    void ShowExistingCount(int count);
    void OnTileOrWallpaperCanceled();
    void HideSelectedUnlockButton();
    void CheckDisplayQuestLockedPopup(int questId);
    void OnUnlockDecoration(const Decoration& decoration);
    void FinishUnlock(const Cell& cell, const Decoration& decoration, bool isEarly, bool isGems, int cost);

    WeakPtr<::DecorateViewModel> _owner;
    Decorations _decorationElements;
    Decorations _defaultDecorationElements;
    FilterOptions _options;
    bool _hasOptions = false;
    DecorateSubviewEnum _buildType = DecorateSubviewEnum::None;
    Handle<SceneObject> _shop;
    Cell _selectedGemUnlock;
    /// The wallpapers and floor tiles whose price changes the catalogue follows: each once, for the catalogue's life.
    std::vector<WeakPtr<Korrin::Services::SurfaceElement>> _watchedSurfaces;
    PaymentGate _payments;
};

DESCRIBE_ENUM(BuildViewModel::UIState, FurnitureGroups, Furniture)
