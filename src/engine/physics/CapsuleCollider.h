#pragma once

#include "engine/physics/Collider.h"

/// A cylinder with round ends. The height includes them; under twice the radius it is a ball.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    float Height = 1;
    /// The local axis along which it lies: 0 is x, 1 is y, 2 is z.
    int Direction = 1;

    Bounds WorldBounds() const override;
    bool Overlaps(const Bounds& box, Quaternion rotation) const override;

private:
    struct Shape {
        Vector3 Bottom;
        Vector3 Top;
        float Radius;
    };

    Shape WorldShape() const;
    std::optional<Contact> Intersect(const Ray& ray) const override;
};
