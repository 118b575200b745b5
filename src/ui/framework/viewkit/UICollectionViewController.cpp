/*
 * Answers questions and passes on events for a collection view by handing them to that view's own
 * source or delegate. Cells and counts come from the `Source`; the rest goes through `DelegateOf`.
 * The view to ask is the argument, not the `CollectionView` field, so one controller can serve
 * several views. `UICollectionView` calls its delegate directly, so its own selecting and
 * displaying does not pass through here.
 */
#include "ui/framework/viewkit/UICollectionViewController.h"

#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

namespace {

// Makes the same choice as the view does when it notifies: the `Delegate` if set, else the
// `Source`. One of the two must be there, since the result is a reference and nothing is checked.
UICollectionViewDelegate& DelegateOf(const Handle<UICollectionView>& collectionView)
{
    return collectionView->Delegate ? *collectionView->Delegate : *collectionView->Source;
}

}

void UICollectionViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    // The view is optional, so a screen without one loads too. The link back is set only here; a
    // view assigned later does not get it.
    if (CollectionView)
        CollectionView->ViewController = this;
}

Handle<UICollectionViewCell> UICollectionViewController::GetCell(const Handle<UICollectionView>& collectionView,
                                                                 IndexPath indexPath)
{
    // Needs a `Source` even when the view has a `Delegate`, because only a source makes cells.
    return collectionView->Source->GetCell(indexPath);
}

int UICollectionViewController::GetItemsCount(const Handle<UICollectionView>& collectionView)
{
    return collectionView->Source->GetItemsCount();
}

bool UICollectionViewController::CanPerformAction(const Handle<UICollectionView>& collectionView,
                                                  const std::function<void()>& action, IndexPath indexPath,
                                                  const Handle<Object>& sender)
{
    // Hands the action over as an argument and does not run it here.
    return DelegateOf(collectionView).CanPerformAction(action, indexPath, sender);
}

void UICollectionViewController::ItemDeselected(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    DelegateOf(collectionView).ItemDeselected(indexPath);
}

void UICollectionViewController::ItemHighlighted(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    DelegateOf(collectionView).ItemHighlighted(indexPath);
}

void UICollectionViewController::ItemSelected(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    // Only tells the delegate. The cell and the view's list of selected items stay as they are;
    // `SelectItem` on the view changes those.
    DelegateOf(collectionView).ItemSelected(indexPath);
}

void UICollectionViewController::ItemUnhighlighted(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    DelegateOf(collectionView).ItemUnhighlighted(indexPath);
}

void UICollectionViewController::PerformAction(const Handle<UICollectionView>& collectionView,
                                               const std::function<void()>& action, IndexPath indexPath,
                                               const Handle<Object>& sender)
{
    DelegateOf(collectionView).PerformAction(action, indexPath, sender);
}

bool UICollectionViewController::ShouldShowMenu(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    return DelegateOf(collectionView).ShouldShowMenu(indexPath);
}

bool UICollectionViewController::ShouldHighlightItem(const Handle<UICollectionView>& collectionView,
                                                     IndexPath indexPath)
{
    return DelegateOf(collectionView).ShouldHighlightItem(indexPath);
}

bool UICollectionViewController::ShouldSelectItem(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    return DelegateOf(collectionView).ShouldSelectItem(indexPath);
}

bool UICollectionViewController::ShouldDeselectItem(const Handle<UICollectionView>& collectionView, IndexPath indexPath)
{
    return DelegateOf(collectionView).ShouldDeselectItem(indexPath);
}

void UICollectionViewController::WillDisplayCell(const Handle<UICollectionView>& collectionView,
                                                 const Handle<UICollectionViewCell>& cell, IndexPath indexPath)
{
    DelegateOf(collectionView).WillDisplayCell(cell, indexPath);
}

void UICollectionViewController::CellDisplayingEnded(const Handle<UICollectionView>& collectionView,
                                                     const Handle<UICollectionViewCell>& cell, IndexPath indexPath)
{
    DelegateOf(collectionView).CellDisplayingEnded(cell, indexPath);
}

}

DESCRIBE(ViewKit::UICollectionViewController)
{
    Base<ViewKit::UIViewController>();
    FIELDS(CollectionView);
    Mark(OptionalReferences{{"CollectionView"}});
}
