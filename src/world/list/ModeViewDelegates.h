#pragma once

#include "world/list/FurnitureListViewDelegate.h"

class FurnitureEditView;
class FurnitureInfoView;

/// The normal mode: a selected piece shows its info over its top, a mannequin opens its dress-up instead; a highlighted
/// one, held on the way to being moved, shows the same info over its middle with the hold's progress. A piece with
/// something to do does it.
class NormalModeViewDelegate : public FurnitureListViewDelegate {
public:
    using FurnitureListViewDelegate::FurnitureListViewDelegate;

    /// The one info bubble of the mode, or none.
    Handle<FurnitureInfoView> CurrentInfoView() const { return _infoView; }

    bool ShouldSelectItem(IndexPath indexPath) override;
    bool ShouldDeselectItem(IndexPath indexPath) override;
    void ItemSelected(IndexPath indexPath) override;
    void ItemDeselected(IndexPath indexPath) override;
    void ItemHighlighted(IndexPath indexPath) override;
    void ItemUnhighlighted(IndexPath indexPath) override;
    /// While a screen over the boutique holds the pieces' actions back, a tap describes the piece instead.
    bool CanPerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender) override;
    void PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender) override;

    /// How far a hold has come, from 0 to 1, on the info bubble.
    void ShowProgress(float progress);

private:
    void ShowInfo(const Handle<FurnitureView>& view, bool selected);
    void RemoveInfo();

    Handle<FurnitureInfoView> _infoView;
    /// The piece that a hold has focused, while its info shows.
    Handle<FurnitureView> _focused;
    Subscription _infoAnchoring;
};

/// The move mode: the selected piece is edited where it stands, under the edit bubble, and the others turn see-through.
class MoveModeViewDelegate : public FurnitureListViewDelegate {
public:
    using FurnitureListViewDelegate::FurnitureListViewDelegate;

    /// The edit bubble over the middle of the piece, or none.
    Handle<FurnitureEditView> CurrentEditView() const { return _editView; }

    bool ShouldSelectItem(IndexPath indexPath) override;
    bool ShouldDeselectItem(IndexPath indexPath) override;
    void ItemSelected(IndexPath indexPath) override;
    /// Ends the edit and takes the bubble away.
    void ItemDeselected(IndexPath indexPath) override;

protected:
    void StartEditing(const Handle<FurnitureView>& view);
    void RemoveEditView();

private:
    Handle<FurnitureEditView> _editView;
    Subscription _editAnchoring;
};

/// The build mode: as the move mode, for a piece still to be placed or bought, which the camera flies to first.
class BuildModeViewDelegate : public MoveModeViewDelegate {
public:
    using MoveModeViewDelegate::MoveModeViewDelegate;

    void ItemSelected(IndexPath indexPath) override;
    /// Takes the edit bubble away and leaves the piece in its edit.
    void ItemUnhighlighted(IndexPath indexPath) override;
};

/// The stock mode: every piece that can take the order is selected at once and offers itself under a bubble of its
/// own; a tap on one stocks it.
class StockModeViewDelegate : public FurnitureListViewDelegate {
public:
    using FurnitureListViewDelegate::FurnitureListViewDelegate;

    void ItemSelected(IndexPath indexPath) override;
    void ItemDeselected(IndexPath indexPath) override;
    bool CanPerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender) override;
    void PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender) override;
};
