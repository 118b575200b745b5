#pragma once

#include "engine/scene/Component.h"
#include "world/shop/VisibilityCache.h"

class Camera;

class FurnitureView;

/// Hides a wall, or a piece that hangs on one, while the main camera looks at its back.
class WallVisibilityController : public Component {
public:
    /// The main camera's, and the controller's own transform, when the template leaves them unset.
    Handle<::Camera> Camera;
    Handle<Transform> CameraTransform;
    /// Its forward axis is the wall's front.
    Handle<Transform> Reference;
    std::vector<Handle<VisibilityCache>> Targets;
    Handle<FurnitureView> TargetView;

    void SetVisible(bool visible);
    static bool IsFacing(const Transform& reference, const Transform& camera);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    /// None until it has been set.
    std::optional<bool> _visible;
};
