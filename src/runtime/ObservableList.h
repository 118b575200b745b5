#pragma once

#include "runtime/Signal.h"
#include "runtime/Value.h"

#include <algorithm>

struct ListChange {
    enum class Kind { Add, Remove, Reset };

    Kind Action = Kind::Reset;
    int Index = 0;
    /// What was added or removed, from `Index` on.
    std::vector<Value> Items;
};

/// An observable list as a view sees it, whatever it holds.
class ObservableListBase : public Object {
public:
    /// Raised inside the call that made the change, after it.
    Signal<const ListChange&> Changed;

    virtual int Count() const = 0;
    virtual Value ValueAt(int index) const = 0;
};

/// A list that reports its changes. Hold it by value, or in a `Property<Ptr<...>>` when it is replaced whole.
/// A bad index throws. `T` must be complete where the list is constructed.
template <class T> class ObservableList : public ObservableListBase {
public:
    ObservableList() = default;
    explicit ObservableList(std::vector<T> items) : _items(std::move(items)) {}

    int Count() const override { return static_cast<int>(_items.size()); }
    Value ValueAt(int index) const override { return Value::From((*this)[index]); }
    bool IsEmpty() const { return _items.empty(); }

    const T& operator[](int index) const { return _items.at(index); }
    const std::vector<T>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    /// -1 when it is not there.
    int IndexOf(const T& item) const
    {
        auto found = std::find(begin(), end(), item);
        return found == end() ? -1 : static_cast<int>(found - begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    void Add(T item) { Insert(Count(), std::move(item)); }
    void AddRange(const std::vector<T>& items) { InsertRange(Count(), items); }
    void Insert(int index, T item) { InsertRange(index, {std::move(item)}); }

    void InsertRange(int index, const std::vector<T>& items)
    {
        if (index < 0 || index > Count())
            throw ArgumentError("Index {} is outside a list of {}", index, Count());
        ListChange change{ListChange::Kind::Add, index, {}};
        for (const T& item : items)
            change.Items.push_back(Value::From(item));
        _items.insert(begin() + index, items.begin(), items.end());
        Changed.Raise(change);
    }

    void RemoveAt(int index)
    {
        ListChange change{ListChange::Kind::Remove, index, {ValueAt(index)}};
        _items.erase(begin() + index);
        Changed.Raise(change);
    }

    bool Remove(const T& item)
    {
        int index = IndexOf(item);
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }

    /// Replaces everything, with one notice.
    void Reset(std::vector<T> items)
    {
        _items.swap(items);
        Changed.Raise({});
    }
    void Clear() { Reset({}); }

private:
    std::vector<T> _items;
};
