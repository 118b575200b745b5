// TODO: not built yet
#include "world/list/FurnitureListViewModel.h"

// Without furniture the list stays empty.

void FurnitureListViewModel::Init() {}

void FurnitureListViewModel::Dispose()
{
    BaseViewModel::Dispose();
}

bool FurnitureListViewModel::AllowsActions() const
{
    return Mode.Get() == FurnitureCollectionViewMode::Normal;
}
