#pragma once

#include "runtime/Collections.h"
#include "runtime/ObservableList.h"
#include "runtime/Random.h"
#include "runtime/text/Format.h"

#include <cmath>
#include <map>
#include <memory>

// What the game needs of collections beyond the standard algorithms and runtime/Collections.h, which has sorting
// by keys (SortedBy), Distinct, Filter and Transform. Random draws come from Random::Shared().

namespace IEnumerableExtensions {

/// Sorted copies, ascending or descending by a key. For floats, NaN comes first.
template <class Range, class Key> std::vector<ElementOf<Range>> LinqlessOrderBy(const Range& range, Key key)
{
    auto list = ToVector(range);
    std::ranges::sort(list, [&](const auto& a, const auto& b) {
        const auto left = std::invoke(key, a);
        const auto right = std::invoke(key, b);
        if constexpr (std::is_floating_point_v<decltype(left)>)
            return std::isnan(left) ? !std::isnan(right) : left < right;
        else
            return left < right;
    });
    return list;
}

template <class Range, class Key> std::vector<ElementOf<Range>> LinqlessOrderByDescending(const Range& range, Key key)
{
    auto list = ToVector(range);
    std::ranges::sort(list, [&](const auto& a, const auto& b) { return std::invoke(key, b) < std::invoke(key, a); });
    return list;
}

/// One of the elements from `start` on, or a default one when there are none.
template <class Range> ElementOf<Range> GetRandomElement(const Range& range, int start = 0)
{
    const int count = static_cast<int>(std::ranges::distance(range)) - start;
    if (count < 1)
        return {};
    return *std::next(std::begin(range), start + ::Random::Shared().Next(count));
}

}

namespace VantorExtensions::CollectionExtensions {

/// An index brought into the list; a negative one counts from the end. An empty list throws ArgumentError.
template <class List> size_t WrapIndex(const List& list, int index)
{
    const auto count = std::ssize(list);
    if (count == 0)
        throw ArgumentError("The list is empty");
    return static_cast<size_t>((index % count + count) % count);
}

template <class List> ElementOf<List> Get(const List& list, int index)
{
    return list[WrapIndex(list, index)];
}

template <class List>
    requires(!requires { typename List::mapped_type; })
ElementOf<List> Pop(List& list, int index)
{
    const auto place = list.begin() + static_cast<ptrdiff_t>(WrapIndex(list, index));
    auto element = std::move(*place);
    list.erase(place);
    return element;
}

/// The key's value, which leaves the dictionary; a missing key throws KeyError and removes nothing.
template <class Dictionary>
    requires requires { typename Dictionary::mapped_type; }
typename Dictionary::mapped_type Pop(Dictionary& dictionary, const typename Dictionary::key_type& key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end())
        throw KeyError("The given key '{}' was not present in the dictionary.", ::ToText(key));
    auto value = std::move(found->second);
    dictionary.erase(found);
    return value;
}

template <class List> ElementOf<List> GetRandom(const List& list)
{
    return Get(list, ::Random::Shared().Next(static_cast<int>(list.size())));
}

template <class List> ElementOf<List> PopRandom(List& list)
{
    return Pop(list, ::Random::Shared().Next(static_cast<int>(list.size())));
}

/// The last of the elements whose score no other's beats. An empty range throws StateError.
template <class Range, class Score, class Beats> ElementOf<Range> BestBy(const Range& range, Score score, Beats beats)
{
    auto best = std::begin(range);
    if (best == std::end(range))
        throw StateError("The sequence is empty");
    for (auto next = std::next(best); next != std::end(range); ++next) {
        if (!beats(std::invoke(score, *best), std::invoke(score, *next)))
            best = next;
    }
    return *best;
}

template <class Range, class Score> ElementOf<Range> MinBy(const Range& range, Score score)
{
    return BestBy(range, score, std::less());
}
template <class Range, class Score> ElementOf<Range> MaxBy(const Range& range, Score score)
{
    return BestBy(range, score, std::greater());
}

/// A uniform sample; the whole range, in order, when it is no longer than the sample.
template <class Range> std::vector<ElementOf<Range>> SampleRandom(const Range& range, int sampleCount)
{
    if (sampleCount < 0)
        throw ArgumentError("sampleCount");
    std::vector<ElementOf<Range>> sample;
    for (int seen = 0; const auto& element : range) {
        if (++seen <= sampleCount)
            sample.push_back(element);
        else if (const int place = ::Random::Shared().Next(seen); place < sampleCount)
            sample[static_cast<size_t>(place)] = element;
    }
    return sample;
}

template <class Range> ElementOf<Range> RandomItem(const Range& range)
{
    return First(SampleRandom(range, 1), [](const auto&) { return true; });
}

/// a, b, c gives b, c, a.
template <class T> std::vector<T> RotateLeft(std::vector<T> list)
{
    if (!list.empty())
        std::ranges::rotate(list, list.begin() + 1);
    return list;
}

/// a, b, c gives c, a, b.
template <class T> std::vector<T> RotateRight(std::vector<T> list)
{
    if (list.empty())
        throw StateError("The sequence is empty");
    std::ranges::rotate(list, list.end() - 1);
    return list;
}

/// The elements that are Ts.
template <class T, class Range> std::vector<Ptr<T>> FilterByType(const Range& range)
{
    std::vector<Ptr<T>> found;
    for (const auto& element : range) {
        if (auto cast = std::dynamic_pointer_cast<T>(element))
            found.push_back(Ptr<T>(std::move(cast)));
    }
    return found;
}

/// Keeps the elements for which the test holds.
template <class List, class Test> void RemoveAllBut(List& list, Test keep)
{
    std::erase_if(list, [&](const auto& element) { return !std::invoke(keep, element); });
}

template <class Range> bool IsEmpty(const Range& range)
{
    return std::ranges::empty(range);
}

template <class Range> std::vector<ElementOf<Range>> ButFirst(const Range& range)
{
    auto list = ToVector(range);
    if (!list.empty())
        list.erase(list.begin());
    return list;
}

template <class Range> std::vector<ElementOf<Range>> ButLast(const Range& range)
{
    auto list = ToVector(range);
    if (!list.empty())
        list.pop_back();
    return list;
}

/// "[a, b, c]"; an absent list is "null".
template <class Range> std::string ListToString(const Range* range)
{
    if (range == nullptr)
        return "null";
    std::string text = "[";
    for (bool first = true; const auto& element : *range) {
        text += first ? "" : ", ";
        text += ::ToText(element);
        first = false;
    }
    return text + "]";
}

/// Takes the front of a deque, or gives a default element when it is empty.
template <class Queue> ElementOf<Queue> DequeueOrNull(Queue& queue)
{
    return queue.empty() ? ElementOf<Queue>{} : Pop(queue, 0);
}

}

namespace VantorExtensions::DictionaryExtensions {

/// False, with nothing changed, when the key is there already.
template <class Map, class Key, class Value> bool AddIfNotExists(Map& map, const Key& key, Value value)
{
    return map.emplace(key, std::move(value)).second;
}

template <class Map, class Key, class Value> void AddOrReplace(Map& map, const Key& key, Value value)
{
    map.insert_or_assign(key, std::move(value));
}

/// In order; a key that is there already throws KeyError, the pairs before it staying added.
template <class Map, class Pairs> void AddRange(Map& map, const Pairs& pairs)
{
    for (const auto& [key, value] : pairs) {
        if (!map.emplace(key, value).second)
            throw KeyError("An item with the same key has already been added: {}", ::ToText(key));
    }
}

/// Each group's key to its elements, in their order.
template <class Range, class Key> auto ToDictionary(const Range& groups, Key key)
{
    using KeyType = std::remove_cvref_t<std::invoke_result_t<Key&, const ElementOf<Range>&>>;
    std::map<KeyType, std::vector<ElementOf<Range>>> map;
    for (const auto& element : groups)
        map[std::invoke(key, element)].push_back(element);
    return map;
}

}

namespace VantorExtensions::ListExtensions {

/// Also for an absent list.
template <class Range> bool IsNullOrEmpty(const Range* range)
{
    return range == nullptr || std::ranges::empty(*range);
}

/// The first element of each key, in the order in which the keys are met.
template <class Range, class Key> std::vector<ElementOf<Range>> RemoveDuplicates(const Range& range, Key key)
{
    std::vector<ElementOf<Range>> kept;
    std::map<std::remove_cvref_t<std::invoke_result_t<Key&, const ElementOf<Range>&>>, bool> seen;
    for (const auto& element : range) {
        if (seen.emplace(std::invoke(key, element), true).second)
            kept.push_back(element);
    }
    return kept;
}

}

namespace ArrayListExtensions {

/// Every element as a T, an absent one staying absent; one of another kind throws CastError.
template <class T, class Base> std::vector<Ptr<T>> ToList(const std::vector<Ptr<Base>>& list)
{
    std::vector<Ptr<T>> typed;
    typed.reserve(list.size());
    for (const auto& element : list)
        typed.push_back(element ? element.template Cast<T>() : Ptr<T>());
    return typed;
}

}

namespace VantorExtensions::ObservableCollectionExtensions {

/// One change for each element.
template <class T, class Range> void AddRange(ObservableList<T>& list, const Range& range)
{
    for (const auto& element : range)
        list.Add(element);
}

/// Removes the first of each that is there.
template <class T, class Range> void RemoveRange(ObservableList<T>& list, const Range& range)
{
    for (const auto& element : range)
        list.Remove(element);
}

}
