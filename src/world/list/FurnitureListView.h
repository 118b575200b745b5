#pragma once

#include "ui/framework/views/BaseCollectionViewController.h"
#include "world/list/FurnitureListViewModel.h"

class CollectionViewGestureBehaviour;
class FurnitureEditView;
class FurnitureInfoView;
class FurnitureListViewDelegate;
class Gesture;
class TapGesture;

/// All pieces of the boutique as cells in the world. Each mode installs a delegate of its own, which decides what the
/// cells show over them, and a gesture behaviour, which decides what touches do: in the normal mode a tap acts and a
/// held finger picks a piece up; in the move and build modes the picked piece follows drags, and a tap beside it puts
/// it down; in the stock mode a tap stocks a piece that can take the order.
class FurnitureListView : public BaseCollectionViewController<FurnitureListViewModel> {
public:
    /// Empty until start-up has shown it.
    static Handle<FurnitureListView> Instance();

    /// The mode's delegate, which hands every notice on to the collection view's source. Only the four modes of the
    /// list have one.
    static Ptr<FurnitureListViewDelegate> CreateDelegate(FurnitureCollectionViewMode mode,
                                                         const Handle<ViewKit::UICollectionView>& collectionView);
    static Ptr<CollectionViewGestureBehaviour>
    CreateGestureBehaviour(FurnitureCollectionViewMode mode, const Handle<ViewKit::UICollectionView>& collectionView);

    /// That of the current mode.
    Ptr<CollectionViewGestureBehaviour> GestureBehaviour;

    /// From the pieces' touch colliders. While a picture of the boutique is being taken, touches leave the pieces
    /// alone.
    void OnFingerTap(Ptr<Gesture> gesture);
    void OnFingerDrag(Ptr<Gesture> gesture);
    void OnFingerLongPress(Ptr<Gesture> gesture);
    void OnFingerHoldPress(Ptr<Gesture> gesture);

    /// The info bubble of the normal mode: over the selected piece, or over the one held on the way to being moved.
    Handle<FurnitureInfoView> CurrentInfoView() const;
    /// The edit bubble of the move and build modes, over the piece being moved or placed.
    Handle<FurnitureEditView> CurrentEditView() const;
    /// What the back key does here first: it drops the piece that is being moved or placed, or else closes the info
    /// bubble. False when there was neither.
    bool Back();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Bind(BindingSet<FurnitureListViewModel>& set) override;
    /// Installs the delegate and the gesture behaviour of the mode, and what it shows at once.
    void OnChangeMode();
    void CloseInfo();
    /// Deselects and unhighlights every item under the delegate in place, which takes its bubbles away.
    void ClearSelection();
    void ShowCharactersFor(FurnitureCollectionViewMode mode);
    void OnCameraTap(const Ptr<TapGesture>& gesture);

    Subscription _cameraTaps;
};
