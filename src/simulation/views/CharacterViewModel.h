#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class QoxaCharacter;
}

/// One character on the floor, as its cell in the character list sees it.
class CharacterViewModel : public BaseViewModel {
public:
    Ptr<Korrin::Services::QoxaCharacter> Character;
};
