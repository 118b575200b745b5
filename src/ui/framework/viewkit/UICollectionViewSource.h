#pragma once

#include "runtime/Handle.h"

namespace ViewKit {

class UICollectionViewCell;

/// The position of an item in a collection view, which has one section.
struct IndexPath {
    int Index = 0;

    bool operator==(const IndexPath&) const = default;
    std::string ToString() const { return fmt::format("[IndexPath: Index={0}, Row={0}]", Index); }
};

/// Gives a collection view its cells, and hears of what happens to them. The collection view owns it.
class UICollectionViewSource : public Object {
public:
    virtual int GetItemsCount() { return 0; }
    /// Makes the cell with `DequeueReusableCell`. None leaves the item's slot empty.
    virtual Handle<UICollectionViewCell> GetCell(IndexPath) { return nullptr; }

    virtual bool ShouldSelectItem(IndexPath) { return true; }
    virtual bool ShouldDeselectItem(IndexPath) { return true; }
    virtual bool ShouldHighlightItem(IndexPath) { return true; }
    virtual void ItemSelected(IndexPath) {}
    virtual void ItemDeselected(IndexPath) {}
    virtual void ItemHighlighted(IndexPath) {}
    virtual void ItemUnhighlighted(IndexPath) {}
    virtual void WillDisplayCell(const Handle<UICollectionViewCell>&, IndexPath) {}
    /// For deleted items only, not on a reload.
    virtual void CellDisplayingEnded(const Handle<UICollectionViewCell>&, IndexPath) {}

    /// A cell asks for an action of the list's owner.
    virtual bool CanPerformAction(const std::function<void()>& /*action*/, IndexPath, const Handle<Object>& /*sender*/)
    {
        return true;
    }
    virtual void PerformAction(const std::function<void()>& /*action*/, IndexPath, const Handle<Object>& /*sender*/) {}

    /// Runs when the collection view is destroyed.
    virtual void Dispose() {}
};

}
