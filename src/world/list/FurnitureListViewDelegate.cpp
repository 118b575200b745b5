/*
 * Passes the collection view's notices on to the decorated delegate, then hangs an action bubble
 * on a cell about to be shown and removes it when the cell goes. The bubble and its subscription
 * are kept on the FurnitureView, not here, so they outlast this delegate when a change of mode
 * installs another. SpawnView and Anchor are shared with the modes' delegates, which place their
 * own bubbles the same way.
 */
#include "world/list/FurnitureListViewDelegate.h"

#include "world/overlays/FurnitureActionPopover.h"

FurnitureListViewDelegate::FurnitureListViewDelegate(Ptr<ViewKit::UICollectionViewDelegate> decoratee,
                                                     Handle<ViewKit::UICollectionView> collectionView)
    : Decoratee(std::move(decoratee)), CollectionView(std::move(collectionView))
{
}

void FurnitureListViewDelegate::ItemDeselected(IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->ItemDeselected(indexPath);
}

void FurnitureListViewDelegate::ItemHighlighted(IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->ItemHighlighted(indexPath);
}

void FurnitureListViewDelegate::ItemSelected(IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->ItemSelected(indexPath);
}

void FurnitureListViewDelegate::ItemUnhighlighted(IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->ItemUnhighlighted(indexPath);
}

void FurnitureListViewDelegate::PerformAction(const Action& action, IndexPath indexPath, const Handle<Object>& sender)
{
    if (Decoratee)
        Decoratee->PerformAction(action, indexPath, sender);
}

void FurnitureListViewDelegate::WillDisplayCell(const Cell& cell, IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->WillDisplayCell(cell, indexPath);
    // Every piece shown has its bubble, in every mode, a piece still to be bought too: its buttons show only while
    // the boutique allows actions, and what the player earned or paid rises from it in any mode.
    const auto view = cell.As<FurnitureView>();
    // A cell shown again, perhaps under another mode's delegate, keeps the bubble it has.
    if (!view || !view->ViewModel() || view->FurnitureActionPopover)
        return;
    view->FurnitureActionPopover = SpawnView<FurnitureActionPopover>(*view, view->BoundsTop());
    if (!view->FurnitureActionPopover)
        return;
    // The top marker may change after the bubble was spawned. The handler is static, so it does
    // not depend on this delegate still being alive.
    view->ActionPopoverAnchoring = view->BoundsTopChanged.Subscribe(&FurnitureListViewDelegate::OnBoundsTopChanged);
    view->FurnitureActionPopover->SetViewModel(view->ViewModel());
}

void FurnitureListViewDelegate::CellDisplayingEnded(const Cell& cell, IndexPath indexPath)
{
    if (Decoratee)
        Decoratee->CellDisplayingEnded(cell, indexPath);
    const auto view = cell.As<FurnitureView>();
    if (!view)
        return;
    if (view->FurnitureActionPopover) {
        // Unsubscribed first, so that a late change of markers cannot reach a bubble being
        // destroyed.
        view->ActionPopoverAnchoring.Reset();
        DespawnView(view->FurnitureActionPopover);
    }
    view->CellDisplayingEnded();
}

Handle<FurnitureView> FurnitureListViewDelegate::GetFurnitureViewByIndexPath(IndexPath indexPath) const
{
    // With three children the indices 0 to 2 pass, while -1 and 3 give null.
    if (!CollectionView || indexPath.Index < 0 ||
        indexPath.Index >= static_cast<int>(CollectionView->ChildList().size()))
        return nullptr;
    const auto cell = CollectionView->CellForItem(indexPath);
    return cell ? cell.As<FurnitureView>() : nullptr;
}

bool FurnitureListViewDelegate::HasCell(IndexPath indexPath, bool selected) const
{
    const auto view = GetFurnitureViewByIndexPath(indexPath);
    // Without a cell the answer is false for both values, so false for one does not mean true for
    // the other.
    return view && view->Selected() == selected;
}

void FurnitureListViewDelegate::OnBoundsTopChanged(const Handle<FurnitureView>& view)
{
    if (view && view->FurnitureActionPopover)
        Anchor(view->FurnitureActionPopover.Get(), *view, view->BoundsTop());
}

void FurnitureListViewDelegate::Anchor(const Component* overlay, const FurnitureView& view,
                                       const Handle<Transform>& marker)
{
    if (const auto follow = overlay ? overlay->GetComponent<UIFollow>() : nullptr) {
        // Without a marker the bubble sits 0.25 above ContentView. Once a marker comes the offset
        // has to return to zero, or it would be added to the marker's position.
        follow->Offset = marker ? Vector3{} : Vector3{0, 0.25f, 0};
        follow->Target = marker ? marker : view.ContentView;
    }
}
