/*
 * Scalar helpers behind the curve, rotation and text-reading code. Repeat does the wrapping for
 * PingPong and DeltaAngle, and the angle functions build on DeltaAngle to take the shorter way
 * round. No state is kept here: SmoothDamp's velocity lives with its caller.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/core.h>
#include <stdexcept>

namespace Math {

bool Approximately(float a, float b)
{
    // The tolerance grows with the larger number, so 0 and 0.000001 are not approximately equal.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f);
}

float Repeat(float value, float length)
{
    const float wrapped = value - std::floor(value / length) * length;
    // Rounding can lift a tiny negative value to `length` itself: -1e-9 wrapped at 360 comes to
    // 360, and so gives 0. A zero length makes NaN, which also ends as 0.
    return wrapped > 0 && wrapped < length ? wrapped : 0;
}

float PingPong(float value, float length)
{
    // With length 4, a value of 5 gives 4 - |5 - 4| = 3, on the way back down.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta)
{
    // Returning the target itself prevents overshoot. A negative maxDelta moves away from it.
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    // The lower limit keeps a smoothTime of 0 from dividing by zero.
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const float offset = current - target;
    const float push = (velocity + stiffness * offset) * deltaTime;
    const float newOffset = (offset + push) * decay;
    // A change of sign means the step passed the target, so the motion ends there, at rest.
    if (offset * newOffset < 0) {
        velocity = 0;
        return target;
    }
    // The slope of the same closed formula that gave newOffset. Both must use the old velocity,
    // which is why it is overwritten last.
    velocity = (velocity - stiffness * push) * decay;
    return target + newOffset;
}

float DeltaAngle(float from, float to)
{
    const float delta = Repeat(to - from, 360);
    // From 10 to 350 Repeat gives 340, which becomes -20.
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t)
{
    // The result is not wrapped: from 350 to 10 with t = 1 it is 370.
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    // Arrival gives the target as passed in, so the number may jump by a full turn: from 350
    // towards 10 in steps of 5 it goes 355, 360, 365, 10.
    return std::abs(delta) <= maxDelta ? target : current + Sign(delta) * maxDelta;
}

void ParseFloats(std::string_view text, std::span<float> values)
{
    // The parentheses are those that a vector's text has around its numbers.
    std::string_view numbers = text;
    const auto trimmed = [](std::string_view part) {
        const auto first = part.find_first_not_of(' ');
        return first == std::string_view::npos ? std::string_view()
                                               : part.substr(first, part.find_last_not_of(' ') - first + 1);
    };
    if (const auto inner = trimmed(numbers); inner.size() >= 2 && inner.front() == '(' && inner.back() == ')')
        numbers = inner.substr(1, inner.size() - 2);
    const char* next = numbers.data();
    const char* const end = next + numbers.size();
    // Any run of commas and spaces parts two numbers, so "1,,2" reads as two.
    const auto skipSeparators = [&] { next = std::find_if(next, end, [](char c) { return c != ',' && c != ' '; }); };
    bool valid = true;
    for (float& value : values) {
        skipSeparators();
        // A failed read leaves its value untouched, and the loop goes on. By the time of the
        // throw, `values` may therefore be partly filled.
        const auto result = std::from_chars(next, end, value);
        valid = valid && result.ec == std::errc{};
        next = result.ptr;
    }
    skipSeparators();
    // Text left after the last number is an error too.
    if (!valid || next != end)
        throw std::invalid_argument(fmt::format("\"{}\" is not {} numbers", text, values.size()));
}

} // namespace Math
