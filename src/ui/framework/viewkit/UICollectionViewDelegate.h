#pragma once

#include "runtime/Handle.h"

#include <functional>

namespace ViewKit {

class UICollectionViewCell;

/// The position of an item in a collection view, which has one section.
struct IndexPath {
    int Index = 0;

    bool operator==(const IndexPath&) const = default;
    std::string ToString() const { return fmt::format("[IndexPath: Index={0}, Row={0}]", Index); }
};

/// Hears of what happens to a collection view's cells, and decides which may be selected and highlighted. Every
/// question is answered yes and every notice ignored until a subclass says otherwise.
class UICollectionViewDelegate : public Object {
public:
    /// A cell asks for an action of the list's owner.
    virtual bool CanPerformAction(const std::function<void()>& /*action*/, IndexPath, const Handle<Object>& /*sender*/)
    {
        return true;
    }
    virtual void ItemDeselected(IndexPath) {}
    virtual void ItemHighlighted(IndexPath) {}
    virtual void ItemSelected(IndexPath) {}
    virtual void ItemUnhighlighted(IndexPath) {}
    virtual void PerformAction(const std::function<void()>& /*action*/, IndexPath, const Handle<Object>& /*sender*/) {}
    virtual bool ShouldShowMenu(IndexPath) { return true; }
    virtual bool ShouldHighlightItem(IndexPath) { return true; }
    virtual bool ShouldSelectItem(IndexPath) { return true; }
    virtual bool ShouldDeselectItem(IndexPath) { return true; }
    virtual void WillDisplayCell(const Handle<UICollectionViewCell>&, IndexPath) {}
    /// For deleted items only, not on a reload.
    virtual void CellDisplayingEnded(const Handle<UICollectionViewCell>&, IndexPath) {}
};

}
