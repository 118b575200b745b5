#pragma once

#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewkit/UIViewController.h"

namespace ViewKit {

/// A screen whose content is one collection view.
///
/// Each of the questions and notices below goes, as it stands, to the collection view that is passed: `GetCell` and
/// `GetItemsCount` to its source, the others to its delegate (its source where it has none), which must be there. A
/// subclass that makes itself that source or delegate overrides those it serves; the forwarding would come back to it.
class UICollectionViewController : public UIViewController {
public:
    /// Optional; set in the template.
    Handle<UICollectionView> CollectionView;

    virtual Handle<UICollectionViewCell> GetCell(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual int GetItemsCount(const Handle<UICollectionView>& collectionView);
    virtual bool CanPerformAction(const Handle<UICollectionView>& collectionView, const std::function<void()>& action,
                                  IndexPath indexPath, const Handle<Object>& sender);
    virtual void ItemDeselected(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual void ItemHighlighted(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual void ItemSelected(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual void ItemUnhighlighted(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual void PerformAction(const Handle<UICollectionView>& collectionView, const std::function<void()>& action,
                               IndexPath indexPath, const Handle<Object>& sender);
    virtual bool ShouldShowMenu(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual bool ShouldHighlightItem(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual bool ShouldSelectItem(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual bool ShouldDeselectItem(const Handle<UICollectionView>& collectionView, IndexPath indexPath);
    virtual void WillDisplayCell(const Handle<UICollectionView>& collectionView,
                                 const Handle<UICollectionViewCell>& cell, IndexPath indexPath);
    virtual void CellDisplayingEnded(const Handle<UICollectionView>& collectionView,
                                     const Handle<UICollectionViewCell>& cell, IndexPath indexPath);

protected:
    void ViewDidLoad() override;
};

}
