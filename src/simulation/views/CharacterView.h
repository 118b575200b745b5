#pragma once

#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

namespace Korrin::Services {
class QoxaCharacter;
}
class CharacterActionPopover;
class CharacterAIModelComponent;
class CharacterTypePopover;
class Collider;

/// A character's cell on the floor: where others stand to serve it, where its bubble hangs, and what a finger taps.
/// The figure stays where the pool keeps it; the cell only gives it a touch collider, a top and a spot.
class CharacterView : public BaseCollectionViewCell<CharacterViewModel> {
public:
    /// Kept here by the list.
    Handle<::CharacterActionPopover> CharacterActionPopover;
    Handle<::CharacterTypePopover> CharacterTypePopover;
    Handle<Collider> TouchCollider;
    Handle<Transform> BoundsTop;
    Handle<Transform> Spot;
    /// Holds `Spot` alone: where a member of staff stands to serve the character.
    std::vector<Handle<Transform>> Spots;
    Handle<::CharacterAIModelComponent> CharacterAIModelComponent;

    /// Where a member of staff may stand to serve: `Spot`, a step in front; when that step is no free square's middle
    /// (she faces furniture), the steps to her sides and behind her that are; when none is (she stands aslant, or off
    /// the middle of her square), the middles of the free squares that those steps lie on, facing her, and only when
    /// there are none, the middle of her own square. Those middles move the places given here, so a later call
    /// moves the places of an earlier one.
    std::vector<Handle<Transform>> ServingSpots() const;
    /// Empty while no character is shown.
    Ptr<Korrin::Services::QoxaCharacter> Character() const;
    /// Unregisters, and gives up its popovers. Runs once.
    void CellDisplayingEnded();

private:
    void Bind(BindingSet<CharacterViewModel>& set) override;
    void OnDestroy() override;
    void ShowTouch();

    bool _hasEnded = false;
    std::vector<Handle<Transform>> _sideSpots;
    /// Set where a member of staff stands to serve her from the middle of a square.
    std::vector<Handle<Transform>> _servingPlaces;
};
