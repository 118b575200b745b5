/*
 * Shapes each number from a single 64-bit draw of `NextBits`, keeping the high bits and scaling
 * them to the range asked for.
 */
#include "runtime/Random.h"

#include "runtime/Error.h"

#include <algorithm>
#include <climits>
#include <random>

// SplitMix64: its whole state is a counter, so a draw is one atomic addition, and neighbouring seeds differ at once.

Random::Random() : _state(Shared().NextBits()) {}

Random::Random(int64_t seed) : _state(static_cast<uint64_t>(seed)) {}

Random& Random::operator=(const Random& other)
{
    _state = other._state.load();
    return *this;
}

Random& Random::Shared()
{
    static Random shared(std::random_device{}());
    return shared;
}

void Random::Seed(int64_t seed)
{
    _state = static_cast<uint64_t>(seed);
}

uint64_t Random::NextBits()
{
    // The addition is atomic and yields the new state, so threads drawing at once each mix a
    // different value.
    uint64_t bits = _state += 0x9e3779b97f4a7c15;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    return bits ^ (bits >> 31);
}

int Random::Next()
{
    return Next(INT_MAX);
}

int Random::Next(int top)
{
    return Next(0, top);
}

int Random::Next(int bottom, int top)
{
    if (top < bottom)
        throw ArgumentError("The bottom {} is above the top {}", bottom, top);
    return Range(bottom, top);
}

int Random::Range(int from, int to)
{
    const auto width = static_cast<uint64_t>(std::abs(int64_t{to} - from));
    // Treats the high 32 bits as a fraction of the width: for bounds 0 and 10, a high half of
    // 0x80000000 gives step 5. The width is below 2^32, so the product fits, and the step stays
    // below the width unless that is 0.
    const auto step = static_cast<int64_t>((NextBits() >> 32) * width >> 32);
    return static_cast<int>(from <= to ? from + step : from - step);
}

float Random::Range(float from, float to)
{
    // The divisor is the largest 24-bit value, so the share can be exactly 1.
    const double share = static_cast<double>(NextBits() >> 40) / 0xffffff;
    return static_cast<float>(from * (1 - share) + to * share);
}

float Random::NextFloat()
{
    // 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and is not rounded up to 1.
    return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

double Random::NextDouble()
{
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}
