#pragma once

#include "engine/math/Bounds.h"

#include <array>

/// The space that a camera sees.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4& viewProjection)
    {
        for (int axis = 0; axis < 3; ++axis) {
            _planes[axis * 2] = viewProjection.Row(3) + viewProjection.Row(axis);
            _planes[axis * 2 + 1] = viewProjection.Row(3) - viewProjection.Row(axis);
        }
    }

    /// May be true of a box just outside a corner.
    bool Touches(const Bounds& box) const
    {
        for (const Vector4& plane : _planes)
            if (Vector3::Dot(plane.XYZ(), box.Center) + plane.W + Vector3::Dot(Vector3::Abs(plane.XYZ()), box.Extents) <
                0)
                return false;
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};
