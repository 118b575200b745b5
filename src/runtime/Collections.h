#pragma once

#include "runtime/Error.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <set>
#include <type_traits>
#include <vector>

// The few things that std::ranges lacks. They are eager, and a key or test is anything std::invoke takes.

template <class Range> using ElementOf = std::ranges::range_value_t<Range>;

template <class Range, class Key>
using KeyOf = std::remove_cvref_t<std::invoke_result_t<Key&, const ElementOf<Range>&>>;

template <class Range, class T> bool Contains(const Range& range, const T& value)
{
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The position of the first element that passes the test, or -1.
template <class Range, class Test> int FindIndex(const Range& range, Test test)
{
    const auto found = std::ranges::find_if(range, test);
    return found == std::end(range) ? -1 : static_cast<int>(std::distance(std::begin(range), found));
}

template <class Range, class T> int IndexOf(const Range& range, const T& value)
{
    return FindIndex(range, [&](const auto& element) { return element == value; });
}

/// The first element that passes the test, or a default one (an empty Ptr, 0, "").
template <class Range, class Test> ElementOf<Range> FirstOrDefault(const Range& range, Test test)
{
    const auto found = std::ranges::find_if(range, test);
    return found == std::end(range) ? ElementOf<Range>{} : *found;
}

template <class Range> ElementOf<Range> FirstOrDefault(const Range& range)
{
    return std::begin(range) == std::end(range) ? ElementOf<Range>{} : *std::begin(range);
}

/// The first element that passes the test; throws StateError when there is none.
template <class Range, class Test> ElementOf<Range> First(const Range& range, Test test)
{
    const auto found = std::ranges::find_if(range, test);
    if (found == std::end(range))
        throw StateError("No element matches");
    return *found;
}

/// Removes the first element equal to the value, and tells whether there was one.
template <class Container, class T> bool RemoveFirst(Container& container, const T& value)
{
    const auto found = std::find(container.begin(), container.end(), value);
    if (found == container.end())
        return false;
    container.erase(found);
    return true;
}

template <class T, class Range> void Append(std::vector<T>& target, const Range& range)
{
    target.insert(target.end(), std::begin(range), std::end(range));
}

template <class Range> std::vector<ElementOf<Range>> ToVector(const Range& range)
{
    return {std::begin(range), std::end(range)};
}

template <class Range, class Test> std::vector<ElementOf<Range>> Filter(const Range& range, Test test)
{
    std::vector<ElementOf<Range>> result;
    for (const auto& element : range) {
        if (std::invoke(test, element))
            result.push_back(element);
    }
    return result;
}

template <class Range, class Function> std::vector<KeyOf<Range, Function>> Mapped(const Range& range, Function function)
{
    std::vector<KeyOf<Range, Function>> result;
    for (const auto& element : range)
        result.push_back(std::invoke(function, element));
    return result;
}

/// The first `count` elements, or all when there are fewer.
template <class T> std::vector<T> Take(std::vector<T> elements, int count)
{
    elements.erase(elements.begin() + std::clamp<ptrdiff_t>(count, 0, std::ssize(elements)), elements.end());
    return elements;
}

template <class Range, class Key = std::identity> KeyOf<Range, Key> Sum(const Range& range, Key key = {})
{
    KeyOf<Range, Key> sum{};
    for (const auto& element : range)
        sum += std::invoke(key, element);
    return sum;
}

/// Keeps the first of the elements that have the same key, in order.
template <class Range, class Key = std::identity>
std::vector<ElementOf<Range>> Distinct(const Range& range, Key key = {})
{
    std::set<KeyOf<Range, Key>> seen;
    return Filter(range, [&](const auto& element) { return seen.insert(std::invoke(key, element)).second; });
}

/// Turns a key of SortBy around.
template <class Key> struct Descending {
    Key Of;
};
template <class Key> Descending(Key) -> Descending<Key>;

template <class T, class Key> int CompareByKey(const T& left, const T& right, const Key& key)
{
    const auto& leftKey = std::invoke(key, left);
    const auto& rightKey = std::invoke(key, right);
    return leftKey < rightKey ? -1 : rightKey < leftKey ? 1 : 0;
}

template <class T, class Key> int CompareByKey(const T& left, const T& right, const Descending<Key>& key)
{
    return CompareByKey(right, left, key.Of);
}

/// A stable sort by several keys, false before true: `SortBy(items, &Item::Level, Descending(&Item::Price))`. Names are
/// sorted by a key that gives their Strings::CultureKey.
template <class T, class... Keys> void SortBy(std::vector<T>& elements, const Keys&... keys)
{
    std::stable_sort(elements.begin(), elements.end(), [&](const T& left, const T& right) {
        int order = 0;
        static_cast<void>(((order = CompareByKey(left, right, keys)) || ...));
        return order < 0;
    });
}

template <class Range, class... Keys> std::vector<ElementOf<Range>> SortedBy(const Range& range, const Keys&... keys)
{
    auto elements = ToVector(range);
    SortBy(elements, keys...);
    return elements;
}
