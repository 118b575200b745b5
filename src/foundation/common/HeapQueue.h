#pragma once

#include "runtime/Error.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace VantorExtensions::Collections {

/// Gives its items back smallest first. Any thread may use it; First and Pop throw StateError when it is empty.
template <class T> class PriorityQueue {
public:
    void Push(T item)
    {
        std::lock_guard lock(_mutex);
        _heap.push_back(std::move(item));
        std::ranges::push_heap(_heap, IsGreater);
    }

    T Pop()
    {
        std::lock_guard lock(_mutex);
        RequireItem();
        std::ranges::pop_heap(_heap, IsGreater);
        T smallest = std::move(_heap.back());
        _heap.pop_back();
        return smallest;
    }

    T First() const
    {
        std::lock_guard lock(_mutex);
        RequireItem();
        return _heap.front();
    }

    bool Empty() const
    {
        std::lock_guard lock(_mutex);
        return _heap.empty();
    }

    bool Contains(const T& item) const
    {
        std::lock_guard lock(_mutex);
        return std::find(_heap.begin(), _heap.end(), item) != _heap.end();
    }

private:
    static bool IsGreater(const T& left, const T& right) { return right < left; }

    void RequireItem() const
    {
        if (_heap.empty())
            throw StateError("The queue is empty");
    }

    mutable std::mutex _mutex;
    std::vector<T> _heap;
};

}
