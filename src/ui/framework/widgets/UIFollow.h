#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Camera;

/// Keeps its object over a thing in the world, and hides its panel or widget while that is off the screen.
class UIFollow : public Component {
public:
    Handle<Transform> Target;
    /// In world units.
    Vector3 Offset;
    /// In pixels, rightwards and upwards, from where the target shows: a move that keeps the object clear of what
    /// covers it. Whether the object shows still goes by the target.
    Vector2 Shift;
    bool UseMainCamera = true;
    Handle<Camera> CameraToUse;

    /// Looks up the cameras again, as the first frame does.
    void Init();

private:
    void OnFirstFrame() override { Init(); }
    void OnLateFrame() override;
    void Show(bool isOnScreen);

    Handle<Camera> _mainCamera;
    Handle<Camera> _uiCamera;
};
