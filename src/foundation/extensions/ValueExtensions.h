#pragma once

#include "runtime/Ptr.h"

#include <concepts>
#include <memory>

/// Questions asked of any value.
namespace VantorExtensions::GenericExtensions {

/// Equal to a T made by default: an absent pointer, a zero, a record all of whose fields are.
template <class T> bool IsTNull(const T& value)
{
    if constexpr (std::equality_comparable<T>)
        return value == T{};
    else
        return !value;
}

}

namespace VantorExtensions::ComparableExtensions {

/// lower <= actual <= upper.
template <class T> bool IsBetweenInclusive(const T& actual, const T& lower, const T& upper)
{
    return !(actual < lower) && !(upper < actual);
}

/// lower <= actual < upper: only the upper bound is left out.
template <class T> bool IsBetweenExclusive(const T& actual, const T& lower, const T& upper)
{
    return !(actual < lower) && actual < upper;
}

}

/// Kinds of shared objects.
namespace VantorExtensions::ObjectExtensions {

template <class T> bool HasValue(const std::shared_ptr<T>& object)
{
    return object != nullptr;
}

/// False for an absent object.
template <class U, class T> bool IsA(const std::shared_ptr<T>& object)
{
    return dynamic_cast<const U*>(object.get()) != nullptr;
}

template <class U, class T> bool IsNotA(const std::shared_ptr<T>& object)
{
    return !IsA<U>(object);
}

/// Absent when it is not a U.
template <class U, class T> Ptr<U> As(const std::shared_ptr<T>& object)
{
    return Ptr<U>(std::dynamic_pointer_cast<U>(object));
}

}
