#include "world/list/FurnitureListViewModel.h"

#include "controller/GameController.h"
#include "foundation/diagnostics/TransactionLogs.h"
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
    _canDoNormal = _service->CanDoNormalAction.Watch(Weak(this, &FurnitureListViewModel::OnCanDoNormalActionChange));
}

void FurnitureListViewModel::OnCanDoNormalActionChange()
{
    CanDoNormalAction.Notify();
}

void FurnitureListViewModel::Dispose()
{
    if (_service)
        _service->FurnitureCollectionViewMode = FurnitureCollectionViewMode::None;
    for (const auto& item : List)
        item->Dispose();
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
    const FurnitureCollectionViewMode was = Mode;
    UserSlot = message.UserSlot;
    EmptyFurnitures = message.EmptyFurnitures;
    SelectedItem = message.Furniture ? ItemOf(message.Furniture) : nullptr;
    Mode = message.ChangeTo;
    _service->FurnitureCollectionViewMode = message.ChangeTo;
    CanDoNormalAction.Notify();
    // Leaving the build mode drops the piece that was not bought.
    if (was == FurnitureCollectionViewMode::Build && message.ChangeTo == FurnitureCollectionViewMode::Normal)
        _service->RemoveAllPlaceHolder();
}

void FurnitureListViewModel::OnUserFurnitureCollectionChanged(const ListChange& change)
{
    const auto self = Self(this);
    switch (change.Action) {
    case ListChange::Kind::Add: {
        int index = change.Index;
        for (const Value& item : change.Items)
            List.Insert(index++, New<FurnitureViewModel>(self, item.To<FurnitureViewModel::Piece>()));
        break;
    }
    case ListChange::Kind::Remove:
        for (size_t each = 0; each < change.Items.size(); ++each) {
            // A view model that leaves the list hears of nothing any more.
            const auto leaving = List[change.Index];
            List.RemoveAt(change.Index);
            if (SelectedItem.Get() == leaving)
                SelectedItem = nullptr;
            leaving->Dispose();
        }
        break;
    case ListChange::Kind::Reset: {
        for (const auto& item : List)
            item->Dispose();
        std::vector<Ptr<FurnitureViewModel>> items;
        for (const auto& piece : _service->FurnitureList)
            items.push_back(New<FurnitureViewModel>(self, piece));
        List.Reset(std::move(items));
        break;
    }
    }
}

Ptr<FurnitureViewModel> FurnitureListViewModel::ItemOf(const FurnitureViewModel::Piece& furniture) const
{
    for (const auto& item : List)
        if (item->FurnitureNew == furniture)
            return item;
    return nullptr;
}
