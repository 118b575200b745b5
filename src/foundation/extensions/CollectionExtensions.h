#pragma once

#include "runtime/Collections.h"
#include "runtime/Random.h"

// What the game needs of collections beyond the standard algorithms and runtime/Collections.h, which has sorting
// by keys (SortedBy), Distinct, Filter and Transform. Random draws come from Random::Shared().

namespace IEnumerableExtensions {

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

template <class List> ElementOf<List> Pop(List& list, int index)
{
    const auto place = list.begin() + static_cast<ptrdiff_t>(WrapIndex(list, index));
    auto element = std::move(*place);
    list.erase(place);
    return element;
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

/// Takes the front of a deque, or gives a default element when it is empty.
template <class Queue> ElementOf<Queue> DequeueOrNull(Queue& queue)
{
    return queue.empty() ? ElementOf<Queue>{} : Pop(queue, 0);
}

}
