#pragma once

#include "engine/physics/Collider.h"

/// A box in its object's local space. One side may have no thickness.
class BoxCollider : public Collider {
public:
    Vector3 Size = Vector3::One;

    Bounds WorldBounds() const override;
    bool Overlaps(const Bounds& box, Quaternion rotation) const override;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
};
