/*
 * Picks a flat rectangle by meeting the ray with the object's plane, then checking the point in
 * local space, where turn and scale no longer matter. Contains is the same test with a ray along
 * z.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/math/Plane.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

Bounds BoxCollider2D::WorldBounds() const
{
    return Bounds(Vector3::From(Offset), Vector3::From(Size)).Transformed(GetTransform()->LocalToWorld());
}

bool BoxCollider2D::Contains(Vector2 worldPoint) const
{
    // Starting one unit before the lowest z puts the whole rectangle ahead of the ray, however it
    // is tilted.
    const Bounds bounds = WorldBounds();
    return Raycast({Vector3::From(worldPoint, bounds.Min().Z - 1), Vector3::Forward}).has_value();
}

std::optional<float> BoxCollider2D::Raycast(const Ray& ray) const
{
    const Transform& transform = *GetTransform();
    const std::optional<float> distance = Plane(transform.Forward(), transform.Position()).Raycast(ray);
    const Rect area = Rect::FromMinMax(Offset - Size / 2, Offset + Size / 2);
    return distance && area.Contains(transform.InverseTransformPoint(ray.GetPoint(*distance)).XY()) ? distance
                                                                                                    : std::nullopt;
}

DESCRIBE(BoxCollider2D)
{
    Base<Component>();
    FIELDS(Offset, Size, IsTrigger);
}
