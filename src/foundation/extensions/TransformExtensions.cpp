/*
 * Reads and changes transforms: pose by single axes, distances, sight, paths, layers and the order
 * of children. The setters merge the given axes over a full vector, so axes left out keep a
 * neutral or current value. Distance searches and the nearness test share DistanceTo, and the
 * insertions all go through AddChild before setting the index. Work on whole trees is passed to
 * StagepieceExtensions.
 */
#include "foundation/extensions/TransformExtensions.h"

#include "engine/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/extensions/StagepieceExtensions.h"
#include "runtime/Numbers.h"
#include "runtime/text/Strings.h"

namespace VantorExtensions::TransformExtensions {

void SetPosition(Target transform, Axes position)
{
    // The current position fills the axes that the caller left out, so setting only Y leaves X and
    // Z alone.
    transform->SetPosition(position.Over(transform->Position()));
}

void SetLocalPosition(Target transform, Axes position)
{
    transform->SetLocalPosition(position.Over(transform->LocalPosition()));
}

void SetScale(Target transform, Axes scale)
{
    transform->SetLocalScale(scale.Over(transform->LocalScale()));
}

void Translate(Target transform, Axes offset)
{
    // An axis left out adds zero here, where the setters would keep the old value.
    transform->Translate(offset.Over(Vector3::Zero), Space::World);
}

void ScaleBy(Target transform, Axes factors)
{
    // Axes left out are multiplied by one and so stay unchanged.
    transform->SetLocalScale(Vector3::Scale(transform->LocalScale(), factors.Over(Vector3::One)));
}

void FlipPostive(Target transform)
{
    // Undoes mirroring and keeps the size: (-2, 1, -1) becomes (2, 1, 1).
    transform->SetLocalScale(Vector3::Abs(transform->LocalScale()));
}

void Reset(Target transform)
{
    transform->SetRotation(Quaternion::Identity);
    transform->SetPosition(Vector3::Zero);
    transform->SetLocalScale(Vector3::One);
}

std::vector<Vector3> Positions(const Transforms& transforms)
{
    std::vector<Vector3> positions;
    std::ranges::transform(transforms, std::back_inserter(positions), &::Transform::Position);
    return positions;
}

std::vector<Quaternion> Rotations(const Transforms& transforms)
{
    std::vector<Quaternion> rotations;
    std::ranges::transform(transforms, std::back_inserter(rotations), &::Transform::Rotation);
    return rotations;
}

float DistanceTo(Target transform, Vector3 point)
{
    return Vector3::Distance(transform->Position(), point);
}

// The unit vector runs from the point towards the transform; HasLineOfSightTo depends on this
// sense.
Vector3 DirectionTo(Target transform, Vector3 point)
{
    return (transform->Position() - point).Normalized();
}

bool IsNear(Target transform, Vector3 point, float threshold)
{
    // A threshold of -3 works as 3, and a distance equal to it still counts as near.
    return DistanceTo(transform, point) <= std::abs(threshold);
}

Handle<::Transform> FindClosest(Target transform, const Transforms& others)
{
    // An empty list has no element to dereference, so it gives an empty handle. Of equal distances
    // the first in the list wins, and the transform itself, if listed, is found at distance 0.
    return others.empty() ? nullptr : *std::ranges::min_element(others, {}, [&](Target other) {
        return DistanceTo(other, transform->Position());
    });
}

Handle<::Transform> FindFurthest(Target transform, const Transforms& others)
{
    return others.empty() ? nullptr : *std::ranges::max_element(others, {}, [&](Target other) {
        return DistanceTo(other, transform->Position());
    });
}

bool HasLineOfSightTo(Target transform, Target other)
{
    const auto hit = Physics::Raycast(Ray{transform->Position(), DirectionTo(other, transform->Position())});
    // The first thing hit must be the other object itself. Anything nearer blocks the sight, and a
    // ray that hits nothing also gives false.
    return hit && hit->GetObject() == other->GetObject();
}

Rect ScreenRect(Target transform, float width, float height)
{
    const Vector3 point = Camera::Main()->WorldToScreenPoint(transform->Position());
    // Centres the rectangle on the point and turns Y round to count from the top. On a screen 1080
    // high, the point (500, 880) with a size of 100 by 40 gives X 450 and Y 1080 - 880 - 20 = 180.
    return {point.X - width / 2, Screen::Size().Y - point.Y - height / 2, width, height};
}

void PlaceOnPath(Target transform, const std::vector<Vector3>& path, float fraction)
{
    const int sections = static_cast<int>(path.size()) - 1;
    if (sections < 1)
        throw ArgumentError("A path needs at least two points");
    const float along = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(sections);
    // With 5 points there are 4 sections: a fraction of 0.6 gives 2.4, so section 2 with u 0.4. At
    // 1 the limit picks section 3 with u 1, which keeps section + 1 inside the path.
    const int section = std::min(Truncate(along), sections - 1);
    const float u = along - static_cast<float>(section);

    // The curve is a Catmull-Rom spline from b to c, with a and d shaping its tangents. At the
    // ends a neighbour is missing: the second point stands in before the start, and the last point
    // is repeated after the end.
    const Vector3 a = path.at(section == 0 ? 1 : section - 1);
    const Vector3 b = path.at(section);
    const Vector3 c = path.at(section + 1);
    const Vector3 d = path.at(std::min(section + 2, sections));
    transform->SetPosition(
        (b * 2 + (c - a) * u + (a * 2 - b * 5 + c * 4 - d) * (u * u) + (b * 3 - a - c * 3 + d) * (u * u * u)) / 2);
}

void SetLayer(Target transform, int layer, LayerMask excluded)
{
    for (const auto& object : StagepieceExtensions::Tree(transform->GetObject())) {
        // Each object is judged by its own layer, so the descendants of an excluded object can
        // still change.
        if (!excluded.Contains(object->Layer()))
            object->SetLayer(layer);
    }
}

void AddChild(Target parent, Target child)
{
    child->SetParent(parent, false);
    // The local pose is relative to the parent, so it is reset after the child has moved under the
    // new one.
    child->ResetLocalPose();
}

void InsertChild(Target parent, Target child, int siblingIndex)
{
    AddChild(parent, child);
    child->SetSiblingIndex(siblingIndex);
}

void InsertChildAbove(Target parent, Target child, Target reference)
{
    // For a child from another parent and a reference at index 2, this inserts at 3, just after
    // it; InsertChildBelow inserts at 2 and pushes the reference to 3.
    InsertChild(parent, child, reference->SiblingIndex() + 1);
}

void InsertChildBelow(Target parent, Target child, Target reference)
{
    InsertChild(parent, child, reference->SiblingIndex());
}

void DestroyChildren(Target transform)
{
    StagepieceExtensions::DestroyChildren(transform->GetObject());
}

void DestroyChildrenImmediate(Target transform)
{
    StagepieceExtensions::DestroyChildrenImmediate(transform->GetObject());
}

void SortAlphabetically(Target parent)
{
    // Children are ordered by a culture key made from the name, not by the name's raw characters.
    Sort(parent, [](Target child) { return Strings::CultureKey(child->Name()); });
}

}
