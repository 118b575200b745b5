#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

class Collider;

struct RaycastHit {
    Handle<::Collider> Collider;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;

    /// Empty when nothing was hit, or it has been destroyed since.
    Handle<SceneObject> GetObject() const;
};

/// A shape that rays and overlap tests find while it is enabled and its object is active. Changes count at once.
class Collider : public Component {
public:
    Vector3 Center;
    bool IsTrigger = false;

    /// Right also while the collider is disabled.
    virtual Bounds WorldBounds() const = 0;
    /// A ray that starts inside does not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);
    /// Against a box with the given world rotation about its centre. Touching counts.
    virtual bool Overlaps(const Bounds& box, Quaternion rotation) const = 0;

    /// Those that are enabled on active objects.
    static const std::vector<Collider*>& AllActive();

protected:
    struct Contact {
        float Distance;
        Vector3 Normal;
    };

    virtual std::optional<Contact> Intersect(const Ray& ray) const = 0;
    void OnEnable() override;
    void OnDisable() override;
};
