/*
 * Holds the items themselves, while the adapter is told just their number after a change. A bad
 * range throws before the list is touched, so it stays as it was. Without an adapter the list
 * still works and nobody is told.
 */
#pragma once

#include "kits/canvas/ListAdapter.h"

namespace Canvas {

/// The items of an adapter, which hears of every change.
template <class T> class ItemStore {
public:
    explicit ItemStore(Handle<ListAdapter> adapter) : _adapter(std::move(adapter)) {}

    /// After changing it directly, call NotifyListChanged.
    std::vector<T> List;

    int Count() const { return static_cast<int>(List.size()); }
    const T& At(int index) const { return List.at(index); }

    void ResetItems(std::vector<T> items)
    {
        List = std::move(items);
        NotifyListChanged();
    }
    void InsertItems(int index, const std::vector<T>& items)
    {
        CheckRange(index, 0);
        List.insert(List.begin() + index, items.begin(), items.end());
        NotifyListChanged();
    }
    void InsertOneAtEnd(T item) { InsertItems(Count(), {std::move(item)}); }
    void RemoveItems(int index, int count)
    {
        CheckRange(index, count);
        List.erase(List.begin() + index, List.begin() + index + count);
        NotifyListChanged();
    }
    void NotifyListChanged()
    {
        if (_adapter)
            _adapter->ResetItems(Count());
    }

private:
    void CheckRange(int index, int count) const
    {
        // Compares with what is left after the index, as index + count could overflow. Of 10
        // items, 3 from index 8 are refused because 3 > 2; 0 from index 10 pass, which lets
        // InsertOneAtEnd append.
        if (index < 0 || count < 0 || count > Count() - index)
            throw ArgumentError("{} items from {} lie outside a list of {}", count, index, Count());
    }

    Handle<ListAdapter> _adapter;
};

} // namespace Canvas
