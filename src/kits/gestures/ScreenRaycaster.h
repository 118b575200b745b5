#pragma once

#include "engine/physics/Physics.h"

class Camera;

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
