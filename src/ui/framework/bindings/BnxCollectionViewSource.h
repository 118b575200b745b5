#pragma once

#include "runtime/ObservableList.h"
#include "ui/framework/bindings/BnxBaseCollectionViewSource.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// Keeps a collection view's cells in step with a list of view models. `set.Items(collectionView, ...)` makes one;
/// a screen that needs a subclass makes it the collection view's `Source` first.
class BnxCollectionViewSource : public BnxBaseCollectionViewSource {
public:
    using BnxBaseCollectionViewSource::BnxBaseCollectionViewSource;

    /// An `ObservableList`, whose changes are followed, or a plain vector. The same list again reloads nothing, and
    /// none leaves the cells as they are.
    void SetItemsSource(const Value& items);

    int GetItemsCount() override;
    Value GetItemAt(IndexPath indexPath) override;
    void Dispose() override { _subscription.Reset(); }

private:
    void OnListChanged(const ListChange& change);

    Ptr<ObservableListBase> _list;
    std::vector<Value> _fixedItems;
    Subscription _subscription;
};

}

using Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewSource;
