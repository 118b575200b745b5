#pragma once

#include "runtime/Ptr.h"

#include <deque>

namespace VantorExtensions {

/// Hands out recycled objects, oldest first, and makes new ones when it has none.
template <class T> class ObjectPool {
public:
    explicit ObjectPool(int count)
    {
        for (int made = 0; made < count; ++made)
            Recycle(New<T>());
    }

    Ptr<T> Take()
    {
        if (_freeObjects.empty())
            return New<T>();
        auto object = std::move(_freeObjects.front());
        _freeObjects.pop_front();
        return object;
    }

    void Recycle(Ptr<T> object) { _freeObjects.push_back(std::move(object)); }
    void Clear() { _freeObjects.clear(); }

    int Count() const { return static_cast<int>(_freeObjects.size()); }
    const Ptr<T>& operator[](size_t index) const { return _freeObjects.at(index); }

private:
    std::deque<Ptr<T>> _freeObjects;
};

}
