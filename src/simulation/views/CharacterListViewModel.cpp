// TODO: not built yet
#include "simulation/views/CharacterListViewModel.h"

// Without characters the list stays empty and in the normal mode.

CharacterListViewModel::CharacterListViewModel() = default;

bool CharacterListViewModel::IsNormal() const
{
    return Mode.Get() == CharacterCollectionViewMode::Normal;
}

void CharacterListViewModel::Init() {}
