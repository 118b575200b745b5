#pragma once

#include "engine/math/Matrix4.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

/// Moves the centre of perspective of the perspective camera on its object off the middle of the screen, keeping its
/// field of view and clip planes. Either the frustum's edges are given (`UseU`), or the centre is where
/// `screenOffset` says, which a UIViewportOffset beside it writes every frame.
class ObliqueProjectionCamera : public Component {
public:
    /// Edges at the near plane, or in normalised device units when worked out from the offset.
    float left = 0.2f, right = -0.2f, top = 0.2f, bottom = -0.2f;
    /// Replace the camera's projection every frame.
    bool UpdateCam = false;
    /// Log the projection once.
    bool Dump = false;
    bool UseU = false;
    float widthNDC = 2, heightNDC = 2;
    Vector2 perspectiveOffset;
    /// 0 to 1 from the bottom left of the screen.
    Vector2 screenOffset;

    void SetPerspectiveOffset(Vector2 offset);
    /// The message that UIViewportOffset sends.
    void SetScreenOffset(Vector2 offset) { screenOffset = offset; }

    /// In radians, for the screen's aspect.
    static float HFOV(float verticalFieldOfView);
    static Matrix4 PerspectiveOffCenter(float l, float r, float b, float t, float n, float f);
    /// Off centre, keeping a vertical field of view given in degrees.
    static Matrix4 POCK(float l, float r, float b, float t, float n, float f, float fieldOfView);

private:
    void OnFrame() override;
    void OnLateFrame() override;
};
