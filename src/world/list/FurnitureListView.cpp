// TODO: not built yet
#include "world/list/FurnitureListView.h"

#include "runtime/reflection/Describe.h"

// Without furniture in the scene there is nothing to show: the view is an empty object out of sight.

DESCRIBE(FurnitureListView)
{
    Base<BaseCollectionViewController<FurnitureListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>());
}
