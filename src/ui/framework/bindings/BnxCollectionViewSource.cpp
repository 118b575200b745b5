/*
 * Serves items either from an observable list, whose changes it passes on to the view, or from a
 * fixed set taken from a vector. At most one of the two is filled, and _list decides which is
 * used.
 */
#include "ui/framework/bindings/BnxCollectionViewSource.h"

#include "kits/binding/BindingTrace.h"

void BnxCollectionViewSource::SetItemsSource(const Value& items)
{
    const bool isFixed = items.GetKind() == Value::Kind::Boxed && items.Type()->Items;
    const auto list = isFixed ? nullptr : items.As<Ptr<ObservableListBase>>();
    if (list && list == _list)
        return;
    _list = list;
    _fixedItems = isFixed ? items.Type()->Items(items) : std::vector<Value>();
    _subscription = list ? list->Changed.Subscribe(this, &BnxCollectionViewSource::OnListChanged) : Subscription();
    if (!items.IsNone())
        ReloadData();
}

int BnxCollectionViewSource::GetItemsCount()
{
    return _list ? _list->Count() : static_cast<int>(_fixedItems.size());
}

Value BnxCollectionViewSource::GetItemAt(IndexPath indexPath)
{
    if (_list)
        return _list->ValueAt(indexPath.Index);
    // After a source of none the old cells remain and may still ask for their items; they get an
    // empty value instead of an out-of-range error.
    return _fixedItems.empty() ? Value() : _fixedItems.at(indexPath.Index);
}

void BnxCollectionViewSource::OnListChanged(const ListChange& change)
{
    if (!CollectionView)
        return;
    switch (change.Action) {
    case ListChange::Kind::Add: {
        std::vector<IndexPath> added;
        // Two items added at 3 give the paths 3 and 4.
        for (int i = 0; i < static_cast<int>(change.Items.size()); ++i)
            added.push_back({change.Index + i});
        CollectionView->InsertItems(std::move(added));
        break;
    }
    case ListChange::Kind::Remove:
        if (CollectionView->IsBusy()) {
            // The insertion under way counts on the old positions, so it starts over.
            BindingTrace::Write(TraceLevel::Error, "Collection View is Busy, it might fail to insert item.",
                                "BnxCollectionViewSource");
            ReloadData();
        } else {
            // Two items removed at 3 give the path 3 twice: the index where the removal began,
            // once per item.
            CollectionView->DeleteItems(std::vector(change.Items.size(), IndexPath{change.Index}));
        }
        break;
    case ListChange::Kind::Reset: ReloadData(); break;
    }
}
