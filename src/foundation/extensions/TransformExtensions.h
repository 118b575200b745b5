#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <optional>

namespace VantorExtensions::TransformExtensions {

using Target = const Handle<::Transform>&;
using Transforms = std::vector<Handle<::Transform>>;

/// Values for some axes, the others being left as they are: `SetPosition(sign, {.X = 1, .Z = 3})`.
struct Axes {
    std::optional<float> X{};
    std::optional<float> Y{};
    std::optional<float> Z{};

    Vector3 Over(Vector3 rest) const { return {X.value_or(rest.X), Y.value_or(rest.Y), Z.value_or(rest.Z)}; }
};

void SetPosition(Target transform, Axes position);
void SetLocalPosition(Target transform, Axes position);
void SetScale(Target transform, Axes scale);
/// In world space.
void Translate(Target transform, Axes offset);
/// A factor of -1 flips.
void ScaleBy(Target transform, Axes factors);
void FlipPostive(Target transform);
/// To the world's origin, unturned and at a local scale of 1.
void Reset(Target transform);

inline void SetLocalPositionX(Target transform, float x)
{
    SetLocalPosition(transform, {.X = x});
}
inline void SetScaleXYZ(Target transform, float x, float y, float z)
{
    SetScale(transform, {x, y, z});
}

std::vector<Vector3> Positions(const Transforms& transforms);
std::vector<Quaternion> Rotations(const Transforms& transforms);
float DistanceTo(Target transform, Vector3 point);
/// The unit vector from the point towards the transform.
Vector3 DirectionTo(Target transform, Vector3 point);
bool IsNear(Target transform, Vector3 point, float threshold);
/// The earlier of equals; empty for an empty list.
Handle<::Transform> FindClosest(Target transform, const Transforms& others);
Handle<::Transform> FindFurthest(Target transform, const Transforms& others);
bool HasLineOfSightTo(Target transform, Target other);
/// Centred on where the main camera shows it, with y counted from the top.
Rect ScreenRect(Target transform, float width, float height);
/// To a fraction, 0 to 1, of a Catmull-Rom curve through at least two points.
void PlaceOnPath(Target transform, const std::vector<Vector3>& path, float fraction);

/// For the whole tree, but for objects on an excluded layer.
void SetLayer(Target transform, int layer, LayerMask excluded = {});

/// The child takes its new parent's pose.
void AddChild(Target parent, Target child);
void InsertChild(Target parent, Target child, int siblingIndex);
void InsertChildAbove(Target parent, Target child, Target reference);
void InsertChildBelow(Target parent, Target child, Target reference);

/// Orders the children, stably, by a key of each.
template <class Key> void Sort(Target parent, Key key)
{
    auto children = parent->Children();
    std::ranges::stable_sort(children, {}, key);
    for (const auto& child : children)
        child->SetAsLastSibling();
}

void SortAlphabetically(Target parent);

}
