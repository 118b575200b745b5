#pragma once

#include "engine/render/Renderer.h"

/// A soft shadow on the floor under its object. All that one camera sees cost one draw call together.
class BlobShadow : public Renderer {
public:
    /// Above the floor, and above rugs that lie lower than this.
    static constexpr float Clearance = 0.012f;

    /// Along the object's x and z, to where the shadow has faded out.
    Vector2 Size{0.8f, 0.8f};
    Vector3 Offset{0, Clearance, 0};
    /// 0 is an oval that fades from its middle; towards 1 it becomes a rectangle with a narrow soft edge.
    float Squareness = 0;
    float Strength = 1;
    /// When set, the shadow stays under this, such as the hips of a figure that steps away from its origin.
    Handle<Transform> Follow;

    Bounds WorldBounds() override;
    void Submit(DrawList& list) override;

private:
    Vector3 Center() const;
};
