#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

/// The flight camera of a model-viewing scene: while the right mouse button is held it turns with the mouse and
/// moves with the movement keys (Q up, E down, Shift faster, Control slower); once the scene's models are in it glides
/// to where it was sent, and the wheel moves it along its view.
class CameraManager0000 : public Component {
public:
    /// Set by the scene once its models have been imported; the glide waits for it.
    bool ImportDone = false;
    float cameraSensitivity = 90;
    float climbSpeed = 4;
    float normalMoveSpeed = 10;
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 3;

    Vector3 TargetPosition() const { return position; }

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    void Fly(float dt);

    float rotationX = 0;
    float rotationY = 0;
    Vector3 position;
    /// The camera's own turn until the mouse first turns it.
    Quaternion rotation;
    float z = 0;
};
