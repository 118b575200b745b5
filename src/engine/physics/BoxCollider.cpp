/*
 * Treats the collider as a turned box in the world, then answers overlaps by looking for a
 * separating axis and rays by turning them into the box's own frame.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

#include <array>

namespace {

/// A box at any angle.
struct TurnedBox {
    Vector3 Center;
    Vector3 Extents;
    Quaternion Rotation;

    std::array<Vector3, 3> Axes() const
    {
        return {Rotation * Vector3::Right, Rotation * Vector3::Up, Rotation * Vector3::Forward};
    }
    // Half the length of the box's shadow on the direction, times the direction's length.
    float ReachAlong(Vector3 direction) const
    {
        return Vector3::Dot(Vector3::Abs(Rotation.Inverse() * direction), Extents);
    }
};

TurnedBox InWorld(const BoxCollider& collider)
{
    const Transform& transform = *collider.GetTransform();
    return {transform.TransformPoint(collider.Center),
            Vector3::Abs(Vector3::Scale(collider.Size, transform.LossyScale())) / 2, transform.Rotation()};
}

}

Bounds BoxCollider::WorldBounds() const
{
    return Bounds(Center, Size).Transformed(GetTransform()->LocalToWorld());
}

bool BoxCollider::Overlaps(const Bounds& box, Quaternion rotation) const
{
    const TurnedBox mine = InWorld(*this);
    const TurnedBox other{box.Center, Vector3::Abs(box.Extents), rotation};
    // Both sides grow with the axis's length, so cross products need no normalizing. Parallel
    // edges give an axis of about zero, and the small margin keeps rounding there from counting as
    // a gap.
    const auto separates = [&](Vector3 axis) {
        return std::abs(Vector3::Dot(mine.Center - other.Center, axis)) >
               mine.ReachAlong(axis) + other.ReachAlong(axis) + 1e-6f;
    };
    // Two boxes are apart exactly when one of 15 axes shows a gap: three from each box and nine
    // cross products.
    for (const Vector3 a : mine.Axes())
        for (const Vector3 b : other.Axes())
            if (separates(a) || separates(b) || separates(Vector3::Cross(a, b)))
                return false;
    return true;
}

std::optional<Collider::Contact> BoxCollider::Intersect(const Ray& ray) const
{
    const TurnedBox box = InWorld(*this);
    const Quaternion unturn = box.Rotation.Inverse();
    const Ray local(unturn * (ray.Origin - box.Center), unturn * ray.Direction);
    const std::optional<float> distance = Bounds(Vector3::Zero, box.Extents * 2).Raycast(local);
    // A box flat along one axis can still be hit; one with no size at all cannot.
    if (!distance || *distance < 0 || box.Extents == Vector3::Zero)
        return std::nullopt;

    // The face hit is the one with the least depth. For extents (1, 2, 3) and a hit at (-1, 0.5,
    // 0) the depths are (0, 1.5, 3), so it is an x face, and a ray going towards +x gets the
    // normal -x.
    const Vector3 depth = box.Extents - Vector3::Abs(local.GetPoint(*distance));
    const int face = depth.X <= depth.Y && depth.X <= depth.Z ? 0 : depth.Y <= depth.Z ? 1 : 2;
    return Contact{*distance, box.Axes()[face] * -Math::Sign(local.Direction[face])};
}

DESCRIBE(BoxCollider)
{
    Base<Collider>();
    FIELDS(Size);
}
