#pragma once

#include "runtime/ObservableList.h"
#include "world/FurnitureMessages.h"
#include "world/furniture/FurnitureViewModel.h"

/// Mirrors the furniture service's list for the scene, and holds the mode that decides what touches do.
/// It is shown once, at start-up, and stays.
class FurnitureListViewModel : public BaseViewModel {
public:
    ObservableList<Ptr<FurnitureViewModel>> List;
    Property<FurnitureCollectionViewMode> Mode{this, "Mode", FurnitureCollectionViewMode::Normal};
    Property<Ptr<FurnitureViewModel>> SelectedItem{this, "SelectedItem"};
    ComputedProperty<bool> CanDoNormalAction{this, "CanDoNormalAction", &FurnitureListViewModel::AllowsActions};
    /// In the stock mode: the order to be stocked, and where it can go.
    Ptr<DB::UserSlot> UserSlot;
    std::vector<FurnitureViewModel::Piece> EmptyFurnitures;

    void Init();
    void Dispose() override;

private:
    bool AllowsActions() const;
    void OnCanDoNormalActionChange();
    void OnChangeMode(const FurnitureCollectionViewChangeModeMessage& message);
    /// On the main thread, at once when already there.
    void OnUserFurnitureCollectionChanged(const ListChange& change);
    /// The service's list only ever gains or loses pieces: another kind of change is refused.
    void Follow(const ListChange& change);
    Ptr<FurnitureViewModel> ItemOf(const FurnitureViewModel::Piece& furniture) const;

    Ptr<Korrin::Services::FurnitureService> _service;
};
