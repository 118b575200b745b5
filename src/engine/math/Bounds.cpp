/*
 * Tests a box against boxes and rays, and carries it through a matrix, working axis by axis from
 * the centre and half size.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <limits>

bool Bounds::Intersects(const Bounds& other) const
{
    // Centres 3 apart with half sizes 1 and 2 leave a gap of 0: boxes that touch intersect.
    const Vector3 gap = Vector3::Abs(Center - other.Center) - (Extents + other.Extents);
    return gap.X <= 0 && gap.Y <= 0 && gap.Z <= 0;
}

std::optional<float> Bounds::Raycast(const Ray& ray) const
{
    float leave = std::numeric_limits<float>::infinity();
    float enter = -leave;
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = Center[axis] - ray.Origin[axis];
        const float direction = ray.Direction[axis];
        // A ray along these faces never crosses them: it misses when it starts outside them, and
        // otherwise this axis sets no limit. This also avoids dividing by 0.
        if (std::abs(direction) < 1e-12f) {
            if (std::abs(offset) > Extents[axis])
                return std::nullopt;
            continue;
        }
        // The sign makes `offset - reach` the face met first. From 0 towards -1, a box at -5 with
        // half size 1 is entered at 4 and left at 6.
        const float reach = Extents[axis] * Math::Sign(direction);
        enter = std::max(enter, (offset - reach) / direction);
        leave = std::min(leave, (offset + reach) / direction);
    }
    // A negative `leave` means that the box lies behind the ray; `enter` stays infinite when the
    // direction is zero on all axes.
    return enter <= leave && leave >= 0 && std::isfinite(enter) ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const
{
    Bounds result;
    result.Center = matrix.MultiplyPoint3x4(Center);
    // Absolute values keep the turned axes from cancelling out: a square of half size 1 turned by
    // 45 degrees needs 0.707 + 0.707 = 1.414.
    result.Extents = Vector3::Abs(matrix.Column(0).XYZ() * Extents.X) +
                     Vector3::Abs(matrix.Column(1).XYZ() * Extents.Y) +
                     Vector3::Abs(matrix.Column(2).XYZ() * Extents.Z);
    return result;
}
