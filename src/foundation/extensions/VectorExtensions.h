#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>
#include <vector>

namespace VantorExtensions::VectorExtensions {

/// The angle between the two in degrees, negative when `a` lies to the left of `b` as seen from above.
float AngleWith(Vector3 a, Vector3 b);
Vector3 SmoothStep(Vector3 from, Vector3 to, float t);
/// "1, 2.5, -3"
std::string ToV3String(Vector3 vector);

constexpr Vector3 ZeroY(Vector3 vector)
{
    return {vector.X, 0, vector.Z};
}
/// The vector with the height of the other; nothing turns.
constexpr Vector3 RotateAroundY(Vector3 vector, Vector3 other)
{
    return {vector.X, other.Y, vector.Z};
}
constexpr Vector3 To3DXZ(Vector2 vector, float y = 0)
{
    return {vector.X, y, vector.Y};
}
constexpr Vector3 To3DXY(Vector2 vector, float z = 0)
{
    return {vector.X, vector.Y, z};
}
constexpr Vector3 To3DYZ(Vector2 vector, float x = 0)
{
    return {x, vector.X, vector.Y};
}
constexpr Vector2 To2DXZ(Vector3 vector)
{
    return {vector.X, vector.Z};
}
constexpr Vector2 To2DXY(Vector3 vector)
{
    return {vector.X, vector.Y};
}
constexpr Vector2 To2DYZ(Vector3 vector)
{
    return {vector.Y, vector.Z};
}
/// A quarter turn counter-clockwise.
constexpr Vector2 Perp(Vector2 vector)
{
    return {-vector.Y, vector.X};
}

/// The part of the vector along `base`, and the rest of it.
template <class Vector> Vector Proj(Vector vector, Vector base)
{
    return base.Normalized() * Vector::Dot(vector, base.Normalized());
}
template <class Vector> Vector Rej(Vector vector, Vector base)
{
    return vector - Proj(vector, base);
}

}

namespace VantorExtensions::RectExtensions {

/// Touching counts.
bool Intersects(const Rect& rect, const Rect& other);
/// Whether any of them does; none of an empty list.
bool Intersects(const Rect& rect, const std::vector<Rect>& rectangles);
/// Clockwise from the lowest corner, each moved out by `grow`.
std::array<Vector3, 4> Vertices(const Rect& rect, float grow);

}
