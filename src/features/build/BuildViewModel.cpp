/*
 * Fills the decoration catalogue for the chosen tab and keeps a small pool of cells in step with a
 * long list. OnShow settles the build type and calls one loader, which gathers the entries, binds
 * their SelectAction and ends in FinishLoad. That keeps an unfiltered copy, from which Filter and
 * SortFurniture make the list on view, _decorationElements. As the grid scrolls, OnInitItem gives
 * a cell another place of that list. Expanding the boutique is a case apart: it loads a shop and
 * no list. OnHide takes back what the tab changed in the world.
 */
#include "features/build/BuildViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "features/build/DecorateViewModel.h"
#include "features/quests/QuestService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "world/FloorTileService.h"
#include "world/FurnitureMessages.h"
#include "world/FurnitureService.h"
#include "world/QoxaDisplayFurniture.h"
#include "world/WallpaperService.h"
#include "world/camera/CameraController.h"
#include "world/surfaces/QoxaFloorTile.h"
#include "world/surfaces/QoxaWallpaper.h"

using enum DecorateSubviewEnum;
using Vessa::Simulation::CameraController;

namespace {

// False while the game or its quest service is absent, so what depends on an event stays hidden
// until both are there.
bool IsQuestEventOpen(int questEventId)
{
    const auto game = GameController::Instance();
    return game && game->QuestService() && game->QuestService()->IsQuestEventAvaliable(questEventId);
}

/// The texts that a search looks in: the colours, the features and the name, each in lower case.
bool MatchesSearch(UserDataService& data, const ColorTagIds& colours, const FeatureTagIds& features,
                   const std::string& name, const std::string& searchStr, bool isNameFirst)
{
    // Lowers the text but not searchStr, which must come in lower case already: "Red" would not be
    // found in "red chair".
    const auto contains = [&](const std::string& text) { return Strings::Contains(Strings::ToLower(text), searchStr); };
    // The flag moves the name's test to the front or the end. It changes the order of the work and
    // not the result.
    if (isNameFirst && contains(name))
        return true;
    for (const int tag : colours) {
        // Tags of zero or below name nothing and are skipped.
        if (tag > 0 && contains(data.GetColorTagNames({tag})))
            return true;
    }
    for (const int tag : features) {
        if (tag > 0 && contains(data.GetFeatureTagNames({tag})))
            return true;
    }
    return !isNameFirst && contains(name);
}

}

BuildViewModel::BuildViewModel(const Ptr<::DecorateViewModel>& owner) : _owner(owner) {}

void BuildViewModel::Init()
{
    // Emptied first, because CreateDecorationElementViewModels keeps a pool that already has the
    // right count; this way a second Init gets fresh cells.
    Elements.Reset({});
    CreateDecorationElementViewModels(UIItemsCount);
    SelectedFurnitureTypeIndex = -1;
    if (const auto game = GameController::Instance(); game && game->FurnitureService)
        AddDisposable(
            game->FurnitureService->FurnitureList.Changed.Subscribe(this, &BuildViewModel::OnUserFurnitureListChanged));
    Subscribe<FurnitureUpdatedMessage>(this, &BuildViewModel::OnFurnitureUpdated);
    IsInitAssetSortOrderSet = true;
    // Starts from the hidden state: nothing selected and Active off.
    OnHide();
}

void BuildViewModel::OnShow(DecorateSubviewEnum buildType, int param, bool onSearch, const std::string& searchStr)
{
    _buildType = buildType;
    // Two manufacturer ids stand for the floor tiles and the wallpapers. They are turned into
    // those build types here, so that OnHide later cancels the right service as well.
    if (buildType == BuildFurnitureByManufacturer && param == FloorTileManufacturerId)
        _buildType = BuildFloorTile;
    else if (buildType == BuildFurnitureByManufacturer && param == WallpaperManufacturerId)
        _buildType = BuildWallpaper;
    // The expansion and unknown types load no list. Clearing the last tab's entries makes them
    // leave at the check for an empty list below.
    _decorationElements.clear();

    const auto game = GameController::Instance();
    // Lets the walls and the floor be seen while they are decorated; OnHide makes the furniture
    // solid again.
    const auto setFurnitureTransparent = [&] {
        if (game && game->FurnitureService)
            game->FurnitureService->SetAllFurnituresTransparent(true);
    };
    switch (_buildType) {
    case BuildFurnitureByType: LoadFurnitureByType(param, onSearch, searchStr); break;
    case BuildFurnitureByManufacturer: LoadFurnitureByManufacturer(param, onSearch, searchStr); break;
    case BuildWallpaper:
        setFurnitureTransparent();
        LoadWallpapers(onSearch, searchStr);
        break;
    case BuildFloorTile:
        setFurnitureTransparent();
        LoadFloorTiles(onSearch, searchStr);
        break;
    case BuildExpand: LoadBoutiqueExpand(); break;
    case BuildAllFurniture: LoadAllFurniture(); break;
    default: break;
    }
    if (_buildType != BuildExpand)
        Active = true;
    if (_decorationElements.empty())
        return;
    SortFurniture(FurnitureSortOrder);
    TriggerRefresh = true;
    if (TargetDecorateElementId >= 1) {
        // Searched after the sort, since the index is a place in the sorted and filtered list. A
        // target that the filter has removed is not scrolled to.
        const int index =
            FindIndex(_decorationElements, [&](const Decoration& x) { return x->GetId() == TargetDecorateElementId; });
        // The sort has already put the view at the top.
        if (index > 0)
            SetContentIndex = index;
    }
}

// Boutique 0 on a row fits every boutique. A hidden row needs an unlock, a cheating user or an
// open quest event, and the event does not count in a search: such a piece shows on its tab but is
// not found by searching.
bool BuildViewModel::IsListed(const DB::Furniture& furniture, bool onSearch) const
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    // Without a game this is 0, which leaves just the rows that fit every boutique.
    const int boutiqueId = game ? game->CurrentBoutiqueId : 0;
    if (furniture.BoutiqueId != 0 && furniture.BoutiqueId != boutiqueId)
        return false;
    if (!furniture.IsHidden)
        return true;
    const bool isUnlocked = data->HasUserUnlockItem(furniture) || data->UserData()->IsCheating;
    return isUnlocked || (!onSearch && IsQuestEventOpen(furniture.QuestEventId));
}

void BuildViewModel::LoadFurnitureByType(int furnitureTypeId, bool onSearch, const std::string& searchStr)
{
    SelectedFurnitureTypeIndex = furnitureTypeId;
    GameController::StartProfile("_loadFurnitureByType");
    const auto data = UserDataService();
    // The cheap tests on type and listing come first, so the tag names are looked up for the rows
    // that pass them.
    auto furniture = ::Filter(data->FurnitureList(), [&](const Ptr<DB::Furniture>& row) {
        return row->FurnitureTypeId == furnitureTypeId && IsListed(*row, onSearch) &&
               (!onSearch || MatchesSearch(*data, row->GetColorTagIds(), row->GetFeatureTagIds(), row->DisplayName,
                                           searchStr, false));
    });
    Log::Info("_loadFurnitureByType:      furnitureList.Count: {}", furniture.size());
    GameController::EndProfile("_loadFurnitureByType", false);
    GameController::StartProfile("_loadFurnitureByType2");
    LoadFurniture(std::move(furniture));
    GameController::EndProfile("_loadFurnitureByType2", false);
}

void BuildViewModel::LoadFurnitureByManufacturer(int manufacturerId, bool onSearch, const std::string& searchStr)
{
    const auto data = UserDataService();
    LoadFurniture(::Filter(data->FurnitureList(), [&](const Ptr<DB::Furniture>& row) {
        return row->ManufacturerId == manufacturerId && IsListed(*row, onSearch) &&
               (!onSearch || MatchesSearch(*data, row->GetColorTagIds(), row->GetFeatureTagIds(), row->DisplayName,
                                           searchStr, false));
    }));
}

void BuildViewModel::LoadAllFurniture()
{
    LoadFurniture(::Filter(UserDataService()->FurnitureList(),
                           [&](const Ptr<DB::Furniture>& row) { return IsListed(*row, false); }));
}

void BuildViewModel::LoadFurniture(std::vector<Ptr<DB::Furniture>> furniture)
{
    // Highest unlock level first, and within a level the highest id: (12, 5), (12, 3), (9, 40).
    // This is the order that the unfiltered copy keeps.
    std::ranges::stable_sort(furniture, [](const auto& a, const auto& b) {
        return std::pair(a->UnlockLevel, a->FurnitureId) > std::pair(b->UnlockLevel, b->FurnitureId);
    });
    _decorationElements.clear();
    const auto game = GameController::Instance();
    if (game && game->FurnitureService) {
        for (const auto& row : furniture) {
            // The service hands out entries that it keeps, so the action below is bound anew on
            // each load and replaces the one from the load before.
            const Decoration entry = game->FurnitureService->GetOrCreateDisplayFurnitureInfoDictionary(row);
            if (!entry)
                continue;
            // The service keeps the entry, so it holds no reference back to it.
            entry->SelectAction = Weak(this, [this, weakEntry = WeakPtr<IDecorationElement>(entry)] {
                if (const auto chosen = weakEntry.Lock())
                    OnFurnitureSelected(chosen);
            });
            _decorationElements.push_back(entry);
        }
    }
    FinishLoad();
}

// Unlike IsListed, an open quest event counts in a search too, and cheating makes no difference.
bool BuildViewModel::IsSurfaceListed(const IDecorationElement& surface, int questEventId) const
{
    return !surface.GetIsHidden() || UserDataService()->HasUserUnlockItem(surface) || IsQuestEventOpen(questEventId);
}

void BuildViewModel::LoadWallpapers(bool onSearch, const std::string& searchStr)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    _decorationElements.clear();
    if (game && game->WallpaperService) {
        for (const auto& row : data->GetWallpaperTableByBoutiqueId(game->CurrentBoutiqueId)) {
            const auto wallpaper = game->WallpaperService->GetQoxaWallpaper(row->WallpaperId);
            if (!wallpaper)
                continue;
            wallpaper->SelectAction = Weak(this, [this, weak = WeakPtr<IDecorationElement>(wallpaper)] {
                if (const auto chosen = weak.Lock())
                    OnWallpaperSelected(chosen);
            });
            // Comes before the checks below, so a surface that they leave out is watched as well.
            WatchDisplayCost(wallpaper);
            if (!IsSurfaceListed(*wallpaper, row->QuestEventId))
                continue;
            // Surfaces are matched by name first, furniture by its tags first.
            if (onSearch && !MatchesSearch(*data, row->GetColorTagIds(), row->GetFeatureTagIds(), row->DisplayName,
                                           searchStr, true))
                continue;
            _decorationElements.push_back(wallpaper);
        }
    }
    FinishLoad();
}

void BuildViewModel::LoadFloorTiles(bool onSearch, const std::string& searchStr)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    _decorationElements.clear();
    if (game && game->FloorTileService) {
        // The ids come from the service, so unlike the wallpapers no boutique is asked for here.
        // The row with the tags and the name is the tile's own Cover.
        for (const int floorTileId : game->FloorTileService->QoxaFloorTileListIds()) {
            const auto tile = game->FloorTileService->GetQoxaFloorTile(floorTileId);
            if (!tile)
                continue;
            tile->SelectAction = Weak(this, [this, weak = WeakPtr<IDecorationElement>(tile)] {
                if (const auto chosen = weak.Lock())
                    OnFloorTileSelected(chosen);
            });
            WatchDisplayCost(tile);
            const auto& row = *tile->Cover;
            if (!IsSurfaceListed(*tile, row.QuestEventId))
                continue;
            if (onSearch &&
                !MatchesSearch(*data, row.GetColorTagIds(), row.GetFeatureTagIds(), row.DisplayName, searchStr, true))
                continue;
            _decorationElements.push_back(tile);
        }
    }
    FinishLoad();
}

void BuildViewModel::WatchDisplayCost(const Ptr<Korrin::Services::SurfaceElement>& surface)
{
    // Each once: every list of wallpapers or floor tiles would otherwise add one more refresh per change.
    std::erase_if(_watchedSurfaces, [](const auto& watched) { return watched.expired(); });
    if (std::ranges::any_of(_watchedSurfaces, [&](const auto& watched) { return watched.lock() == surface; }))
        return;
    // Held weakly, so that watching does not keep a surface alive; the ended ones were dropped
    // above before the comparison.
    _watchedSurfaces.push_back(surface);
    AddDisposable(surface->DisplayCostChanged.Subscribe(this, &BuildViewModel::UpdateDisplayCosts));
}

void BuildViewModel::UpdateDisplayCosts()
{
    UpdateTheDisplayList();
}

// The order matters: Filter does nothing until the options have been collected, and it works from
// the copy that the first step takes.
void BuildViewModel::FinishLoad()
{
    SetDefaultDecorationElements(true, true);
    SetAssetList();
    Filter(*UserDataService()->DecoFilterParm.Get());
}

void BuildViewModel::LoadBoutiqueExpand()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    // Kept before the shop is loaded and the camera turned, since OnHide flies back to this place.
    if (const auto camera = CameraController::Instance())
        game->LastCameraPosition = camera->TargetPosition();
    // Loads the shop as it would be one level up: at level 3 it asks for level 4. When nothing is
    // loaded the camera keeps its direction.
    _shop = game->LoadShop(game->CurrentBoutiqueId, game->CurrentBoutiqueLevel + 1, true);
    if (_shop)
        game->SetCameraToIniaialYaw();
}

void BuildViewModel::SetDefaultDecorationElements(bool haveFurnitureType, bool haveManufacture)
{
    // The list before any filter. The choices on offer are collected from it too, so they do not
    // shrink as filters are applied.
    _defaultDecorationElements = _decorationElements;
    _options = DecorationLists::CollectOptions(_defaultDecorationElements, haveFurnitureType, haveManufacture);
    _hasOptions = true;
}

void BuildViewModel::Filter(const FilterParm& filter)
{
    if (!_hasOptions)
        return;
    // Starts from the unfiltered list and not from the last result, so loosening a filter brings
    // entries back.
    auto result = DecorationLists::Filter(_defaultDecorationElements, filter, _options);
    _decorationElements = std::move(result.Shown);
    SetAssetList();
    SortFurniture(FurnitureSortOrder);
    TriggerRefresh = true;
    // Raised last, when the cells and the length already fit the new list.
    OnAssetsFiltered.Raise(result.IsActive);
}

void BuildViewModel::SortFurniture(AssetSortOrder order)
{
    OnBack();
    // Remembered, so that later loads and filters sort in the same order.
    FurnitureSortOrder = order;
    _decorationElements = DecorationLists::Sort(_decorationElements, order);
    // A new order makes the old position meaningless, so the view goes back to the top.
    ReInitAllItems(0);
}

void BuildViewModel::CreateDecorationElementViewModels(int count)
{
    // Cells are reused while the count stays the same. Any other count replaces them all, so a
    // cell must not be held across a load or a filter without expecting it to have left the pool.
    if (Elements.Count() == count)
        return;
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(New<DecorateElementViewModel>(Self(this),
                                                      Weak(this, &BuildViewModel::OnDecorationObjectSelected),
                                                      Weak(this, &BuildViewModel::OnUnlockDecoration)));
    Elements.Reset(std::move(cells));
}

void BuildViewModel::SetAssetList()
{
    // A list shorter than the pool gets fewer cells: 5 entries make 5 cells, so none is left
    // without a DisplayObject.
    const int count = std::min<int>(UIItemsCount, std::ssize(_decorationElements));
    CreateDecorationElementViewModels(count);
    for (int i = 0; i < count; ++i) {
        Elements[i]->DisplayObject = _decorationElements[i];
        Elements[i]->UpdateElement();
    }
}

// The wrapIndex names the cell and the realIndex the place in the list: (3, 23) makes cell 3 show
// entry 23.
void BuildViewModel::OnInitItem(int wrapIndex, int realIndex)
{
    // Near the end of the list the grid hands out places beyond it; those cells stay as they are.
    if (wrapIndex < 0 || wrapIndex >= Elements.Count() || realIndex < 0 || realIndex >= std::ssize(_decorationElements))
        return;
    Elements[wrapIndex]->DisplayObject = _decorationElements[realIndex];
    Elements[wrapIndex]->UpdateElement();
}

// Fills the cells from the start of the list whatever startIndex is, and passes startIndex on as
// the place to scroll to. The length is set first, so the index belongs to the new list.
void BuildViewModel::ReInitAllItems(int startIndex)
{
    for (int i = 0; i < Elements.Count(); ++i)
        OnInitItem(i, i);
    ContentLength = static_cast<int>(_decorationElements.size());
    SetContentIndex = startIndex;
}

void BuildViewModel::UpdateTheDisplayList()
{
    for (const Cell& cell : Elements.Items())
        cell->UpdateElement();
}

// The lighter refresh, for when the stock has changed and the rest of each cell still holds.
void BuildViewModel::UpdateAllElementStockValues()
{
    for (const Cell& cell : Elements.Items())
        cell->UpdateStockAvailable();
}

void BuildViewModel::OnHide()
{
    const auto game = GameController::Instance();
    // The build type still names the tab that was open, which decides what has to be cancelled.
    // Cancelling comes before the general deselection below.
    switch (_buildType) {
    case BuildFurnitureByType:
    case BuildFurnitureByManufacturer: CancelBuild(); break;
    case BuildWallpaper:
        if (game && game->WallpaperService)
            game->WallpaperService->Cancel();
        if (game && game->FurnitureService)
            game->FurnitureService->SetAllFurnituresTransparent(false);
        break;
    case BuildFloorTile:
        if (game && game->FloorTileService)
            game->FloorTileService->CancelBrush();
        if (game && game->FurnitureService)
            game->FurnitureService->SetAllFurnituresTransparent(false);
        break;
    default: break;
    }
    DeselectElement();
    if (game)
        game->CanClickToClose = true;
    Active = false;
    // Holds a shop only after an expansion, when LoadBoutiqueExpand has also stored the camera's
    // place to return to.
    if (_shop && game) {
        if (const auto camera = CameraController::Instance())
            camera->FlyTo(game->LastCameraPosition, true);
        // The member is emptied as the shop is handed over, so hiding twice does not unload it
        // twice.
        GameController::Unload(std::exchange(_shop, {}));
    }
}

void BuildViewModel::OnUserFurnitureListChanged(const ListChange& change)
{
    const auto game = GameController::Instance();
    // A removal changes how many pieces the cells must show, and matters just while the tab is
    // open. Other changes to the list are ignored here.
    if (!game || !game->IsDecorateTabOpen || change.Action != ListChange::Kind::Remove)
        return;
    DeselectElement();
    UpdateTheDisplayList();
}

// Placing or changing a piece ends the selection. A removal is left to OnUserFurnitureListChanged,
// which refreshes the cells as well.
void BuildViewModel::OnFurnitureUpdated(const FurnitureUpdatedMessage& message)
{
    if (message.UpdateType != FurnitureUpdateType::Remove)
        DeselectElement();
}

// Finds the cell that shows the decoration now, or null when it is scrolled away. A null
// decoration matches the first cell without a DisplayObject, so callers with a selection that may
// be empty must test it themselves.
BuildViewModel::Cell BuildViewModel::CellOf(const Decoration& decoration) const
{
    return FirstOrDefault(Elements.Items(), [&](const Cell& cell) { return cell->DisplayObject == decoration; });
}

// Tells the furniture and the character views to go back to normal. It does not touch
// SelectedElement itself.
void BuildViewModel::CancelBuild()
{
    Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
}

void BuildViewModel::Dispose()
{
    BaseViewModel::Dispose();
}

DESCRIBE(BuildViewModel)
{
    Base<BaseViewModel>();
}
