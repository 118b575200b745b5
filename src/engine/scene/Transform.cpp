/*
 * Stores each transform's local pose and place in the tree, and derives world values from them.
 * World setters convert into the parent's space and end in the local setters; a real change there
 * marks the subtree's matrices stale and touches the owner, and ComputeWorld rebuilds a matrix.
 * Link and Unlink join and part transforms, and raise the hierarchy version of the parents
 * concerned.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <cstring>

namespace {

/// Versions are handed out once, so that a cache never takes another tree's version for its own.
unsigned lastHierarchyVersion = 0;

/// Exact, unlike the vectors' own equality, so that slow movements are not lost.
template <class T> bool Replace(T& field, const T& value)
{
    if (std::memcmp(&field, &value, sizeof(T)) == 0)
        return false;
    field = value;
    return true;
}

Vector3 Unscaled(Vector3 vector, Vector3 scale)
{
    // An axis scaled to nothing cannot be undone and gives 0, not infinity. A value of 6 gives 3
    // at scale 2, and 0 at scale 0.
    for (int axis = 0; axis < 3; ++axis)
        vector[axis] = std::abs(scale[axis]) > 1e-12f ? vector[axis] / scale[axis] : 0;
    return vector;
}

}

void Transform::SetLocalPosition(Vector3 position)
{
    if (Replace(_localPosition, position))
        Moved();
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    // Normalized before the comparison, so that like is compared with like: the field holds a
    // normalized value.
    if (Replace(_localRotation, rotation.Normalized()))
        Moved();
}

void Transform::SetLocalScale(Vector3 scale)
{
    if (Replace(_localScale, scale))
        Moved();
}

void Transform::SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale)
{
    // Up to three changes cost little more than one: after the first, the subtree is stale already
    // and the climb of Touch ends early.
    SetLocalPosition(position);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
}

Quaternion Transform::Rotation() const
{
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

Vector3 Transform::LossyScale() const
{
    const Matrix4& world = LocalToWorld();
    const Quaternion rotation = Rotation();
    // Measures each world axis along the direction that rotation alone would give it. Scale 2
    // under a parent of scale 3, unrotated, has (6, 0, 0) as its first column and gives 6. Any
    // skew from a rotated child under an uneven scale is left out.
    return {Vector3::Dot(world.Column(0).XYZ(), rotation * Vector3::Right),
            Vector3::Dot(world.Column(1).XYZ(), rotation * Vector3::Up),
            Vector3::Dot(world.Column(2).XYZ(), rotation * Vector3::Forward)};
}

void Transform::SetPosition(Vector3 position)
{
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}
void Transform::SetRotation(Quaternion rotation)
{
    // The world rotation is the parent's times the local one, so the parent's inverse on the left
    // leaves the local one.
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const
{
    // Undoes the outermost transform first, then this one's position, rotation and scale, in that
    // order. With a root at (10, 0, 0) and scale 2, the point (14, 0, 0) becomes (2, 0, 0).
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    return Unscaled(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

Vector3 Transform::InverseTransformVector(Vector3 vector) const
{
    // As for a point, but positions play no part.
    return Unscaled(_localRotation.Inverse() * (_parent ? _parent->InverseTransformVector(vector) : vector),
                    _localScale);
}

void Transform::Translate(Vector3 offset, Space space)
{
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(Vector3 eulerAngles, Space space)
{
    const Quaternion turn = Quaternion::Euler(eulerAngles);
    // A turn on the right goes about the object's own axes, one on the left about the world's.
    space == Space::Self ? SetLocalRotation(_localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space)
{
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    space == Space::Self ? SetLocalRotation(_localRotation * turn) : SetRotation(turn * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
{
    // Swings the offset from the point, then turns the object by the same angle. Half a turn about
    // the up axis through the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + Quaternion::AngleAxis(angle, axis) * (Position() - point));
    Rotate(axis, angle, Space::World);
}

void Transform::LookAt(Vector3 point, Vector3 up)
{
    // A point at the transform's own position gives no direction, so the rotation is kept.
    if (point != Position())
        SetRotation(Quaternion::LookRotation(point - Position(), up));
}

Handle<Transform> Transform::Parent() const
{
    return _parent;
}
Handle<Transform> Transform::Root() const
{
    return _parent ? _parent->Root() : GetTransform();
}

void Transform::SetParent(const Handle<Transform>& parent, bool keepWorldPose)
{
    Transform* newParent = parent.Get();
    SceneObject& object = Owner();
    if (newParent == _parent)
        return;
    // IsInside counts the transform itself, so it cannot be its own parent either. A loop in the
    // tree would keep every climb to the root from ending.
    if (newParent && newParent->IsInside(GetTransform()))
        throw ArgumentError("\"{}\" cannot become a child of its own descendant \"{}\"", Name(), newParent->Name());

    // The world pose is copied while the old parent still applies; the cached matrix is computed
    // anew after the move.
    const Matrix4 world = LocalToWorld();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    Unlink();
    Link(newParent);
    if (keepWorldPose) {
        SetPosition(world.Position());
        SetRotation(rotation);
        // At a local scale of one, LossyScale shows what the parents contribute along the axes
        // just set, so the rotation has to come first. If 6 is wanted and the parents give 3, the
        // local scale becomes 2.
        SetLocalScale(Vector3::One);
        SetLocalScale(Unscaled(scale, LossyScale()));
    }
    // Comes last, so that steps set off by the new parent's activity see the final pose.
    object.RefreshActivity();
}

bool Transform::IsInside(const Handle<Transform>& ancestor) const
{
    const Transform* wanted = ancestor.Get();
    const Transform* node = this;
    // Starts at this transform, which therefore counts as inside itself. An empty handle matches
    // nothing, as the climb then ends at null.
    while (node && node != wanted)
        node = node->_parent;
    return node != nullptr;
}

Handle<Transform> Transform::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        throw ArgumentError("\"{}\" has no child {}", Name(), index);
    return _children[index];
}

std::vector<Handle<Transform>> Transform::Children() const
{
    return {_children.begin(), _children.end()};
}

Handle<Transform> Transform::Find(std::string_view path) const
{
    if (path.empty())
        return GetTransform();
    // Names may hold slashes themselves, and siblings may share one.
    for (Transform* child : _children) {
        const std::string& name = child->Name();
        if (path == name)
            return child;
        // The path is longer than the name here, since equality was ruled out above, so the index
        // is in range. For "a/b/c", a child "a" is asked for "b/c"; if that fails, a sibling named
        // "a/b" is asked for "c".
        if (path.starts_with(name) && path[name.size()] == '/')
            if (Handle<Transform> found = child->Find(path.substr(name.size() + 1)))
                return found;
    }
    return {};
}

Handle<Transform> Transform::FindDescendant(std::string_view name) const
{
    // Goes depth-first: everything below one child is searched before the next child.
    for (Transform* child : _children) {
        if (child->Name() == name)
            return child;
        if (Handle<Transform> found = child->FindDescendant(name))
            return found;
    }
    return {};
}

int Transform::SiblingIndex() const
{
    return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void Transform::SetSiblingIndex(int index)
{
    SceneObject& object = Owner();
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // Clamped to the list without this transform. Among three siblings, index 5 becomes 2, the
    // last place.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
    // Of two children with one name, a look-up finds the first.
    if (_parent)
        _parent->ChangedBelow();
    object.Touch();
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

unsigned Transform::NewHierarchyVersion()
{
    return ++lastHierarchyVersion;
}

void Transform::ChangedBelow()
{
    // Every ancestor gets the new version, because a path from any of them may lead through here.
    const unsigned version = NewHierarchyVersion();
    for (Transform* node = this; node; node = node->_parent)
        node->_hierarchyVersion = version;
}

void Transform::TearDown()
{
    // Takes back the marks that Destroy and DestroyNow set, so that the transform does not go on
    // counting as doomed.
    _doomed = _tearingDown = false;
    Log::Error("The transform of \"{}\" cannot be destroyed: destroy the object", Name());
}

void Transform::ComputeWorld() const
{
    const Matrix4 local = Matrix4::TRS(_localPosition, _localRotation, _localScale);
    _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
    ++_worldVersion;
    // From now on the next move spreads to the children again.
    _stale = false;
}

void Transform::Moved()
{
    MarkStale();
    if (_owner)
        _owner->Touch();
}

// Below a stale transform everything is stale already.
void Transform::MarkStale()
{
    if (_stale)
        return;
    _stale = true;
    for (Transform* child : _children)
        child->MarkStale();
}

void Transform::Link(Transform* parent)
{
    // Set first, because Siblings() chooses the list by it.
    _parent = parent;
    Siblings().push_back(this);
    if (parent) {
        parent->_owner->Touch();
        parent->ChangedBelow();
    }
    // The local pose is the same, but under another parent the world pose is not.
    Moved();
}

void Transform::Unlink()
{
    // Fetched while _parent still names the list that holds this transform.
    auto& siblings = Siblings();
    // Searched from the back, where BuryWithComponents takes its children. The base of a reverse
    // iterator lies one past the element found, hence the step back. The transform must be in the
    // list.
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    if (Transform* parent = std::exchange(_parent, nullptr)) {
        parent->_owner->Touch();
        parent->ChangedBelow();
    }
}

std::vector<Transform*>& Transform::Siblings() const
{
    // Transforms without a parent, templates included, share the list of roots.
    return _parent ? _parent->_children : Roots();
}

std::vector<Transform*>& Transform::Roots()
{
    static std::vector<Transform*> roots;
    return roots;
}

DESCRIBE(Transform)
{
    Base<Component>();
    Accessor("LocalPosition", &Type::LocalPosition, &Type::SetLocalPosition);
    Accessor("LocalRotation", &Type::LocalRotation, &Type::SetLocalRotation);
    Accessor("LocalScale", &Type::LocalScale, &Type::SetLocalScale);
}
