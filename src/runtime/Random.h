#pragma once

#include <atomic>
#include <cstdint>
#include <iterator>
#include <utility>

/// A generator of random numbers for play, not for secrets. The same seed gives the same draws on every run and
/// machine. Any thread may draw.
class Random {
public:
    /// Takes its seed from the shared source, so that a seeded run repeats.
    Random();
    explicit Random(int64_t seed);
    Random(const Random& other) : _state(other._state.load()) {}
    Random& operator=(const Random& other);

    /// The source of all unseeded randomness. It starts differently on each run, until it is given a Seed.
    static Random& Shared();
    void Seed(int64_t seed);

    /// From 0 up to, but without, the largest int.
    int Next();
    /// From 0 up to, but without, `top`; 0 when `top` is 0. A negative top throws ArgumentError.
    int Next(int top);
    /// Without `top`; equal bounds give that bound. A top below the bottom throws ArgumentError.
    int Next(int bottom, int top);
    /// As Next, but the bounds may come in either order; the second is the one left out.
    int Range(int from, int to);
    /// Both bounds can come up.
    float Range(float from, float to);
    /// In [0, 1).
    float NextFloat();
    double NextDouble();
    uint64_t NextBits();

    /// One of the elements; throws when there are none.
    template <class List> auto Pick(const List& list) { return list.at(Next(static_cast<int>(std::size(list)))); }

    template <class List> void Shuffle(List& list)
    {
        for (int count = static_cast<int>(std::size(list)); count > 1; --count)
            std::swap(list[count - 1], list[Next(count)]);
    }

private:
    std::atomic<uint64_t> _state;
};
