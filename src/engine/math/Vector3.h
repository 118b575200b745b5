/*
 * Extends the flat vector to three axes and borrows its Min and Max for x and y. Operations return
 * new values, apart from the compound operators, the mutable index, and the two functions that
 * write through reference parameters: SmoothDamp and OrthoNormalize. Angles are in degrees
 * throughout, and the sign of a turn follows from the order of the operands in Cross.
 */
#pragma once

#include "engine/math/Vector2.h"

/// A point or direction in left-handed space: +x right, +y up, +z forward.
/// Two are equal when they lie within 0.00001 of each other.
struct Vector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back;

    static constexpr Vector3 From(Vector2 xy, float z = 0) { return {xy.X, xy.Y, z}; }
    /// Reads "x, y, z".
    static Vector3 Parse(std::string_view text);
    std::string ToString() const;

    constexpr Vector2 XY() const { return {X, Y}; }
    constexpr Vector3 WithX(float x) const { return {x, Y, Z}; }
    constexpr Vector3 WithY(float y) const { return {X, y, Z}; }
    constexpr Vector3 WithZ(float z) const { return {X, Y, z}; }

    constexpr float SqrMagnitude() const { return X * X + Y * Y + Z * Z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero stays zero.
    Vector3 Normalized() const;

    // Axis 0 is X and 1 is Y; any other number gives Z unchecked. Code that loops over axes or
    // picks one by number relies on this order.
    float& operator[](int axis) { return axis == 0 ? X : axis == 1 ? Y : Z; }
    float operator[](int axis) const { return axis == 0 ? X : axis == 1 ? Y : Z; }

    constexpr Vector3 operator-() const { return {-X, -Y, -Z}; }
    constexpr Vector3 operator+(Vector3 other) const { return {X + other.X, Y + other.Y, Z + other.Z}; }
    constexpr Vector3 operator-(Vector3 other) const { return {X - other.X, Y - other.Y, Z - other.Z}; }
    constexpr Vector3 operator*(float factor) const { return {X * factor, Y * factor, Z * factor}; }
    constexpr Vector3 operator/(float divisor) const { return {X / divisor, Y / divisor, Z / divisor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 vector) { return vector * factor; }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    // Compares squared lengths, so a NaN in either vector makes them unequal, even to themselves.
    constexpr bool operator==(const Vector3& other) const { return (*this - other).SqrMagnitude() < 1e-10f; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
    // Right cross Up is Forward, and swapping the two negates the result. The length is |a| * |b|
    // times the sine between them, so parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b)
    {
        return From(Vector2::Min(a.XY(), b.XY()), a.Z < b.Z ? a.Z : b.Z);
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b)
    {
        return From(Vector2::Max(a.XY(), b.XY()), a.Z > b.Z ? a.Z : b.Z);
    }
    static Vector3 Abs(Vector3 vector) { return {std::abs(vector.X), std::abs(vector.Y), std::abs(vector.Z)}; }
    static constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
    static constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t)
    {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    /// Degrees, 0 to 180.
    static float Angle(Vector3 from, Vector3 to);
    // Positive when the cross product of from and to points to the same side as the axis: Right to
    // Up is 90 about Forward and -90 about Back. Only the axis's direction matters, not its
    // length.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // The part of the vector that runs along `onto`, which may have any length. An `onto` of about
    // zero gives zero.
    static Vector3 Project(Vector3 vector, Vector3 onto);
    // What Project leaves over: (3, 4, 0) with the normal (0, 2, 0) gives (3, 0, 0). With a normal
    // of about zero the vector comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 normal) { return vector - Project(vector, normal); }
    // Shortens but does not lengthen: (3, 4, 0) held to 2 becomes (1.2, 1.6, 0).
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // Lands exactly on the target once it is within reach, so repeated calls do not overshoot. At
    // distance 10, a step of 4 goes 0.4 of the way.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    // Each axis is damped on its own. The velocity is state between calls: the caller keeps it and
    // passes the same variable each time.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime);
    /// Makes both unit length and perpendicular. Zero or non-finite input gives
    /// some valid pair.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
};

inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};
