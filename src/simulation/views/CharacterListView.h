#pragma once

#include "simulation/views/CharacterListViewModel.h"
#include "ui/framework/views/BaseCollectionViewController.h"

class CharacterInfoView;
class CharacterView;
class Gesture;
class TapGesture;

/// The characters on the floor, as one collection whose cells give the figures in the scene their bubbles. Shown once,
/// at start-up, and kept. A tap on a shopper whose bubble asks answers the bubble; a tap on anyone else may open their
/// info view, and a tap on the empty floor closes it.
class CharacterListView : public BaseCollectionViewController<CharacterListViewModel> {
public:
    /// Empty until start-up has shown it.
    static Handle<CharacterListView> Instance();

    // The collection's own forms stay reachable beside the ones for a character's cell.
    using ViewKit::UICollectionViewController::CanPerformAction;
    using ViewKit::UICollectionViewController::CellDisplayingEnded;
    using ViewKit::UICollectionViewController::ItemDeselected;
    using ViewKit::UICollectionViewController::ItemSelected;
    using ViewKit::UICollectionViewController::PerformAction;
    using ViewKit::UICollectionViewController::WillDisplayCell;

    /// A cell has bound its character: staff and feeders get a marker, shoppers a bubble.
    void WillDisplayCell(const Handle<CharacterView>& cell);
    /// A cell is going: its bubble goes with it, and so does its info view.
    void CellDisplayingEnded(const Handle<CharacterView>& cell);
    /// A tap on the character: lets go of whom the list had, and takes this one unless it was them.
    void Select(const Handle<CharacterView>& cell);
    /// Lets go of whom the list has, and closes the info view.
    void Deselect();
    /// What choosing the character does.
    void ItemSelected(const Handle<CharacterView>& cell);
    void ItemDeselected();
    bool CanPerformAction(const Handle<CharacterView>& cell) const;
    void PerformAction(const Handle<CharacterView>& cell);

    void OnFingerTap(Ptr<Gesture> gesture);

    Handle<::CharacterInfoView> CurrentInfoView;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Bind(BindingSet<CharacterListViewModel>& set) override;
    void OnCameraTap(const Ptr<TapGesture>& gesture);
    static Handle<CharacterView> ViewOf(const Ptr<Gesture>& gesture);

    Handle<CharacterView> _selected;
    Subscription _cameraTaps;
};
