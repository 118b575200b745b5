/*
 * Computes signed angles, eased interpolation and text for vectors, and overlap tests and corners
 * for rectangles, each from its arguments alone.
 */
#include "foundation/extensions/VectorExtensions.h"

#include "runtime/text/Format.h"

#include <algorithm>

namespace VantorExtensions {

float VectorExtensions::AngleWith(Vector3 a, Vector3 b)
{
    const float angle = Vector3::Angle(a, b);
    // The cross product points to the right of `b`: for `b` = (0, 0, 1) it is (1, 0, 0), so `a` =
    // (-1, 0, 0) gives -90. Parallel vectors give 0 here and keep the unsigned angle.
    return Vector3::Dot(a, Vector3::Cross(Vector3::Up, b)) < 0 ? -angle : angle;
}

Vector3 VectorExtensions::SmoothStep(Vector3 from, Vector3 to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Needs the clamped t, as the curve leaves 0 to 1 outside that range. A t of 0.25 becomes
    // 0.15625.
    return Vector3::Lerp(from, to, t * t * (3 - 2 * t));
}

std::string VectorExtensions::ToV3String(Vector3 vector)
{
    return Format("{0}, {1}, {2}", vector.X, vector.Y, vector.Z);
}

bool RectExtensions::Intersects(const Rect& rect, const Rect& other)
{
    return rect.XMax() >= other.X && rect.X <= other.XMax() && rect.YMax() >= other.Y && rect.Y <= other.YMax();
}

bool RectExtensions::Intersects(const Rect& rect, const std::vector<Rect>& rectangles)
{
    return std::ranges::any_of(rectangles, [&](const Rect& other) { return Intersects(rect, other); });
}

std::array<Vector3, 4> RectExtensions::Vertices(const Rect& rect, float grow)
{
    const Vector2 min = rect.Min() - Vector2{grow, grow};
    const Vector2 max = rect.Max() + Vector2{grow, grow};
    return {{{min.X, min.Y, 0}, {min.X, max.Y, 0}, {max.X, max.Y, 0}, {max.X, min.Y, 0}}};
}

}
