#pragma once

#include <fmt/format.h>

#include <mutex>
#include <utility>

/// A value that one thread may replace while others read it: each read is a copy taken under the value's own lock,
/// so a reader sees the value before or after a change, never half of one. It reads and compares as the value does.
template <class T> class SharedValue {
public:
    SharedValue() = default;
    SharedValue(T value) : _value(std::move(value)) {}
    SharedValue(const SharedValue& other) : _value(other.Get()) {}
    SharedValue& operator=(const SharedValue& other)
    {
        if (this != &other)
            Set(other.Get());
        return *this;
    }
    SharedValue& operator=(T value)
    {
        Set(std::move(value));
        return *this;
    }

    T Get() const
    {
        const std::lock_guard lock(_mutex);
        return _value;
    }
    operator T() const { return Get(); }
    void Set(T value)
    {
        const std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

    friend bool operator==(const SharedValue& left, const T& right) { return left.Get() == right; }

private:
    mutable std::mutex _mutex;
    T _value{};
};

template <class T> struct fmt::formatter<SharedValue<T>> : fmt::formatter<T> {
    auto format(const SharedValue<T>& value, fmt::format_context& context) const
    {
        return fmt::formatter<T>::format(value.Get(), context);
    }
};
