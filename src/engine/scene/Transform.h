#pragma once

#include "engine/math/Matrix4.h"
#include "engine/scene/Component.h"

#include <span>

enum class Space { World, Self };

/// Where an object is, and its place in the tree. Every object has exactly one, for its whole life.
/// Names without "Local" are in world space; angles are degrees.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Quaternion::Euler(angles)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalPose(Vector3 position, Quaternion rotation, Vector3 scale);
    /// To the parent's origin, unturned and unscaled.
    void ResetLocalPose() { SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One); }

    Vector3 Position() const { return LocalToWorld().Position(); }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(Quaternion::Euler(angles)); }

    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward; }

    const Matrix4& LocalToWorld() const
    {
        if (_stale)
            ComputeWorld();
        return _localToWorld;
    }
    Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 point) const { return LocalToWorld().MultiplyPoint3x4(point); }
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorld().MultiplyVector(vector); }
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    /// An axis scaled to nothing gives 0.
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 InverseTransformVector(Vector3 vector) const;
    Vector3 InverseTransformDirection(Vector3 direction) const { return Rotation().Inverse() * direction; }

    void Translate(Vector3 offset, Space space = Space::Self);
    void Rotate(Vector3 eulerAngles, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 point, Vector3 up = Vector3::Up);

    /// Rises on any move, an ancestor's too, and stays up until cleared.
    bool HasChanged() const { return WorldVersion() != _seenVersion; }
    void ClearChanged() { _seenVersion = WorldVersion(); }
    /// Differs whenever the world pose may: for caches.
    unsigned WorldVersion() const
    {
        LocalToWorld();
        return _worldVersion;
    }

    Handle<Transform> Parent() const;
    Handle<Transform> Root() const;
    /// The object becomes the last child; an empty parent makes it a root. A descendant as parent throws.
    void SetParent(const Handle<Transform>& parent, bool keepWorldPose = true);
    /// True of the transform itself, too.
    bool IsInside(const Handle<Transform>& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Handle<Transform> Child(int index) const;
    /// A copy, so the loop may move or destroy them.
    std::vector<Handle<Transform>> Children() const;
    /// A child by name or "a/b/c" path, active or not.
    Handle<Transform> Find(std::string_view path) const;
    /// The first of that name at any depth, in pre-order, active or not.
    Handle<Transform> FindDescendant(std::string_view name) const;
    int SiblingIndex() const;
    /// Clamps, and shifts the others.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// For hot loops that leave the tree as it is.
    Transform* ParentPointer() const { return _parent; }
    std::span<Transform* const> ChildPointers() const { return _children; }
    /// Differs after any object below this one is renamed, re-parented, reordered or destroyed: for caches of
    /// look-ups by path from here. Changes elsewhere, this transform's own move to another parent among them, leave
    /// it as it is. No two trees share a value unless one holds the other.
    unsigned HierarchyVersion() const { return _hierarchyVersion; }

private:
    friend class Scene;
    friend class SceneObject;

    void TearDown() override;
    void ComputeWorld() const;
    void Moved();
    void MarkStale();
    void Link(Transform* parent);
    void Unlink();
    std::vector<Transform*>& Siblings() const;
    static std::vector<Transform*>& Roots();
    /// What lies below this transform has changed: it and its ancestors take a new version.
    void ChangedBelow();
    static unsigned NewHierarchyVersion();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4 _localToWorld;
    mutable unsigned _worldVersion = 0;
    mutable bool _stale = true;
    unsigned _seenVersion = 0;
    unsigned _hierarchyVersion = NewHierarchyVersion();
};
