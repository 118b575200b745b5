#pragma once

#include "engine/math/Vector3.h"

/// A rotation. Angles are degrees; Euler angles turn about z, then x, then y.
/// `a * b` applies b first.
struct Quaternion {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 1;

    static const Quaternion Identity;

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.X, angles.Y, angles.Z); }
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Turns +z to `forward`, with +y as near to `up` as can be. A zero `forward`
    /// gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Reads Euler angles, "x, y, z".
    static Quaternion Parse(std::string_view text) { return Euler(Vector3::Parse(text)); }

    /// Each in [0, 360).
    Vector3 EulerAngles() const;
    /// Zero gives the identity.
    Quaternion Normalized() const;
    constexpr Quaternion Inverse() const { return {-X, -Y, -Z, W}; }

    constexpr Quaternion operator*(Quaternion b) const
    {
        return {W * b.X + X * b.W + Y * b.Z - Z * b.Y, W * b.Y + Y * b.W + Z * b.X - X * b.Z,
                W * b.Z + Z * b.W + X * b.Y - Y * b.X, W * b.W - X * b.X - Y * b.Y - Z * b.Z};
    }
    constexpr Vector3 operator*(Vector3 point) const
    {
        const Vector3 axis{X, Y, Z};
        const Vector3 twice = Vector3::Cross(axis, point) * 2;
        return point + twice * W + Vector3::Cross(axis, twice);
    }
    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    /// Whether both turn things alike, to about a sixth of a degree.
    bool operator==(const Quaternion& other) const { return std::abs(Dot(*this, other)) > 1 - 1e-6f; }

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t)
    {
        return SlerpUnclamped(from, to, Math::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxAngle);
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};
