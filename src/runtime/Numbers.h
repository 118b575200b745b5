#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

// Conversions to integers that name their rounding. All of them saturate, and turn NaN into 0.

/// Toward zero.
template <std::integral To = int, std::floating_point From> constexpr To Truncate(From value)
{
    using Limits = std::numeric_limits<To>;
    if (value != value)
        return 0;
    if (value <= static_cast<From>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<From>(Limits::max()))
        return Limits::max();
    return static_cast<To>(value);
}

/// To the nearest; 2.5 gives 2 and 3.5 gives 4.
template <std::integral To = int, std::floating_point From> To RoundToEven(From value)
{
    return Truncate<To>(std::nearbyint(value));
}

/// To the nearest; 2.5 gives 3 and -2.5 gives -3.
template <std::integral To = int, std::floating_point From> To RoundAway(From value)
{
    return Truncate<To>(std::round(value));
}

template <std::integral To = int, std::floating_point From> To RoundDown(From value)
{
    return Truncate<To>(std::floor(value));
}

template <std::integral To = int, std::floating_point From> To RoundUp(From value)
{
    return Truncate<To>(std::ceil(value));
}

/// An integer in a narrower type, or the nearest one that fits.
template <std::integral To = int, std::integral From> constexpr To Saturate(From value)
{
    using Limits = std::numeric_limits<To>;
    if (std::in_range<To>(value))
        return static_cast<To>(value);
    return std::cmp_less(value, 0) ? Limits::min() : Limits::max();
}

/// Rounds to a number of decimals, halves to even.
inline double RoundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}
