#pragma once

#include "engine/math/Ray.h"

#include <optional>

/// The points p with Dot(Normal, p) + Distance = 0.
struct Plane {
    Vector3 Normal = Vector3::Up;
    float Distance = 0;

    Plane() = default;
    Plane(Vector3 normal, float distance) : Normal(normal.Normalized()), Distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : Normal(normal.Normalized()), Distance(-Vector3::Dot(Normal, point)) {}

    /// Positive on the side to which the normal points.
    float DistanceTo(Vector3 point) const { return Vector3::Dot(Normal, point) + Distance; }
    Vector3 ClosestPoint(Vector3 point) const { return point - Normal * DistanceTo(point); }

    /// How far along the ray the plane lies; none when it is parallel or behind.
    std::optional<float> Raycast(const Ray& ray) const
    {
        const float approach = -Vector3::Dot(Normal, ray.Direction);
        if (std::abs(approach) < 1e-7f)
            return std::nullopt;
        const float distance = DistanceTo(ray.Origin) / approach;
        return distance >= 0 ? std::optional(distance) : std::nullopt;
    }
};
