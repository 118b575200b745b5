#pragma once

#include "runtime/Error.h"

#include <span>
#include <vector>

namespace VantorExtensions::Collections {

/// A queue of fixed capacity. A call that does not fit throws ArgumentError and changes nothing.
template <class T> class RingBuffer {
public:
    explicit RingBuffer(size_t size) : _slots(size) {}

    size_t AvailableToRead() const { return _count; }
    size_t AvailableToWrite() const { return _slots.size() - _count; }
    bool Empty() const { return _count == 0; }
    bool Full() const { return _count == _slots.size(); }

    void Write(const T& item) { Write(std::span(&item, 1)); }

    void Write(std::span<const T> items)
    {
        if (Full() || items.size() > AvailableToWrite())
            throw ArgumentError(Full() ? "Queue Full!" : "Queue Almost Full!");
        for (const T& item : items)
            _slots[(_read + _count++) % _slots.size()] = item;
    }

    T Read()
    {
        T item{};
        Read(std::span(&item, 1));
        return item;
    }

    void Read(std::span<T> items)
    {
        if (Empty() || items.size() > _count)
            throw ArgumentError(Empty() ? "Queue Empty!" : "Queue Almost Empty!");
        for (T& item : items) {
            item = _slots[_read];
            _read = (_read + 1) % _slots.size();
        }
        _count -= items.size();
    }

private:
    std::vector<T> _slots;
    size_t _read = 0;
    size_t _count = 0;
};

}
