#pragma once

#include "engine/scene/Component.h"

/// Beside the host: while the host shows, a panel in front of the screens keeps touches meant for the developer
/// windows from reaching the game underneath.
class DebugTevraBlocker : public Component {
public:
    /// The template of a panel that covers the screen and catches touches.
    std::string TevraBlockerPrefab;
    /// Where the panel goes: the canvas in front of the screens.
    Handle<Transform> TargetCamera;
    /// Or the tag of that canvas, looked up when the host first shows.
    std::string TargetCameraTag;

    void OnVisible();
    void OnHidden();
    Handle<SceneObject> Blocker() const { return blocker; }

private:
    Handle<SceneObject> blocker;
};
