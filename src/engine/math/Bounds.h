#pragma once

#include "engine/math/Matrix4.h"
#include "engine/math/Ray.h"

#include <optional>

/// A box along the axes. It is constructed from its centre and its whole size;
/// `Extents` is half of that.
struct Bounds {
    Vector3 Center;
    Vector3 Extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size / 2) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vector3 Size() const { return Extents * 2; }
    constexpr Vector3 Min() const { return Center - Extents; }
    constexpr Vector3 Max() const { return Center + Extents; }

    void Encapsulate(Vector3 point) { *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    void Encapsulate(const Bounds& other)
    {
        *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    /// Grows the size by this much, half of it on either side.
    void Expand(Vector3 amount) { Extents += amount / 2; }
    void Expand(float amount) { Expand(Vector3::One * amount); }

    /// The surface counts as inside.
    bool Contains(Vector3 point) const { return Intersects({point, Vector3::Zero}); }
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    /// The distance at which the ray enters; negative when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// The smallest box along the axes that holds this one after the
    /// transformation.
    Bounds Transformed(const Matrix4& matrix) const;

    bool operator==(const Bounds&) const = default;
};
