/*
 * Reduces a capsule to a world-space spine and a radius, from which the other answers follow.
 * Bounds grow the spine's box, overlaps look for the spine point nearest the box, and rays take
 * the first hit among the side and the two end balls.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace {

// Lerp clamps, so points beyond an end give that end. A spine of no length would divide by zero
// and gives `from` instead.
Vector3 ClosestOnSegment(Vector3 point, Vector3 from, Vector3 to)
{
    const float length = (to - from).SqrMagnitude();
    return length > 0 ? Vector3::Lerp(from, to, Vector3::Dot(point - from, to - from) / length) : from;
}

/// The least t at which offset + t * direction is `radius` long.
std::optional<float> FirstAtRadius(Vector3 offset, Vector3 direction, float radius)
{
    const float speed = direction.SqrMagnitude();
    // Without movement there is no crossing. A ray along the spine ends here for the side, and
    // only the end balls can be hit.
    if (speed < 1e-12f)
        return std::nullopt;
    const float closest = -Vector3::Dot(offset, direction) / speed;
    const float inside = radius * radius - (offset + direction * closest).SqrMagnitude();
    // Dividing by the squared speed turns a length into t. For offset (-5, 0, 0), direction (2, 0,
    // 0) and radius 1, closest is 2.5 and the result 2, at x = -1.
    return inside >= 0 ? std::optional(closest - std::sqrt(inside / speed)) : std::nullopt;
}

}

CapsuleCollider::Shape CapsuleCollider::WorldShape() const
{
    const Transform& transform = *GetTransform();
    const Vector3 scale = Vector3::Abs(transform.LossyScale());
    // The radius takes the larger scale of the two axes across the spine, which keeps the section
    // round.
    const float radius = std::abs(Radius) * std::max(scale[(Direction + 1) % 3], scale[(Direction + 2) % 3]);
    Vector3 half;
    // The spine leaves out the round ends: height 2 and radius 0.5 give a half of 0.5. A height
    // under twice the radius gives 0, a ball.
    half[Direction] = std::max(0.0f, Height * scale[Direction] / 2 - radius);
    half = transform.TransformDirection(half);
    const Vector3 center = transform.TransformPoint(Center);
    return {center - half, center + half, radius};
}

Bounds CapsuleCollider::WorldBounds() const
{
    const auto [bottom, top, radius] = WorldShape();
    Bounds bounds = Bounds::FromMinMax(Vector3::Min(bottom, top), Vector3::Max(bottom, top));
    bounds.Expand(radius * 2);
    return bounds;
}

bool CapsuleCollider::Overlaps(const Bounds& box, Quaternion rotation) const
{
    const Shape shape = WorldShape();
    const Bounds local(Vector3::Zero, Vector3::Abs(box.Size()));
    const auto gapAt = [&](float t) {
        const Vector3 point = rotation.Inverse() * (Vector3::Lerp(shape.Bottom, shape.Top, t) - box.Center);
        return Vector3::Distance(point, local.ClosestPoint(point));
    };
    // Along the spine the gap to a box has one minimum, so narrowing by thirds finds it.
    float low = 0, high = 1;
    while (high - low > 1e-4f) {
        const float third = (high - low) / 3;
        // Each pass keeps two thirds of the range, so about 23 passes bring it under 0.0001.
        gapAt(low + third) < gapAt(high - third) ? high -= third : low += third;
    }
    return gapAt(low) <= shape.Radius;
}

std::optional<Collider::Contact> CapsuleCollider::Intersect(const Ray& ray) const
{
    const auto [bottom, top, radius] = WorldShape();
    // A start inside is refused here, before any crossing is sought. The choice of the nearest hit
    // below relies on it.
    if (Vector3::Distance(ray.Origin, ClosestOnSegment(ray.Origin, bottom, top)) < radius)
        return std::nullopt;

    const Vector3 spine = top - bottom;
    std::optional<float> side = FirstAtRadius(Vector3::ProjectOnPlane(ray.Origin - bottom, spine),
                                              Vector3::ProjectOnPlane(ray.Direction, spine), radius);
    // The spine is not normalized, so `along` runs from 0 to its squared length. Hits on the
    // endless cylinder beyond either end are dropped; -1 stands for no hit.
    if (const float along = side ? Vector3::Dot(ray.GetPoint(*side) - bottom, spine) : -1;
        along < 0 || along > spine.SqrMagnitude())
        side.reset();

    std::optional<float> nearest;
    // From outside, a ball's surface hidden within the capsule lies behind the true entry, so the
    // least distance is the right one.
    for (const auto distance : {side, FirstAtRadius(ray.Origin - bottom, ray.Direction, radius),
                                FirstAtRadius(ray.Origin - top, ray.Direction, radius)})
        if (distance && *distance >= 0 && (!nearest || *distance < *nearest))
            nearest = distance;
    if (!nearest)
        return std::nullopt;
    const Vector3 point = ray.GetPoint(*nearest);
    return Contact{*nearest, (point - ClosestOnSegment(point, bottom, top)).Normalized()};
}

DESCRIBE(CapsuleCollider)
{
    Base<Collider>();
    FIELDS(Radius, Height, Direction);
}
