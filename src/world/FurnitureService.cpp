/*
 * Keeps the furniture of the loaded boutique in step across three layers: saved rows, pieces in
 * FurnitureList and views in FurnitureViewList. AddFurnituresByBoutiqueId builds pieces from rows
 * and UnloadFurniture takes them out again, while views are registered and unregistered
 * separately, so a piece can be without one. Placeholders share the list with owned pieces, but
 * their rows are not added to the user data here. Lookups compare pointers to get from a row to
 * its piece or view, and FindView remembers the views it found. The type counts are built from
 * rows on first use and adjusted from then on.
 */
#include "world/FurnitureService.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserFurnitureMeta.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "services/analytics/Milestones.h"
#include "simulation/CharacterQueue.h"
#include "world/FurnitureChangeEvent.h"
#include "world/QoxaDisplayFurniture.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"

#include <algorithm>
#include <list>

namespace Korrin::Services {
namespace {

int CurrentBoutiqueId()
{
    // Before the game controller exists the id is 0, so the callers ask for the rows of boutique 0
    // instead of failing.
    const auto game = GameController::Instance();
    return game ? game->CurrentBoutiqueId : 0;
}

void Stage(const std::string& stage)
{
    Milestones::Stage("Startup_LoadShop_Fur", stage);
}

}

FurnitureService::FurnitureService(Ptr<::UserDataService> userDataService)
    : UserDataService(std::move(userDataService)), FurnitureChangeEvent(New<::FurnitureChangeEvent>())
{
    // A piece in play keeps what its row holds beside it: a failed commit that takes the rows back takes the pieces
    // back with them, or a rack would show, and later sell and save, what the save does not hold.
    if (UserDataService)
        _takenBack = UserDataService->TakenBack.Subscribe([this] { TakeBackAll(); });
}

void FurnitureService::AddFurnituresByBoutiqueId(int boutiqueId)
{
    Stage(fmt::format("Start:{}", boutiqueId));
    Stage("QueryCreate");
    const auto rows = UserDataService->GetUserFurnitureListByBoutiqueId(boutiqueId);
    Stage(fmt::format("Create:{}", rows.size()));
    Milestones::Stage("Startup_CreateFurniture", fmt::format("Start:{}", rows.size()));

    // What stands alone comes first, and what stands on a podium or hangs after it, so that its support is there.
    std::list<Piece> pieces;
    const auto self = Self(this);
    for (const auto& row : rows) {
        auto piece = New<QoxaFurniture>(self, row->Furniture, row, true, false);
        // An AttachedToId of 0 means that the piece stands alone. Pushing to the front reverses
        // the order of those pieces, while attached ones keep theirs: rows A, B on a podium, and C
        // end up as C, A, B.
        if (row->AttachedToId != 0)
            pieces.push_back(std::move(piece));
        else
            pieces.push_front(std::move(piece));
    }
    Milestones::Stage("Startup_CreateFurniture", "End");
    Stage("AddRange");
    Log::Info("FurnitureList:{}", FurnitureList.Count());
    for (const auto& piece : pieces) {
        // The piece joins the list that the scene follows before it joins the registers, as
        // AddToRegisterList may at once credit parked coins and refresh the register's view.
        FurnitureList.Add(piece);
        AddToRegisterList(piece);
    }
    Stage("RefreshOccupiedFurniture");
    RefreshOccupiedFurniture();
    Stage("End");
}

void FurnitureService::UnloadFurniture()
{
    // Goes from the end, so that RemoveAt does not shift the pieces still to come, and so that
    // what stands on a podium leaves before the podium, which comes earlier in the list.
    for (int index = FurnitureList.Count() - 1; index >= 0; --index) {
        // A copy of the pointer, not a reference into the list, keeps the piece alive after
        // RemoveAt.
        const Piece piece = FurnitureList[index];
        // The queue belongs to the row, which outlives the piece, so it has to be emptied here or
        // its people would still be in it after the unload.
        if (const auto queue = piece->UserFurniture->CharacterQueue())
            queue->Clear();
        RemoveFromRegisterList(piece);
        FurnitureList.RemoveAt(index);
    }
    RemoveAllPlaceHolder();
}

void FurnitureService::ResetCurrentFurnitureTypeCountDict()
{
    std::map<int, int> counts;
    // Known types start at 0, so that a reader finds an entry even for a type that has no piece in
    // the boutique.
    for (const auto& type : UserDataService->FurnitureTypeList())
        counts[type->FurnitureTypeId] = 0;
    // Counts rows and not pieces, which leaves out a placeholder whose row is not yet in the user
    // data. A row without a definition has no type to count under.
    for (const auto& row : UserDataService->GetUserFurnitureListByBoutiqueId(CurrentBoutiqueId()))
        if (row->Furniture)
            ++counts[row->Furniture->FurnitureTypeId];
    // The new counts replace the old ones in one step, so an exception while counting leaves the
    // old counts whole.
    _typeCounts = std::move(counts);
}

std::map<int, std::vector<int>> FurnitureService::_getFurnitureTypeInBoutiqueDict() const
{
    std::map<int, std::vector<int>> types;
    for (const auto& row : UserDataService->UserFurnitureList()) {
        if (row->ProductId != 0)
            continue;
        // The entry is made before the clean-up check, so a boutique whose unstocked pieces all
        // need cleaning is still present, with an empty list.
        auto& list = types[row->UserBoutiqueId];
        if (row->NextCleanUpTime == 0 && row->Furniture &&
            std::ranges::find(list, row->Furniture->FurnitureTypeId) == list.end())
            list.push_back(row->Furniture->FurnitureTypeId);
    }
    return types;
}

const std::map<int, int>& FurnitureService::CurrentFurnitureTypeCountDict()
{
    // Counted on the first request and then kept; RefreshFurnitureTypeCount or a reset has to
    // follow later changes. The result refers to the live map, so it shows those changes too.
    if (!_typeCounts)
        ResetCurrentFurnitureTypeCountDict();
    return *_typeCounts;
}

void FurnitureService::RefreshFurnitureTypeCount(int furnitureTypeId, int amount)
{
    // Drops the 0 that GetFurnitureTypeInId gives for an unknown name, which would otherwise get
    // an entry of its own.
    if (furnitureTypeId <= 0)
        return;
    if (!_typeCounts)
        ResetCurrentFurnitureTypeCountDict();
    (*_typeCounts)[furnitureTypeId] += amount;
}

bool FurnitureService::HasPlacedFurnitureType(int typeId)
{
    const auto& counts = CurrentFurnitureTypeCountDict();
    const auto found = counts.find(typeId);
    // Finding the type is not enough, since the reset enters known types with a count of 0.
    return found != counts.end() && found->second > 0;
}

void FurnitureService::AddUserFurnitureFromBoutiqueSlot(const std::string& userFurnitureMetaStr)
{
    const Json list = Json::Parse(userFurnitureMetaStr);
    for (const Json& item : list.Items()) {
        const UserFurnitureMeta meta = UserFurnitureMeta::FromJson(item);
        // Each saved entry becomes a new row in the user data and no piece is made, so the scene
        // does not change until the boutique is loaded.
        const auto row = New<DB::UserFurniture>();
        row->FurnitureId = meta.FurnitureId;
        row->PositionX = meta.PositionX;
        row->PositionY = meta.PositionY;
        row->PositionZ = meta.PositionZ;
        row->RotationY = meta.RotationY;
        row->AttachedToId = meta.AttachedToId;
        row->IsWallAttachedTo = meta.IsWallAttachedTo;
        row->TextureTilingAndOffsetX = meta.TextureTilingAndOffsetX;
        row->TextureTilingAndOffsetY = meta.TextureTilingAndOffsetY;
        row->TextureTilingAndOffsetZ = meta.TextureTilingAndOffsetZ;
        row->TextureTilingAndOffsetW = meta.TextureTilingAndOffsetW;
        // The row goes to the boutique that the layout names, which need not be the one on show.
        row->UserBoutiqueId = meta.UserBoutiqueId;
        row->FurnitureColorId = meta.FurnitureColorId;
        row->Furniture = UserDataService->GetFurniture(meta.FurnitureId);
        UserDataService->AddFurniture(row);
    }
}

void FurnitureService::RemoveAllFurniture(bool forceAllFurniture)
{
    // A copy: removing a piece unregisters its view.
    std::vector<Handle<FurnitureView>> removals, keep;
    for (const auto& view : std::vector(FurnitureViewList)) {
        if (!view || !view->ViewModel())
            continue;
        // Forcing lifts just this popover check; a piece that holds a product stays in either
        // case.
        if (!forceAllFurniture && view->ViewModel()->State != FurniturePopoverState::None) {
            // It stays for its popover, and so does the podium it stands on.
            if (view->Podium)
                keep.push_back(view->Podium);
            continue;
        }
        if (view->FurnitureNew()->OnSaleProductId == 0)
            removals.push_back(view);
        else if (view->Podium)
            keep.push_back(view->Podium);
    }
    // Podiums are sorted out after the loop, because one can be met before what it carries. An
    // empty podium first lands in removals, then the stocked piece on it puts it in keep, and this
    // step takes it off the removals.
    std::erase_if(removals,
                  [&](const Handle<FurnitureView>& view) { return std::ranges::find(keep, view) != keep.end(); });
    // The view is tested again, since removing an earlier piece may have taken this view or its
    // model along.
    for (const auto& view : removals)
        if (view && view->ViewModel())
            view->ViewModel()->RemoveFurniture();
}

FurnitureService::Piece FurnitureService::AddPlaceHolderFurniture(int furnitureId, float positionX, float positionZ,
                                                                  int rotationY)
{
    const auto info = UserDataService->GetFurniture(furnitureId);
    const auto color = UserDataService->GetDefaultFurnitureColor(furnitureId);
    const auto inventory = UserDataService->GetUserFurnitureInventory(furnitureId);
    // Without a definition there is nothing to place, so neither a row nor a list entry is made.
    if (!info)
        return nullptr;
    // Compares what the player owns with what stands in all boutiques: 3 owned and 2 placed leave
    // one to take from stock, while 3 and 3 leave none.
    const bool canTakeFromStock = inventory->Quantity - UserDataService->GetFurnitureCountOnMap(furnitureId) > 0;
    // This row is not handed to UserDataService, so until the piece is placed or bought the saved
    // rows and the type counts know nothing of it.
    const auto row = New<DB::UserFurniture>();
    row->FurnitureId = furnitureId;
    row->PositionX = positionX;
    row->PositionZ = positionZ;
    row->RotationY = rotationY;
    row->Furniture = info;
    row->UserBoutiqueId = CurrentBoutiqueId();
    row->FurnitureColorId = color ? color->FurnitureColorId : 0;
    // Loaded furniture passes true and false for the last two arguments; a placeholder passes
    // whether stock is left, and true.
    auto piece = New<QoxaFurniture>(Self(this), info, row, canTakeFromStock, true);
    FurnitureList.Add(piece);
    return piece;
}

void FurnitureService::RemovePlaceHolder(Piece furniture)
{
    // Owned pieces and an empty pointer are ignored, which lets RemoveAllPlaceHolder pass in the
    // whole list. The parameter is a copy, so the piece lives until the call ends.
    if (furniture && furniture->IsPlaceHolder())
        FurnitureList.Remove(furniture);
}

void FurnitureService::RemoveAllPlaceHolder()
{
    // Walks a copy, because RemovePlaceHolder takes entries out of FurnitureList during the loop.
    for (const Piece& piece : std::vector(FurnitureList.begin(), FurnitureList.end()))
        RemovePlaceHolder(piece);
}

void FurnitureService::Destroy()
{
    // Destroys the scene objects of the views and leaves the pieces in FurnitureList. The leading
    // colons pick the global function, as the bare name would find this method.
    for (const auto& view : FurnitureViewList)
        if (view)
            ::Destroy(view->GetObject());
}

void FurnitureService::RegisterFurnitureView(Handle<FurnitureView> view)
{
    FurnitureViewList.push_back(std::move(view));
}

void FurnitureService::UnregisterFurnitureView(Handle<FurnitureView> view)
{
    std::erase(FurnitureViewList, view);
    // The remembered views go along with the list entry, or the two maps would keep handles to a
    // view that is no longer registered.
    std::erase_if(_viewByRow, [&](const auto& entry) { return entry.second == view; });
    std::erase_if(_viewByPiece, [&](const auto& entry) { return entry.second == view; });
}

Handle<FurnitureView> FurnitureService::GetFurnitureView(int userFurnitureId) const
{
    const auto row = UserDataService->GetUserFurniture(userFurnitureId);
    return row ? GetFurnitureView(row) : nullptr;
}

namespace {

/// The view of `key` in `list`: the one remembered in `found` while it still shows `key`, else the first in the
/// list that does, remembered for the next time (an empty key is never remembered).
template <typename Key, typename Shows>
Handle<FurnitureView> FindView(const std::vector<Handle<FurnitureView>>& list,
                               std::map<const void*, Handle<FurnitureView>>& found, const Key& key, Shows shows)
{
    if (const auto it = key ? found.find(key.get()) : found.end(); it != found.end()) {
        // The maps are keyed by address and do not keep the row or piece alive, so a new object
        // can turn up at an old address. Asking the view what it shows now catches that, and also
        // a view that has moved on to another piece.
        if (it->second && it->second->ViewModel() && shows(*it->second))
            return it->second;
        // The outdated entry must go before the search, because emplace below does not overwrite a
        // key that is already there.
        found.erase(it);
    }
    for (const auto& view : list)
        if (view && view->ViewModel() && shows(*view)) {
            if (key)
                found.emplace(key.get(), view);
            return view;
        }
    // A miss is not remembered, so a view that is registered later is found by the next call.
    return nullptr;
}

} // namespace

Handle<FurnitureView> FurnitureService::GetFurnitureView(const Ptr<DB::UserFurniture>& row) const
{
    // Matches the row object itself and not its id. The search fills _viewByRow although the
    // method is const, so even this lookup writes shared state and belongs on the main thread.
    return FindView(FurnitureViewList, _viewByRow, row,
                    [&](const FurnitureView& view) { return view.UserFurniture() == row; });
}

Handle<FurnitureView> FurnitureService::GetFurnitureView(const Piece& furniture) const
{
    return FindView(FurnitureViewList, _viewByPiece, furniture,
                    [&](const FurnitureView& view) { return view.FurnitureNew() == furniture; });
}

void FurnitureService::SetAllFurnituresTransparent(bool value)
{
    for (const auto& view : FurnitureViewList)
        if (view)
            view->SetTransparent(value);
}

void FurnitureService::SetOtherFurnituresTransparent(Handle<FurnitureView> selected, bool value)
{
    // The selected piece and the views that can carry it are left as they are, so that possible
    // supports stand out. With nothing selected the call reaches all live views, and CanCarry is
    // not asked.
    for (const auto& view : FurnitureViewList)
        if (view && view != selected && !(selected && view->CanCarry(*selected)))
            view->SetTransparent(value);
}

FurnitureService::Piece FurnitureService::GetQoxaFurnitureByFurnitureId(int furnitureId) const
{
    // Several pieces can share a furniture id; the first in the list is given, be it owned or a
    // placeholder.
    for (const auto& piece : FurnitureList)
        if (piece->FurnitureId() == furnitureId)
            return piece;
    return nullptr;
}

int FurnitureService::GetFurnitureTypeInId(std::string_view typeName) const
{
    // The name must match exactly. An unknown one gives 0, which RefreshFurnitureTypeCount
    // ignores.
    for (const auto& type : UserDataService->FurnitureTypeList())
        if (type->Name == typeName)
            return type->FurnitureTypeId;
    return 0;
}

std::string FurnitureService::GetFurnitureTypeNameById(int typeId) const
{
    for (const auto& type : UserDataService->FurnitureTypeList())
        if (type->FurnitureTypeId == typeId)
            return type->Name;
    return {};
}

Ptr<QoxaDisplayFurniture>
FurnitureService::GetOrCreateDisplayFurnitureInfoDictionary(const Ptr<DB::Furniture>& furniture)
{
    // The first request makes the entry; later ones for the same id get it whatever definition they pass.
    Ptr<QoxaDisplayFurniture>& entry = _displayFurniture[furniture->FurnitureId];
    // A new entry starts out empty. If making the display object throws, the empty entry stays and
    // the next request tries again.
    if (!entry)
        entry = New<QoxaDisplayFurniture>(furniture);
    return entry;
}

std::vector<FurnitureService::Piece> FurnitureService::GetFurnituresByType(int furnitureTypeId,
                                                                           int furnitureTypeId2) const
{
    std::vector<Piece> found;
    // A second type of 0 or less is switched off, or the default of 0 would also match pieces of
    // type 0. Placeholders in the list are matched like owned pieces.
    for (const auto& piece : FurnitureList)
        if (piece->FurnitureTypeId() == furnitureTypeId ||
            (furnitureTypeId2 > 0 && piece->FurnitureTypeId() == furnitureTypeId2))
            found.push_back(piece);
    return found;
}

std::vector<FurnitureService::Piece> FurnitureService::GetEmptyFurnituresByType(int furnitureTypeId,
                                                                                int furnitureTypeId2) const
{
    std::vector<Piece> found;
    // A piece drops out if it is being stocked, has something attached, holds a product or has a
    // clean-up time set.
    for (const auto& piece : GetFurnituresByType(furnitureTypeId, furnitureTypeId2))
        if (!piece->IsStocking && piece->AttachmentId == 0 && piece->OnSaleProductId == 0 &&
            piece->NextCleanUpTime == 0)
            found.push_back(piece);
    return found;
}

int FurnitureService::getIdleFurnitureNumber() const
{
    int idle = 0;
    // Counts views, so a piece without a live view and model is left out. The conditions are those
    // of an unforced RemoveAllFurniture, but a podium that is kept there for what it carries can
    // count as idle here.
    for (const auto& view : FurnitureViewList)
        if (view && view->ViewModel() && view->ViewModel()->State == FurniturePopoverState::None &&
            view->FurnitureNew()->OnSaleProductId == 0)
            ++idle;
    return idle;
}

FurnitureService::Piece FurnitureService::FindLoaded(const Ptr<DB::UserFurniture>& row) const
{
    // Null means that the row has no loaded piece, as with rows of other boutiques; ReduceProduct
    // then changes the row directly.
    for (const auto& piece : FurnitureList)
        if (piece->UserFurniture == row)
            return piece;
    return nullptr;
}

}
