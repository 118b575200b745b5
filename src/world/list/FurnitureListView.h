#pragma once

#include "ui/framework/views/BaseCollectionViewController.h"
#include "world/list/FurnitureListViewModel.h"

class FurnitureEditView;
class FurnitureInfoView;
class FurnitureView;
class Gesture;
class TapGesture;

/// All pieces of the boutique as cells in the world, and what touches do in each mode: in the normal mode a tap acts
/// and a held finger picks a piece up; in the move and build modes the picked piece follows drags, and a tap beside it
/// puts it down.
class FurnitureListView : public BaseCollectionViewController<FurnitureListViewModel> {
public:
    /// Empty until start-up has shown it.
    static Handle<FurnitureListView> Instance();

    /// Every piece shown has its bubble, in every mode, a piece still to be bought too: its buttons show only while the
    /// boutique allows actions, and what the player earned or paid rises from it in any mode. A piece calls this when
    /// it is bound; the bubble then moves onto the top that its art gives it.
    void ShowPopover(const Handle<FurnitureView>& view);
    /// Hangs the piece's action bubble on its new top; a piece no longer shown stops this.
    void OnBoundsTopChanged(const Handle<FurnitureView>& view);

    void OnFingerTap(Ptr<Gesture> gesture);
    void OnFingerHoldPress(Ptr<Gesture> gesture);

    /// The info bubble of the normal mode: over the selected piece, or over the one held on the way to being moved.
    Handle<FurnitureInfoView> CurrentInfoView() const { return _infoView; }
    /// The edit bubble of the move and build modes, over the piece being moved or placed.
    Handle<FurnitureEditView> CurrentEditView() const { return _editView; }
    /// What the back key does here first: it drops the piece that is being moved or placed, or else closes the info
    /// bubble. False when there was neither.
    bool Back();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Bind(BindingSet<FurnitureListViewModel>& set) override;
    void OnModeChanged();
    /// The edit of the move and build modes follows the selection.
    void OnSelectedItemChanged();
    void ShowCharactersFor(FurnitureCollectionViewMode mode);
    void OnCameraTap(const Ptr<TapGesture>& gesture);
    void Select(const Ptr<FurnitureViewModel>& item);
    /// In the normal mode: a selected piece shows its info, a highlighted one the progress of a hold.
    void ShowInfo(const Handle<FurnitureView>& view, bool selected);
    void CloseInfo();
    float PressDuration(bool hold) const;
    void ShowPopovers();
    void ShowStockPopovers(bool shown);
    static Handle<FurnitureView> ViewOf(const Ptr<Gesture>& gesture);
    /// What a tap acts on: a podium stands for what it carries.
    static Handle<FurnitureView> GetFinalFurnitureView(const Ptr<Gesture>& gesture);

    Ptr<FurnitureViewModel> _edited;
    Handle<FurnitureEditView> _editView;
    Handle<FurnitureInfoView> _infoView;
    Handle<FurnitureView> _infoOver;
    bool _infoSelected = false;
    Subscription _cameraTaps;
    /// The info and edit bubbles move onto the markers that the art gives their piece.
    Subscription _infoAnchoring, _editAnchoring;
};
