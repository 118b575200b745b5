/*
 * Turns selection and highlighting into what each mode shows over its pieces. The handlers let the
 * base class pass the notice on first, then look the cell up and open or close a bubble. The
 * normal mode has one info bubble and the move and build modes one edit bubble, both held by the
 * delegate, so a selection has to end while the delegate that received it is still installed. The
 * stock mode keeps its popovers on the pieces, so several can be open at once.
 */
#include "world/list/ModeViewDelegates.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/camera/CameraController.h"
#include "world/furniture/FurnitureView.h"
#include "world/list/FurnitureListViewModel.h"
#include "world/overlays/FurnitureEditView.h"
#include "world/overlays/FurnitureInfoView.h"
#include "world/overlays/FurnitureStockPopover.h"

namespace {

using Vessa::Simulation::CameraController;

// Null while there is no game controller, so callers check the result.
Ptr<Korrin::Services::FurnitureService> Service()
{
    const auto game = GameController::Instance();
    return game ? game->FurnitureService : nullptr;
}

}

// The normal mode.

bool NormalModeViewDelegate::ShouldSelectItem(IndexPath indexPath)
{
    return HasCell(indexPath, false);
}

bool NormalModeViewDelegate::ShouldDeselectItem(IndexPath indexPath)
{
    // An item without a cell is refused here and in ShouldSelectItem alike.
    return HasCell(indexPath, true);
}

void NormalModeViewDelegate::ItemSelected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemSelected(indexPath);
    const auto view = GetFurnitureViewByIndexPath(indexPath);
    if (!view || !view->ViewModel())
        return;
    if (view->FurnitureTypeId() != FurnitureTypeIds::mannequin) {
        ShowInfo(view, true);
        return;
    }
    // A mannequin is dressed rather than described. It is let go at once, so that the next tap dresses it again
    // rather than only deselecting it.
    const auto states = Korrin::Services::StateService::Instance();
    // Both values are read before the deselection, which calls back into this delegate through
    // ItemDeselected.
    const bool isOwned = view->FurnitureNew()->IsOwnedFurniture();
    const int userFurnitureId = view->UserFurnitureId();
    if (CollectionView)
        CollectionView->DeselectItem(indexPath);
    // A mannequin that is not owned is only deselected: it gets neither the dressing state nor an
    // info bubble.
    if (states && isOwned)
        states->GoToDressUpMannequinState(userFurnitureId, 0, 0, 0);
}

void NormalModeViewDelegate::ItemDeselected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemDeselected(indexPath);
    // The same bubble serves selected and highlighted pieces. The old selection therefore has to
    // end before another piece is highlighted, or this call would close the new bubble.
    RemoveInfo();
}

void NormalModeViewDelegate::ItemHighlighted(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemHighlighted(indexPath);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath); view && view->ViewModel())
        ShowInfo(view, false);
}

void NormalModeViewDelegate::ItemUnhighlighted(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemUnhighlighted(indexPath);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath))
        view->SetFocused(false);
    RemoveInfo();
}

bool NormalModeViewDelegate::CanPerformAction(const Action&, IndexPath indexPath, const Handle<Object>&)
{
    const auto view = GetFurnitureViewByIndexPath(indexPath);
    const auto item = view ? view->ViewModel() : nullptr;
    // When this is false, the normal mode's tap goes on to select the piece, which opens its info
    // instead.
    return item && item->CanPerformAction();
}

void NormalModeViewDelegate::PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender)
{
    // The action is merely passed on; what the piece does comes from its own ActionCommand below.
    FurnitureListViewDelegate::PerformAction(action, indexPath, sender);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath); view && view->ViewModel())
        view->ViewModel()->ActionCommand.Execute();
}

// The hold gesture passes a share from 0 to 1. Without an open bubble the call does nothing.
void NormalModeViewDelegate::ShowProgress(float progress)
{
    if (_infoView)
        _infoView->ShowProgress(progress);
}

// A selected piece has the bubble over its top. A held one has it over its centre and is focused
// as well, until RemoveInfo ends that.
void NormalModeViewDelegate::ShowInfo(const Handle<FurnitureView>& view, bool selected)
{
    // One bubble at a time, whatever was left open.
    RemoveInfo();
    const auto& item = view->ViewModel();
    _infoView = SpawnView<FurnitureInfoView>(*view, selected ? view->BoundsTop() : view->BoundsCenter());
    if (!_infoView)
        return;
    const auto moved = [this, selected](const Handle<FurnitureView>& piece) {
        if (_infoView)
            Anchor(_infoView.Get(), *piece, selected ? piece->BoundsTop() : piece->BoundsCenter());
    };
    // Follows the one marker the bubble hangs on. The handler uses this delegate's bubble, so the
    // subscription is kept in a member and dropped with the bubble.
    _infoAnchoring = (selected ? view->BoundsTopChanged : view->BoundsCenterChanged).Subscribe(this, moved);
    _infoView->SetViewModel(item);
    _infoView->ShowSelected(selected);
    item->QuantityChanged();
    if (selected) {
        item->RefreshEstimateMessage();
    } else {
        _focused = view;
        view->SetFocused(true);
    }
}

void NormalModeViewDelegate::RemoveInfo()
{
    // The field is emptied before the call, so a repeated RemoveInfo finds no piece left to
    // unfocus. ShowInfo relies on this being callable with nothing open.
    if (const auto focused = std::exchange(_focused, nullptr))
        focused->SetFocused(false);
    _infoAnchoring.Reset();
    DespawnView(_infoView);
}

// The move and build modes.

bool MoveModeViewDelegate::ShouldSelectItem(IndexPath indexPath)
{
    return HasCell(indexPath, false);
}

bool MoveModeViewDelegate::ShouldDeselectItem(IndexPath indexPath)
{
    return HasCell(indexPath, true);
}

void MoveModeViewDelegate::ItemSelected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemSelected(indexPath);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath); view && view->ViewModel())
        StartEditing(view);
}

// Shared by the move and build modes. The camera's selection, the transparency of the other pieces
// and IsEdit are all undone in ItemDeselected, so anything added here needs its counterpart there.
// If the bubble cannot be spawned, the piece is still being edited until it is deselected.
void MoveModeViewDelegate::StartEditing(const Handle<FurnitureView>& view)
{
    // While the camera holds the piece, a drag of it pans only near the edges of the screen.
    if (const auto camera = CameraController::Instance())
        camera->Selection = view->GetObject();
    if (const auto service = Service())
        service->SetOtherFurnituresTransparent(view, true);
    const auto item = view->ViewModel();
    item->IsEdit = true;
    // Over the middle of the piece, and from there where it shows whole.
    RemoveEditView();
    _editView = SpawnView<FurnitureEditView>(*view, view->BoundsCenter());
    if (!_editView)
        return;
    // Before the view model, on which the bubble binds and reads the piece.
    _editView->FurnitureView = view;
    _editAnchoring = view->BoundsCenterChanged.Subscribe(this, [this](const Handle<FurnitureView>& piece) {
        if (_editView)
            Anchor(_editView.Get(), *piece, piece->BoundsCenter());
    });
    _editView->SetViewModel(item);
}

void MoveModeViewDelegate::ItemDeselected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemDeselected(indexPath);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath); view && view->ViewModel()) {
        if (const auto service = Service())
            service->SetOtherFurnituresTransparent(view, false);
        if (const auto camera = CameraController::Instance())
            camera->Selection = nullptr;
        view->ViewModel()->IsEdit = false;
    }
    // Outside the check, so the bubble goes even when the item no longer has a cell.
    RemoveEditView();
}

void MoveModeViewDelegate::RemoveEditView()
{
    _editAnchoring.Reset();
    DespawnView(_editView);
}

void BuildModeViewDelegate::ItemSelected(IndexPath indexPath)
{
    // Calls the common base rather than the move mode's version, which would start the edit before
    // the camera is sent to the piece.
    FurnitureListViewDelegate::ItemSelected(indexPath);
    const auto view = GetFurnitureViewByIndexPath(indexPath);
    if (!view || !view->ViewModel())
        return;
    // A piece just bought or taken from storage may stand where the player is not looking.
    if (const auto camera = CameraController::Instance())
        camera->FlyTo(view->ViewModel()->Position, true);
    StartEditing(view);
}

void BuildModeViewDelegate::ItemUnhighlighted(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemUnhighlighted(indexPath);
    // Takes away just the bubble; the camera's selection, the transparency and IsEdit last until
    // the piece is deselected.
    RemoveEditView();
}

// The stock mode.

void StockModeViewDelegate::ItemSelected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemSelected(indexPath);
    const auto view = GetFurnitureViewByIndexPath(indexPath);
    // A piece that already has a popover keeps it, so a repeated notice does not stack a second
    // one.
    if (!view || !view->ViewModel() || view->FurnitureStockPopover)
        return;
    view->FurnitureStockPopover = SpawnView<FurnitureStockPopover>(*view, view->BoundsTop());
    if (view->FurnitureStockPopover)
        view->FurnitureStockPopover->SetViewModel(view->ViewModel());
}

void StockModeViewDelegate::ItemDeselected(IndexPath indexPath)
{
    FurnitureListViewDelegate::ItemDeselected(indexPath);
    if (const auto view = GetFurnitureViewByIndexPath(indexPath))
        DespawnView(view->FurnitureStockPopover);
}

bool StockModeViewDelegate::CanPerformAction(const Action&, IndexPath indexPath, const Handle<Object>&)
{
    // Selection marks the pieces on offer in this mode, so an unselected one cannot be stocked.
    return HasCell(indexPath, true);
}

void StockModeViewDelegate::PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender)
{
    FurnitureListViewDelegate::PerformAction(action, indexPath, sender);
    // Runs StockCommand, where the normal mode would run ActionCommand on the same item.
    if (const auto view = GetFurnitureViewByIndexPath(indexPath); view && view->ViewModel())
        view->ViewModel()->StockCommand.Execute();
}
