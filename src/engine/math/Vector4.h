/*
 * Four floats with component-wise arithmetic, built on the three-axis vector for conversion. W is
 * treated like the other three in sums, Dot and equality, so nothing here gives it a homogeneous
 * meaning; code that uses it as a divisor or a sign must do so itself.
 */
#pragma once

#include "engine/math/Vector3.h"

/// Four numbers: a homogeneous point, a tangent with its sign, a shader value
/// or four borders.
struct Vector4 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    static const Vector4 Zero, One;

    static constexpr Vector4 From(Vector3 xyz, float w) { return {xyz.X, xyz.Y, xyz.Z, w}; }
    /// Reads "x, y, z, w".
    static Vector4 Parse(std::string_view text)
    {
        float values[4];
        Math::ParseFloats(text, values);
        return {values[0], values[1], values[2], values[3]};
    }

    // Drops W without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), not (1, 2, 3).
    constexpr Vector3 XYZ() const { return {X, Y, Z}; }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }

    // Any axis other than 0, 1 or 2 gives W, unchecked.
    float& operator[](int axis) { return axis == 0 ? X : axis == 1 ? Y : axis == 2 ? Z : W; }
    float operator[](int axis) const { return axis == 0 ? X : axis == 1 ? Y : axis == 2 ? Z : W; }

    constexpr Vector4 operator+(Vector4 other) const { return {X + other.X, Y + other.Y, Z + other.Z, W + other.W}; }
    constexpr Vector4 operator-(Vector4 other) const { return {X - other.X, Y - other.Y, Z - other.Z, W - other.W}; }
    constexpr Vector4 operator*(float factor) const { return {X * factor, Y * factor, Z * factor, W * factor}; }
    constexpr Vector4 operator/(float divisor) const { return {X / divisor, Y / divisor, Z / divisor, W / divisor}; }
    // The tolerance covers W as well, so two values that differ only in a tangent's sign are
    // unequal.
    constexpr bool operator==(const Vector4& other) const { return (*this - other).SqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }
    static constexpr Vector4 LerpUnclamped(Vector4 from, Vector4 to, float t) { return from + (to - from) * t; }
    static constexpr Vector4 Lerp(Vector4 from, Vector4 to, float t)
    {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
};

inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};
