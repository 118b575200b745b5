#pragma once

// TODO: not built yet (the cell of the floor's list, its view model and its bubbles)

#include "engine/scene/Component.h"

namespace Korrin::Services {
class QoxaCharacter;
}
class CharacterAIModelComponent;
class CharacterViewModel;

/// A character's cell on the floor: where others stand to serve it, and where its bubble hangs.
class CharacterView : public Component {
public:
    Handle<Transform> BoundsTop;
    Handle<Transform> Spot;
    /// Holds `Spot` alone.
    std::vector<Handle<Transform>> Spots;
    Handle<::CharacterAIModelComponent> CharacterAIModelComponent;
    /// What the bubble shows; its state is brought up to date every game tick.
    Ptr<CharacterViewModel> ViewModel;

    /// Empty while no character is shown.
    Ptr<Korrin::Services::QoxaCharacter> Character() const { return _character.Lock(); }
    void SetCharacter(const Ptr<Korrin::Services::QoxaCharacter>& character) { _character = character; }

private:
    WeakPtr<Korrin::Services::QoxaCharacter> _character;
};
