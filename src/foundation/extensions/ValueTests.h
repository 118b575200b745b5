#pragma once

namespace VantorExtensions {

/// Whether the value equals its type's default.
template <class T> bool IsTNull(const T& value)
{
    return value == T{};
}

template <class T> bool IsBetweenInclusive(const T& actual, const T& lower, const T& upper)
{
    return lower <= actual && actual <= upper;
}

/// Only the upper bound is left out.
template <class T> bool IsBetweenExclusive(const T& actual, const T& lower, const T& upper)
{
    return lower <= actual && actual < upper;
}

}
