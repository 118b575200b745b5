#pragma once

#include "runtime/Error.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace VantorExtensions::Collections {

/// Gives its items back smallest first, by their own `<`; of equal ones, the order follows the heap's moves below. Any
/// thread may use it; First and Pop throw StateError when it is empty.
template <class T> class PriorityQueue {
public:
    void Push(T item)
    {
        std::lock_guard lock(_mutex);
        _items.push_back(item);
        MoveUp(std::move(item), _items.size() - 1);
    }

    T Pop()
    {
        std::lock_guard lock(_mutex);
        RequireItem();
        T last = std::move(_items.back());
        _items.pop_back();
        if (_items.empty())
            return last;
        T smallest = std::move(_items.front());
        // The smaller child moves up, the right one on a tie, down to a place without children; the last item
        // then goes there and up as far as it must.
        size_t index = 0;
        for (size_t left = 1; left < _items.size(); left = 2 * index + 1) {
            const size_t right = left + 1;
            const size_t child = right < _items.size() && !(_items[left] < _items[right]) ? right : left;
            _items[index] = std::move(_items[child]);
            index = child;
        }
        MoveUp(std::move(last), index);
        return smallest;
    }

    // The reads below lock too: a read beside a Push on another thread would see the list as it grows.

    T First() const
    {
        std::lock_guard lock(_mutex);
        RequireItem();
        return _items.front();
    }

    bool Empty() const
    {
        std::lock_guard lock(_mutex);
        return _items.empty();
    }

    bool Contains(const T& item) const
    {
        std::lock_guard lock(_mutex);
        return std::find(_items.begin(), _items.end(), item) != _items.end();
    }

private:
    /// Puts the item at `index`, or above it while its parent is greater: an item equal to its parent stays below.
    void MoveUp(T item, size_t index)
    {
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!(item < _items[parent]))
                break;
            _items[index] = std::move(_items[parent]);
            index = parent;
        }
        _items[index] = std::move(item);
    }

    void RequireItem() const
    {
        if (_items.empty())
            throw StateError("The queue is empty");
    }

    mutable std::mutex _mutex;
    std::vector<T> _items;
};

}
