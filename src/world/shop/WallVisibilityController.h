#pragma once

#include "engine/scene/Component.h"
#include "world/shop/VisibilityCache.h"

class FurnitureView;

/// Hides a wall, or a piece that hangs on one, while the main camera looks at its back.
class WallVisibilityController : public Component {
public:
    std::vector<Handle<VisibilityCache>> Targets;
    Handle<FurnitureView> TargetView;

    void SetVisible(bool visible);
    static bool IsFacing(const Transform& reference, const Transform& camera);

private:
    void OnFrame() override;

    /// None until it has been set.
    std::optional<bool> _visible;
};
