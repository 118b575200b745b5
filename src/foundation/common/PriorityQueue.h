#pragma once

#include "runtime/Error.h"

#include <functional>
#include <map>
#include <vector>

namespace Vessa {

template <class T> using DescendingComparer = std::greater<T>;

/// Items by integer priority, by default the highest first; equal ones leave in the order they came.
/// Its owner locks it. Taking from an empty queue throws StateError.
template <class T, class Comparer = DescendingComparer<int>> class PriorityQueue {
public:
    int Count() const { return static_cast<int>(_items.size()); }

    void Enqueue(T item, int priority) { _items.emplace(priority, std::move(item)); }

    const T& Peek() const { return Existing(_items.begin())->second; }
    T Dequeue() { return Take(_items.begin()); }

    T Dequeue(int priority)
    {
        const auto [first, last] = _items.equal_range(priority);
        return Take(first == last ? _items.end() : first);
    }

    /// In the order Dequeue would give them.
    std::vector<T> Items() const
    {
        std::vector<T> items;
        for (const auto& [priority, item] : _items)
            items.push_back(item);
        return items;
    }

private:
    using Map = std::multimap<int, T, Comparer>;

    Map::const_iterator Existing(Map::const_iterator place) const
    {
        if (place == _items.end())
            throw StateError("Please check that priorityQueue is not empty before dequeing");
        return place;
    }

    T Take(Map::const_iterator place) { return std::move(_items.extract(Existing(place)).mapped()); }

    Map _items;
};

}
