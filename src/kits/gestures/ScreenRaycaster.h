#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/physics/Physics.h"

#include <optional>

class Camera;

/// Where a box of the world shows on the camera's screen, in pixels, y up; none where a corner lies behind the camera.
std::optional<Rect> AreaOnScreen(const Bounds& box, const Camera& camera);

/// Marks a touch box that is drawn round an open shape, as a rack's rail: where a ray crosses the box but misses every
/// mesh under the box's parent, a box further along the ray whose own shape the ray meets takes the touch, so that a
/// piece seen through the rail is the one touched. The box keeps the touch where nothing behind it is met.
class ShapeTouch : public Component {
public:
    /// Whether the ray meets a triangle of a mesh under the parent of this object; true when there is none to meet.
    bool Meets(const Ray& ray) const;
};

/// Tells the recognisers of its object what lies under a screen point. Triggers count.
class ScreenRaycaster : public Component {
public:
    /// Tried in order; without any, the main camera.
    std::vector<Handle<Camera>> Cameras;
    /// "Ignore Raycast" and "UI" are always ignored too.
    LayerMask IgnoreLayerMask;

    std::optional<RaycastHit> Raycast(Vector2 screenPoint) const;
    /// The layers that it can hit.
    LayerMask Mask() const { return Physics::DefaultMask & ~LayerMask::Of(Layers::UI) & ~IgnoreLayerMask; }
};
