#pragma once

#include "runtime/Error.h"
#include "runtime/Random.h"

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

/// Arrays as values: each operation gives a changed copy. A range given as (start, end) includes both ends;
/// one that leaves the array throws ArgumentError. The random ones make a generator of their own on each call,
/// so that they take one draw from the shared source however many they make.
namespace VantorExtensions::ArrayExtensions {

template <class T> using Element = std::type_identity_t<T>;

template <class T> int Length(const std::vector<T>& array)
{
    return static_cast<int>(array.size());
}

template <class T> std::span<T> Range(std::vector<T>& array, int start, int count)
{
    if (start < 0 || count < 0 || count > Length(array) - start)
        throw ArgumentError("The range leaves the array");
    return std::span(array).subspan(static_cast<size_t>(start), static_cast<size_t>(count));
}

template <class T> std::vector<T> InsertAt(std::vector<T> array, const std::vector<T>& values, int index)
{
    Range(array, index, 0);
    array.insert(array.begin() + index, values.begin(), values.end());
    return array;
}

template <class T> std::vector<T> InsertAt(std::vector<T> array, Element<T> value, int index)
{
    return InsertAt(std::move(array), std::vector<T>{std::move(value)}, index);
}

template <class T> std::vector<T> RemoveAt(std::vector<T> array, int start, int count = 1)
{
    Range(array, start, count);
    array.erase(array.begin() + start, array.begin() + start + count);
    return array;
}

template <class T> std::vector<T> RemoveRange(const std::vector<T>& array, int start, int end)
{
    return RemoveAt(array, start, end - start + 1);
}
template <class T> std::vector<T> Push(const std::vector<T>& array, Element<T> value)
{
    return InsertAt(array, std::move(value), 0);
}
template <class T> std::vector<T> PushLast(const std::vector<T>& array, Element<T> value)
{
    return InsertAt(array, std::move(value), Length(array));
}
/// Popping more than the array holds leaves it empty; only PopLast throws for that.
template <class T> std::vector<T> Pop(const std::vector<T>& array, int count = 1)
{
    return RemoveAt(array, 0, std::min(count, Length(array)));
}
template <class T> std::vector<T> PopLast(const std::vector<T>& array, int count = 1)
{
    return RemoveAt(array, Length(array) - count, count);
}

template <class T> std::vector<T> Remove(std::vector<T> array, const Element<T>& value)
{
    if (const auto found = std::ranges::find(array, value); found != array.end())
        array.erase(found);
    return array;
}

template <class T> std::vector<T> RemoveAll(std::vector<T> array, const Element<T>& value)
{
    std::erase(array, value);
    return array;
}

template <class T> std::vector<T> SubArray(std::vector<T> array, int start, int end)
{
    const auto range = Range(array, start, end - start + 1);
    return {range.begin(), range.end()};
}

template <class T, class... Others> std::vector<T> Concat(std::vector<T> first, const Others&... others)
{
    (first.insert(first.end(), others.begin(), others.end()), ...);
    return first;
}

/// Element i is make(i), or make() when it takes no index.
template <class Make> auto Create(int count, Make make)
{
    if constexpr (std::is_invocable_v<Make&, int>) {
        std::vector<std::invoke_result_t<Make&, int>> array;
        for (int index = 0; index < count; ++index)
            array.push_back(make(index));
        return array;
    } else {
        std::vector<std::invoke_result_t<Make&>> array;
        for (int index = 0; index < count; ++index)
            array.push_back(make());
        return array;
    }
}

template <class T> std::vector<T> CreateRepeat(const T& value, int count)
{
    return Create(count, [&](int) { return value; });
}

/// Drawn from min to max - 1.
inline std::vector<int> CreateRandom(int count, int min, int max)
{
    ::Random random;
    return Create(count, [&](int) { return random.Next(min, max); });
}

/// `change` takes the element, or the element and its index.
template <class T, class Change> std::vector<T> Update(std::vector<T> array, Change change, int start, int end)
{
    for (int index = start; T & element : Range(array, start, end - start + 1)) {
        if constexpr (std::is_invocable_v<Change&, T&, int>)
            element = change(element, index++);
        else
            element = change(element);
    }
    return array;
}

template <class T, class Change> std::vector<T> Update(const std::vector<T>& array, Change change)
{
    return Update(array, change, 0, Length(array) - 1);
}

/// Moves a block by `offset` places, as far as there is room; what it passes over fills the gap.
template <class T> std::vector<T> Shift(std::vector<T> array, int index, int count, int offset)
{
    const int start = index < 0 ? 0 : std::min(index, Length(array) - 1);
    Range(array, start, 0);
    count = std::clamp(count, 0, Length(array) - start);
    offset = std::clamp(offset, -start, Length(array) - count - start);
    const auto block = array.begin() + start;
    if (offset < 0)
        std::rotate(block + offset, block, block + count);
    else
        std::rotate(block, block + count, block + count + offset);
    return array;
}

template <class T> std::vector<T> Shl(const std::vector<T>& array, int index)
{
    return Shift(array, index, 1, -1);
}
template <class T> std::vector<T> Shr(const std::vector<T>& array, int index)
{
    return Shift(array, index, 1, 1);
}

template <class T> std::vector<T> Shuffle(std::vector<T> array, int start, int end)
{
    auto range = Range(array, start, end - start + 1);
    ::Random random;
    random.Shuffle(range);
    return array;
}

template <class T> std::vector<T> Shuffle(const std::vector<T>& array)
{
    return Shuffle(array, 0, Length(array) - 1);
}

/// Inserts copies at random places between two elements, or also just outside them.
template <class T>
std::vector<T> Sow(std::vector<T> array, const Element<T>& value, int count, int lower, int upper,
                   bool includeBounds = true)
{
    const int margin = includeBounds ? 1 : 0;
    ::Random random;
    for (int sown = 0; sown < count; ++sown)
        array = InsertAt(std::move(array), value, random.Next(lower + 1 - margin, upper + margin + sown + 1));
    return array;
}

template <class T> std::vector<T> Sow(const std::vector<T>& array, const Element<T>& value, int count)
{
    return Sow(array, value, count, 0, Length(array) - 1);
}

}
