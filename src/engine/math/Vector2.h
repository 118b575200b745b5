/*
 * A plain pair of floats with the arithmetic for flat geometry. The compound operators rest on the
 * binary ones, Lerp on LerpUnclamped, Angle on SignedAngle, so a change to one carries over to the
 * other. What needs std::sqrt or std::atan2 is not constexpr.
 */
#pragma once

#include "engine/math/Math.h"

#include <cmath>
#include <string>

/// A point or direction in a plane. Two are equal when they lie within 0.00001
/// of each other.
struct Vector2 {
    float X = 0;
    float Y = 0;

    // Only declared here, because the struct is incomplete until its closing brace. The constexpr
    // definitions follow below it.
    static const Vector2 Zero, One, Up, Down, Left, Right;

    /// Reads "x, y".
    static Vector2 Parse(std::string_view text);
    std::string ToString() const;

    constexpr float SqrMagnitude() const { return X * X + Y * Y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero stays zero.
    Vector2 Normalized() const;

    // There is no range check: any axis but 0 gives Y.
    float& operator[](int axis) { return axis == 0 ? X : Y; }
    float operator[](int axis) const { return axis == 0 ? X : Y; }

    constexpr Vector2 operator-() const { return {-X, -Y}; }
    constexpr Vector2 operator+(Vector2 other) const { return {X + other.X, Y + other.Y}; }
    constexpr Vector2 operator-(Vector2 other) const { return {X - other.X, Y - other.Y}; }
    constexpr Vector2 operator*(float factor) const { return {X * factor, Y * factor}; }
    // A zero divisor is not caught, which is why Normalized looks at the length first.
    constexpr Vector2 operator/(float divisor) const { return {X / divisor, Y / divisor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 vector) { return vector * factor; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    // 1e-10 is 0.00001 squared, which saves the root. Equality does not chain: of X = 0, 0.000008
    // and 0.000016 the neighbours are equal but the ends are not, so do not hash or sort by it.
    constexpr bool operator==(const Vector2& other) const { return (*this - other).SqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.X * b.X + a.Y * b.Y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.X * b.X, a.Y * b.Y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.X < b.X ? a.X : b.X, a.Y < b.Y ? a.Y : b.Y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.X > b.X ? a.X : b.X, a.Y > b.Y ? a.Y : b.Y}; }
    // A t outside 0 to 1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
    static constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t)
    {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Angle(Vector2 from, Vector2 to) { return std::abs(SignedAngle(from, to)); }
    /// Degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
};

inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};
