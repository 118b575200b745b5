#pragma once

#include "runtime/Error.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace Vessa {

template <class T> using DescendingComparer = std::greater<T>;

/// Items in buckets by integer priority, by default the highest first; those of one bucket leave in the order they
/// came. A bucket, once made, stays when it empties. Its owner locks it. Taking from an empty queue or bucket
/// throws StateError.
template <class T, class Comparer = DescendingComparer<int>> class PriorityQueue {
public:
    /// The items in all buckets, as counted on the way in and out.
    int Count() const { return _count; }
    /// Overrides the count; a count that no longer matches the buckets makes taking fail.
    void SetCount(int count) { _count = count; }

    void Enqueue(T item, int priority)
    {
        _queues[priority].push_back(std::move(item));
        ++_count;
    }

    const T& Peek() const { return FirstQueue(*this).front(); }

    T Dequeue()
    {
        std::deque<T>& queue = FirstQueue(*this);
        T item = std::move(queue.front());
        queue.pop_front();
        --_count;
        return item;
    }

    T Dequeue(int priority)
    {
        const auto found = _queues.find(priority);
        if (found == _queues.end() || found->second.empty())
            throw StateError(EmptyText);
        T item = std::move(found->second.front());
        found->second.pop_front();
        --_count;
        return item;
    }

    /// In the order Dequeue would give them.
    std::vector<T> Items() const
    {
        std::vector<T> items;
        for (const auto& [priority, queue] : _queues)
            items.insert(items.end(), queue.begin(), queue.end());
        return items;
    }

private:
    static constexpr const char* EmptyText = "Please check that priorityQueue is not empty before dequeing";

    /// The first bucket that holds an item.
    template <class Self> static auto& FirstQueue(Self& self)
    {
        if (self._count == 0)
            throw StateError(EmptyText);
        for (auto& [priority, queue] : self._queues)
            if (!queue.empty())
                return queue;
        throw StateError("Internal queue counting failed");
    }

    std::map<int, std::deque<T>, Comparer> _queues;
    int _count = 0;
};

}
