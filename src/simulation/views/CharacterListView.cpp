// TODO: not built yet
#include "simulation/views/CharacterListView.h"

#include "runtime/reflection/Describe.h"

// Without characters on the floor there is nothing to show: the view is an empty object out of sight.

DESCRIBE(CharacterListView)
{
    Base<BaseCollectionViewController<CharacterListViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>());
}
