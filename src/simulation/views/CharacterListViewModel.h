#pragma once

#include "kits/binding/ComputedProperty.h"
#include "runtime/ObservableList.h"
#include "simulation/views/CharacterViewModel.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"

/// Mirrors the character service's list for the floor. The boot screen shows it once, for good.
class CharacterListViewModel : public BaseViewModel {
public:
    CharacterListViewModel();

    ObservableList<Ptr<CharacterViewModel>> List;
    Property<Ptr<CharacterViewModel>> SelectedItem{this, "SelectedItem"};
    /// Whom the mode is about.
    Property<Ptr<CharacterViewModel>> SelectedCharacter{this, "SelectedCharacter"};
    Property<CharacterCollectionViewMode> Mode{this, "Mode", CharacterCollectionViewMode::Normal};
    /// Whether the bubbles may be seen and used.
    ComputedProperty<bool> CanDoNormalAction{this, "CanDoNormalAction", &CharacterListViewModel::IsNormal};

    void Init();
    void OnChangeMode(const CharacterCollectionViewChangeModeMessage& message);
    /// The view model of a character on the list, or none.
    Ptr<CharacterViewModel> Find(const Ptr<Korrin::Services::QoxaCharacter>& character) const;

private:
    bool IsNormal() const;
    void OnCharactersChanged(const ListChange& change);
    void OnSourceChanged(const PropertyChange& change);

    Subscription _characters, _service, _furniture;
};
