#pragma once

#include "foundation/extensions/Sequence.h"
#include "runtime/Collections.h"
#include "runtime/Error.h"
#include "runtime/Random.h"

#include <map>

/// Lazy steps over sequences: nothing runs until the result is read, and then element by element, so that chained
/// `Do` stages each see one element before the next is read.
namespace VantorExtensions::LINQEnumerableExtensions {

/// Reads a range lazily. The range must outlive the sequence.
template <class Range> Sequence<ElementOf<Range>> Lazy(Range& range)
{
    return Sequence<ElementOf<Range>>(
        [position = std::begin(range), end = std::end(range)]() mutable -> std::optional<ElementOf<Range>> {
            if (position == end)
                return std::nullopt;
            return *position++;
        });
}

/// Yields what is left of an enumeration under way, from `position` to `end`, without ending it.
template <class Iterator, class Sentinel>
auto FromEnumerator(Iterator position, Sentinel end) -> Sequence<std::iter_value_t<Iterator>>
{
    using T = std::iter_value_t<Iterator>;
    return Sequence<T>([position, end]() mutable -> std::optional<T> {
        if (position == end)
            return std::nullopt;
        return *position++;
    });
}

/// The first element of each key, in the order in which the keys first appear.
template <class T, class Key> Sequence<T> Distinct(Sequence<T> source, Key key)
{
    using KeyType = std::remove_cvref_t<std::invoke_result_t<Key&, const T&>>;
    return Sequence<T>([source, key, seen = std::map<KeyType, bool>()]() mutable -> std::optional<T> {
        while (auto element = source.Pull()) {
            if (seen.emplace(std::invoke(key, *element), true).second)
                return element;
        }
        return std::nullopt;
    });
}

/// Calls the action on each element just before it is yielded. An empty action throws ArgumentError("action") when
/// the first element is asked for, as every lazy step checks its arguments.
template <class T> Sequence<T> Do(Sequence<T> source, std::function<void(const T&)> action)
{
    return Sequence<T>([source, action]() mutable {
        if (!action)
            throw ArgumentError("action");
        auto element = source.Pull();
        if (element)
            action(*element);
        return element;
    });
}

/// Runs the action on each element, and again while the condition holds after a run, before yielding it.
template <class T>
Sequence<T> DoWhile(Sequence<T> source, std::function<void(const T&)> action, std::function<bool()> condition)
{
    return Sequence<T>([source, action, condition]() mutable {
        if (!action)
            throw ArgumentError("action");
        auto element = source.Pull();
        if (element) {
            do
                action(*element);
            while (condition());
        }
        return element;
    });
}

/// Pairs the elements of both in order, as far as the shorter goes.
template <class A, class B, class Function>
auto Combine(Sequence<A> in1, Sequence<B> in2, Function func) -> Sequence<std::invoke_result_t<Function&, A, B>>
{
    using T = std::invoke_result_t<Function&, A, B>;
    return Sequence<T>([in1, in2, func]() mutable -> std::optional<T> {
        auto first = in1.Pull();
        if (!first)
            return std::nullopt;
        auto second = in2.Pull();
        if (!second)
            return std::nullopt;
        return func(std::move(*first), std::move(*second));
    });
}

/// A new random order at each call.
template <class Range> std::vector<ElementOf<Range>> Shuffle(const Range& range)
{
    auto list = ToVector(range);
    ::Random::Shared().Shuffle(list);
    return list;
}

template <class T> std::vector<T> Single(const T& value, int count = 1)
{
    return std::vector<T>(static_cast<size_t>(std::max(count, 0)), value);
}

/// The elements before the first that ends it.
template <class T, class Test> Sequence<T> TakeUntil(Sequence<T> source, Test endCondition)
{
    return Sequence<T>([source, endCondition, ended = false]() mutable -> std::optional<T> {
        if (ended)
            return std::nullopt;
        auto element = source.Pull();
        if (element && std::invoke(endCondition, *element)) {
            ended = true;
            return std::nullopt;
        }
        return element;
    });
}

/// Calls the generator until it gives an empty value, which is not yielded. An empty generator throws
/// ArgumentError("generator") when the first element is asked for.
template <class T> Sequence<T> Generate(std::function<T()> generator)
{
    return Sequence<T>([generator]() -> std::optional<T> {
        if (!generator)
            throw ArgumentError("generator");
        T value = generator();
        if (!value)
            return std::nullopt;
        return value;
    });
}

/// Yields the object once, and disposes of it when the next element is asked for or the sequence is dropped.
template <class T> Sequence<Ptr<T>> UseLINQDisposible(Ptr<T> disposable)
{
    struct Guard {
        Ptr<T> Object;
        ~Guard()
        {
            if (Object)
                Object->Dispose();
        }
    };
    auto guard = std::make_shared<Guard>();
    guard->Object = std::move(disposable);
    return Sequence<Ptr<T>>([guard, given = false]() mutable -> std::optional<Ptr<T>> {
        if (given) {
            if (guard->Object)
                std::exchange(guard->Object, nullptr)->Dispose();
            return std::nullopt;
        }
        given = true;
        return guard->Object;
    });
}

}
