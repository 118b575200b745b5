#pragma once

#include "kits/binding/Messenger.h"
#include "world/furniture/FurnitureView.h"
#include "world/list/CollectionViewGestureBehaviour.h"

#include <algorithm>

/// A mode's touches on the pieces of the boutique, which its delegate `TDelegate` turns into what shows.
template <class TDelegate> class FurnitureListViewGestureBehaviour : public CollectionViewGestureBehaviour {
public:
    using CollectionViewGestureBehaviour::CollectionViewGestureBehaviour;
    using IndexPath = ViewKit::IndexPath;

    /// The collection view's delegate; none while it has none. The list installs a mode's delegate and behaviour
    /// together, so one of another mode is a fault.
    Ptr<TDelegate> Delegate() const
    {
        return CollectionView ? CollectionView->Delegate.template Cast<TDelegate>() : nullptr;
    }

    template <class M> static void Publish(const M& message) { Messenger::Publish(message); }

    /// The piece that was touched; on a podium, what stands on it.
    static Handle<FurnitureView> GetFinalFurnitureView(const Handle<SceneObject>& selection)
    {
        auto view = selection ? selection->GetComponentInParent<FurnitureView>() : nullptr;
        for (int depth = 0; view && view->Attachment && depth < MaxAttachments; ++depth)
            view = view->Attachment;
        return view;
    }

    /// What the finger is on, or was on when it came down.
    static Handle<SceneObject> SelectionOf(const Ptr<Gesture>& gesture)
    {
        return gesture->Selection ? gesture->Selection : gesture->StartSelection;
    }
    /// A tap on a piece, as against one beside every piece.
    static bool IsOnFurniture(const Ptr<Gesture>& gesture)
    {
        return static_cast<bool>(GetFinalFurnitureView(SelectionOf(gesture)));
    }
    /// Every selected item, with the delegate told, so that it takes its bubbles away.
    void DeselectAll() const
    {
        for (const IndexPath indexPath : CollectionView->IndexPathsForSelectedItems())
            CollectionView->DeselectItem(indexPath);
    }

protected:
    /// No chain of pieces standing on one another is longer; a loop in a broken save ends here.
    static constexpr int MaxAttachments = 8;

    IndexPath IndexPathOf(const Handle<FurnitureView>& view) const { return CollectionView->IndexPathForCell(view); }
    bool IsSelected(IndexPath indexPath) const
    {
        return std::ranges::count(CollectionView->IndexPathsForSelectedItems(), indexPath) > 0;
    }
    bool IsHighlighted(IndexPath indexPath) const
    {
        return std::ranges::count(CollectionView->IndexPathsForHighlightedItems(), indexPath) > 0;
    }
};
