/*
 * Wraps the furniture service's pieces in item view models and carries out changes of mode. Init
 * copies the pieces already there and then subscribes, so later gains and losses come through
 * Follow. The mode is held both here and in the service, and a change writes both. Init has to run
 * before a mode message is handled, since it fetches the service that OnChangeMode writes to.
 */
#include "world/list/FurnitureListViewModel.h"

#include "controller/GameController.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Error.h"
#include "world/FurnitureService.h"

void FurnitureListViewModel::Init()
{
    _service = GameController::Instance()->FurnitureService;
    // The others read the mode from the service, which knows none until the list has started.
    _service->FurnitureCollectionViewMode = Mode;
    for (const auto& piece : _service->FurnitureList)
        List.Add(New<FurnitureViewModel>(Self(this), piece));
    TransactionLogs::WriteTimeCheck("Furniture");
    AddDisposable(_service->FurnitureList.Changed.Subscribe(
        Weak(this, &FurnitureListViewModel::OnUserFurnitureCollectionChanged)));
    Subscribe<FurnitureCollectionViewChangeModeMessage>(this, &FurnitureListViewModel::OnChangeMode);
    AddDisposable(_service->CanDoNormalAction.Watch(Weak(this, &FurnitureListViewModel::OnCanDoNormalActionChange)));
}

void FurnitureListViewModel::OnCanDoNormalActionChange()
{
    // The property is computed from this flag and the mode, so a change of either has to be
    // announced by hand.
    CanDoNormalAction.Notify();
}

void FurnitureListViewModel::Dispose()
{
    // Null when Init never ran.
    if (_service)
        _service->FurnitureCollectionViewMode = FurnitureCollectionViewMode::None;
    BaseViewModel::Dispose();
}

bool FurnitureListViewModel::AllowsActions() const
{
    return (Mode == FurnitureCollectionViewMode::Normal || Mode == FurnitureCollectionViewMode::Stock) && _service &&
           _service->CanDoNormalAction;
}

void FurnitureListViewModel::OnChangeMode(const FurnitureCollectionViewChangeModeMessage& message)
{
    const auto self = Self(this);
    // Deselected while the mode being left is still in place, which ends its edit.
    SelectedItem = nullptr;
    // Written before Mode, so that whatever reacts to the new mode finds its order and places.
    UserSlot = message.UserSlot;
    EmptyFurnitures = message.EmptyFurnitures;
    const FurnitureCollectionViewMode was = Mode;
    Mode = message.ChangeTo;
    // Going from normal to move can turn this false though the service's flag has not changed.
    CanDoNormalAction.Notify();
    _service->FurnitureCollectionViewMode = message.ChangeTo;
    switch (message.ChangeTo) {
    case FurnitureCollectionViewMode::Build:
    // Selected after Mode has changed, so that the new mode's delegate receives it; null when the
    // list has no such piece.
    case FurnitureCollectionViewMode::Move: SelectedItem = ItemOf(message.Furniture); break;
    case FurnitureCollectionViewMode::Normal:
        // Leaving the build mode drops the piece that was not bought.
        if (was == FurnitureCollectionViewMode::Build)
            _service->RemoveAllPlaceHolder();
        break;
    default: break;
    }
}

void FurnitureListViewModel::OnUserFurnitureCollectionChanged(const ListChange& change)
{
    // Copies the change and holds this object, as the call may run after the notice has returned.
    // Without a dispatcher it runs at once on the caller's thread.
    const auto follow = [self = Self(this), change] { self->Follow(change); };
    if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
        dispatcher->InvokeOrEnqueueOnMainThread(follow);
    else
        follow();
}

void FurnitureListViewModel::Follow(const ListChange& change)
{
    const auto self = Self(this);
    switch (change.Action) {
    case ListChange::Kind::Add:
        // New items go to the end of List, in the order of the notice.
        for (const Value& item : change.Items)
            List.Add(New<FurnitureViewModel>(self, item.To<FurnitureViewModel::Piece>()));
        break;
    case ListChange::Kind::Remove:
        // Only taken out: whatever still holds the item, such as a bubble on its way out, keeps a whole one.
        for (const Value& item : change.Items)
            if (const auto leaving = ItemOf(item.To<FurnitureViewModel::Piece>()))
                List.Remove(leaving);
        break;
    case ListChange::Kind::Reset: throw NotSupportedError("Reset");
    }
}

// Searches from the front and gives null when no item wraps the piece.
Ptr<FurnitureViewModel> FurnitureListViewModel::ItemOf(const FurnitureViewModel::Piece& furniture) const
{
    for (const auto& item : List)
        if (item->FurnitureNew == furniture)
            return item;
    return nullptr;
}
