/*
 * Moves, turns, scales, resets and reorders scene transforms through free functions that take a
 * handle first. The per-axis position, scale, translation and flip helpers fill an Axes with the
 * axes they name and pass it to SetPosition, SetLocalPosition, SetScale, Translate or ScaleBy, so
 * each rule for those operations has one home. The rotation and single-part reset helpers call the
 * transform directly, and with it they replace whole values rather than one axis. The inline
 * functions don't test the handle, so a caller passes one that refers to an existing transform.
 */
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
    // An empty optional means "leave this axis", which is not the same as 0: `{.X = 0}` does ask
    // for x to become 0. The empty defaults are what let callers name only some axes.
    std::optional<float> X{};
    std::optional<float> Y{};
    std::optional<float> Z{};

    // Fills each empty axis from `rest`: `{.X = 1, .Z = 3}` over (7, 8, 9) gives (1, 8, 3). With
    // no axis set the result is `rest` unchanged.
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

// Passes y and z as empty rather than 0, so the transform keeps them. The other partial setters
// for position, local position and scale work the same way.
inline void SetPositionX(Target transform, float x)
{
    SetPosition(transform, {.X = x});
}
inline void SetPositionY(Target transform, float y)
{
    SetPosition(transform, {.Y = y});
}
inline void SetPositionZ(Target transform, float z)
{
    SetPosition(transform, {.Z = z});
}
inline void SetPositionXY(Target transform, float x, float y)
{
    SetPosition(transform, {.X = x, .Y = y});
}
inline void SetPositionXZ(Target transform, float x, float z)
{
    SetPosition(transform, {.X = x, .Z = z});
}
inline void SetPositionYZ(Target transform, float y, float z)
{
    SetPosition(transform, {.Y = y, .Z = z});
}
// With all three axes given nothing is kept from the old position.
inline void SetPositionXYZ(Target transform, float x, float y, float z)
{
    SetPosition(transform, {.X = x, .Y = y, .Z = z});
}
// Measured from the parent, unlike SetPositionX, so the two agree only where the parent adds no
// offset, turn or scale.
inline void SetLocalPositionX(Target transform, float x)
{
    SetLocalPosition(transform, {.X = x});
}
inline void SetLocalPositionY(Target transform, float y)
{
    SetLocalPosition(transform, {.Y = y});
}
inline void SetLocalPositionZ(Target transform, float z)
{
    SetLocalPosition(transform, {.Z = z});
}
inline void SetLocalPositionXY(Target transform, float x, float y)
{
    SetLocalPosition(transform, {.X = x, .Y = y});
}
inline void SetLocalPositionXZ(Target transform, float x, float z)
{
    SetLocalPosition(transform, {.X = x, .Z = z});
}
inline void SetLocalPositionYZ(Target transform, float y, float z)
{
    SetLocalPosition(transform, {.Y = y, .Z = z});
}
inline void SetLocalPositionXYZ(Target transform, float x, float y, float z)
{
    SetLocalPosition(transform, {.X = x, .Y = y, .Z = z});
}
inline void SetScaleX(Target transform, float x)
{
    SetScale(transform, {.X = x});
}
inline void SetScaleY(Target transform, float y)
{
    SetScale(transform, {.Y = y});
}
inline void SetScaleZ(Target transform, float z)
{
    SetScale(transform, {.Z = z});
}
inline void SetScaleXY(Target transform, float x, float y)
{
    SetScale(transform, {.X = x, .Y = y});
}
inline void SetScaleXZ(Target transform, float x, float z)
{
    SetScale(transform, {.X = x, .Z = z});
}
inline void SetScaleYZ(Target transform, float y, float z)
{
    SetScale(transform, {.Y = y, .Z = z});
}
inline void SetScaleXYZ(Target transform, float x, float y, float z)
{
    SetScale(transform, {.X = x, .Y = y, .Z = z});
}
// A translation is relative, so calling it twice with 2 moves by 4, where SetPositionX called
// twice with 2 stays at 2.
inline void TranslateX(Target transform, float x)
{
    Translate(transform, {.X = x});
}
inline void TranslateY(Target transform, float y)
{
    Translate(transform, {.Y = y});
}
inline void TranslateZ(Target transform, float z)
{
    Translate(transform, {.Z = z});
}
inline void TranslateXY(Target transform, float x, float y)
{
    Translate(transform, {.X = x, .Y = y});
}
inline void TranslateXZ(Target transform, float x, float z)
{
    Translate(transform, {.X = x, .Z = z});
}
inline void TranslateYZ(Target transform, float y, float z)
{
    Translate(transform, {.Y = y, .Z = z});
}
inline void TranslateXYZ(Target transform, float x, float y, float z)
{
    Translate(transform, {.X = x, .Y = y, .Z = z});
}
// Multiplies what is there: a factor of 2 on an x scale of 3 gives 6, and a factor of 1 changes
// nothing.
inline void ScaleByX(Target transform, float x)
{
    ScaleBy(transform, {.X = x});
}
inline void ScaleByY(Target transform, float y)
{
    ScaleBy(transform, {.Y = y});
}
inline void ScaleByZ(Target transform, float z)
{
    ScaleBy(transform, {.Z = z});
}
inline void ScaleByXY(Target transform, float x, float y)
{
    ScaleBy(transform, {.X = x, .Y = y});
}
inline void ScaleByXZ(Target transform, float x, float z)
{
    ScaleBy(transform, {.X = x, .Z = z});
}
inline void ScaleByYZ(Target transform, float y, float z)
{
    ScaleBy(transform, {.Y = y, .Z = z});
}
// One factor for both axes, told from the overload above by the number of arguments: a single 2
// acts as 2 and 2, and z is left out.
inline void ScaleByXY(Target transform, float factor)
{
    ScaleBy(transform, {.X = factor, .Y = factor});
}
inline void ScaleByXZ(Target transform, float factor)
{
    ScaleBy(transform, {.X = factor, .Z = factor});
}
inline void ScaleByYZ(Target transform, float factor)
{
    ScaleBy(transform, {.Y = factor, .Z = factor});
}
// Flipping twice restores the sign, since -1 times -1 is 1. An x scale of 0 has no sign to change.
inline void FlipX(Target transform)
{
    ScaleBy(transform, {.X = -1});
}
inline void FlipY(Target transform)
{
    ScaleBy(transform, {.Y = -1});
}
inline void FlipZ(Target transform)
{
    ScaleBy(transform, {.Z = -1});
}
inline void FlipXY(Target transform)
{
    ScaleBy(transform, {.X = -1, .Y = -1});
}
inline void FlipXZ(Target transform)
{
    ScaleBy(transform, {.X = -1, .Z = -1});
}
inline void FlipYZ(Target transform)
{
    ScaleBy(transform, {.Y = -1, .Z = -1});
}
// Goes through ScaleBy and not ScaleByXYZ, which would write a scale of -1 on each axis and lose
// the size.
inline void FlipXYZ(Target transform)
{
    ScaleBy(transform, {.X = -1, .Y = -1, .Z = -1});
}
// Adds to the present rotation, about the transform's own axis because of Space::Self: two calls
// with 30 turn it by 60. SetRotationX replaces the rotation instead.
inline void RotateAroundX(Target transform, float angle)
{
    transform->Rotate(Vector3{angle, 0, 0}, Space::Self);
}
// Writes all three Euler angles, so turns about y and z become 0. This differs from SetPositionX,
// which keeps the axes it does not name.
inline void SetRotationX(Target transform, float angle)
{
    transform->SetEulerAngles(Vector3{angle, 0, 0});
}
// Like SetRotationX, but relative to the parent, whose own rotation still applies on top. The
// other two local angles become 0 here too.
inline void SetLocalRotationX(Target transform, float angle)
{
    transform->SetLocalEulerAngles(Vector3{angle, 0, 0});
}
inline void RotateAroundY(Target transform, float angle)
{
    transform->Rotate(Vector3{0, angle, 0}, Space::Self);
}
// Clears the x and z angles; use RotateAroundY to turn an object that is already tilted and keep
// its tilt.
inline void SetRotationY(Target transform, float angle)
{
    transform->SetEulerAngles(Vector3{0, angle, 0});
}
inline void SetLocalRotationY(Target transform, float angle)
{
    transform->SetLocalEulerAngles(Vector3{0, angle, 0});
}
inline void RotateAroundZ(Target transform, float angle)
{
    transform->Rotate(Vector3{0, 0, angle}, Space::Self);
}
inline void SetRotationZ(Target transform, float angle)
{
    transform->SetEulerAngles(Vector3{0, 0, angle});
}
// Calling this after SetLocalRotationX does not combine the two, as the later call sets the x
// angle back to 0.
inline void SetLocalRotationZ(Target transform, float angle)
{
    transform->SetLocalEulerAngles(Vector3{0, 0, angle});
}

/// These two set the scale; the other ScaleBy members multiply it.
inline void ScaleByXYZ(Target transform, float x, float y, float z)
{
    // Passing 1, 1, 1 therefore brings the local scale back to 1 rather than leaving it alone.
    transform->SetLocalScale({x, y, z});
}
// A factor of 2 on a local scale of (3, 3, 3) gives (2, 2, 2), while ScaleByXY with 2 would give 6
// for x and y.
inline void ScaleByXYZ(Target transform, float factor)
{
    transform->SetLocalScale({factor, factor, factor});
}

// To the world's origin; under a parent that stands elsewhere the local position does not become
// zero.
inline void ResetPosition(Target transform)
{
    transform->SetPosition(Vector3::Zero);
}
// To the parent's origin, which is the world's origin only when there is no parent or the parent
// stands there.
inline void ResetLocalPosition(Target transform)
{
    transform->SetLocalPosition(Vector3::Zero);
}
// Clears the rotation in world space, so a child of a turned parent ends up with a local rotation
// that cancels the parent's.
inline void ResetRotation(Target transform)
{
    transform->SetRotation(Quaternion::Identity);
}
inline void ResetLocalRotation(Target transform)
{
    transform->SetLocalRotation(Quaternion::Identity);
}
// Only the local scale becomes 1; the scale of the parents still affects the size in the world.
inline void ResetScale(Target transform)
{
    transform->SetLocalScale(Vector3::One);
}
/// To the parent's pose.
inline void ResetLocal(Target transform)
{
    transform->ResetLocalPose();
}

// The list is returned by value, so adding to it or removing from it does not change the
// hierarchy. GetChildren gives the same list.
inline Transforms Children(Target transform)
{
    return transform->Children();
}
inline Transforms GetChildren(Target transform)
{
    return transform->Children();
}
void DestroyChildren(Target transform);
void DestroyChildrenImmediate(Target transform);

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
    // Works on its own copy, because SetAsLastSibling reorders the parent's real children while
    // the loop below is running.
    auto children = parent->Children();
    // `key` is the projection and the empty braces stand for the default less-than, so keys must
    // be ordered by it. It can be called more than once for a child and must give the same answer
    // each time. Children A, B, C with keys 2, 1, 2 sort to B, A, C.
    std::ranges::stable_sort(children, {}, key);
    // Sending each child to the end in sorted order leaves the siblings in that order: A, B, C
    // becomes A, C, B, then C, B, A, then B, A, C.
    for (const auto& child : children)
        child->SetAsLastSibling();
}

void SortAlphabetically(Target parent);

}

namespace VantorExtensions::TransformExtensions {

/// The root's own, or the first below it in pre-order, inactive objects included.
template <class T> Handle<T> GetComponentInAllChildren(const Handle<::Transform>& root)
{
    return root->GetComponentInChildren<T>(true);
}

// Passes true as GetComponentInAllChildren does, so components on inactive objects are listed too.
template <class T> std::vector<Handle<T>> GetComponentsInAllChildren(const Handle<::Transform>& root)
{
    return root->GetComponentsInChildren<T>(true);
}

}
