#pragma once

#include "engine/scene/Transform.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/WorldOverlay.h"

/// What every mode of the furniture list does with its cells: each shown piece carries its action bubble, whatever
/// the mode. Every notice goes to the collection view's source first, which keeps the list's selection.
/// The modes' own delegates decide the rest.
class FurnitureListViewDelegate : public ViewKit::UICollectionViewDelegate {
public:
    using IndexPath = ViewKit::IndexPath;
    using Cell = Handle<ViewKit::UICollectionViewCell>;
    using Action = std::function<void()>;

    FurnitureListViewDelegate(Ptr<ViewKit::UICollectionViewDelegate> decoratee,
                              Handle<ViewKit::UICollectionView> collectionView);

    const Ptr<ViewKit::UICollectionViewDelegate> Decoratee;
    const Handle<ViewKit::UICollectionView> CollectionView;

    void ItemDeselected(IndexPath indexPath) override;
    void ItemHighlighted(IndexPath indexPath) override;
    void ItemSelected(IndexPath indexPath) override;
    void ItemUnhighlighted(IndexPath indexPath) override;
    void PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender) override;
    /// Hangs the piece's action bubble over its top.
    void WillDisplayCell(const Cell& cell, IndexPath indexPath) override;
    /// Takes the action bubble away, and lets the piece end the rest of what it shows.
    void CellDisplayingEnded(const Cell& cell, IndexPath indexPath) override;

    /// None past the last cell, or for a slot without one.
    Handle<FurnitureView> GetFurnitureViewByIndexPath(IndexPath indexPath) const;
    /// Moves the action bubble onto the piece's new top.
    static void OnBoundsTopChanged(const Handle<FurnitureView>& view);

protected:
    /// Whether the item has a cell that is selected, or one that is not.
    bool HasCell(IndexPath indexPath, bool selected) const;
    /// Hangs a bubble over one of the piece's markers; until the art has given the piece its markers, a little over its
    /// foot.
    static void Anchor(const Component* overlay, const FurnitureView& view, const Handle<Transform>& marker);
    template <class T> static Handle<T> SpawnView(const FurnitureView& view, const Handle<Transform>& marker)
    {
        const auto overlay = WorldOverlay::Spawn<T>(marker ? marker : view.ContentView);
        Anchor(overlay.Get(), view, marker);
        return overlay;
    }
    /// Lets go of what the bubble followed and destroys it.
    template <class T> static void DespawnView(Handle<T>& overlay)
    {
        if (overlay)
            if (const auto follow = overlay->template GetComponent<UIFollow>())
                follow->Target = nullptr;
        WorldOverlay::Despawn(overlay);
    }
};
