#pragma once

#include "ui/framework/viewkit/UICollectionViewDelegate.h"

namespace ViewKit {

/// Gives a collection view its cells, and, unless the collection view has a delegate of its own, hears of what happens
/// to them. The collection view owns it.
class UICollectionViewSource : public UICollectionViewDelegate {
public:
    virtual int GetItemsCount() { return 0; }
    /// Makes the cell with `DequeueReusableCell`. None leaves the item's slot empty.
    virtual Handle<UICollectionViewCell> GetCell(IndexPath) { return nullptr; }

    /// Runs when the collection view is destroyed.
    virtual void Dispose() {}
};

}
