#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class Camera;

/// Fits the camera on its object into the frame that two widgets mark. Components beside it that describe a
/// method "SetScreenOffset" are given the midpoint in every frame.
class UIViewportOffset : public Component {
public:
    /// The one that sees the markers; by default the main camera.
    Handle<Camera> SourceCamera;
    Handle<Transform> TopLeft, BottomRight;
    float FullSize = 1;
    bool RetainSize = true;

    /// In the units of the markers' parent.
    Vector2 Size;
    /// As fractions of the screen.
    Vector2 Midpoint;
    /// Whether the two above have been worked out.
    bool Init = false;

private:
    void OnFrame() override;
};
