#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

/// A rectangle in its object's x-y plane, for picking flat things. Physics::Raycast does not see it.
class BoxCollider2D : public Component {
public:
    Vector2 Offset;
    Vector2 Size = Vector2::One;
    bool IsTrigger = false;

    Bounds WorldBounds() const;
    /// Looking along the world's z.
    bool Contains(Vector2 worldPoint) const;
    /// How far along the ray the rectangle lies.
    std::optional<float> Raycast(const Ray& ray) const;
};
