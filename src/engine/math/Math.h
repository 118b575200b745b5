#pragma once

#include <span>
#include <string_view>

/// Scalar helpers for game logic. Angles are degrees.
namespace Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;

/// Unlike std::clamp this accepts crossed limits: the lower one is tested
/// first.
template <class T> constexpr T Clamp(T value, T min, T max)
{
    return value < min ? min : value > max ? max : value;
}

/// NaN gives 0.
constexpr float Clamp01(float value)
{
    return value > 1 ? 1 : value > 0 ? value : 0;
}
constexpr float LerpUnclamped(float from, float to, float t)
{
    return from + (to - from) * t;
}
constexpr float Lerp(float from, float to, float t)
{
    return LerpUnclamped(from, to, Clamp01(t));
}
constexpr float InverseLerp(float from, float to, float value)
{
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Zero counts as positive.
constexpr float Sign(float value)
{
    return value >= 0 ? 1 : -1;
}

bool Approximately(float a, float b);

/// Wraps into [0, length).
float Repeat(float value, float length);
float PingPong(float value, float length);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);

/// A critically damped spring; the caller keeps `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

/// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Reads exactly as many numbers as `values` holds, parted by commas or spaces;
/// throws otherwise.
void ParseFloats(std::string_view text, std::span<float> values);

} // namespace Math
