#pragma once

#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/physics/Body.h"

#include <memory>

namespace DevGui {
class Pass;
}

/// A picture-in-picture camera that flies freely: it jumps to the places of the scene's other cameras, takes the
/// keyboard and mouse when asked, and switches between a corner of the screen and the whole of it. It moves through
/// the physics body on its object, whose turning it holds still.
class DevCamera : public Component {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    struct MouseLook {
        RotationAxes axes = RotationAxes::MouseXAndY;
        float sensitivityX = 15;
        float sensitivityY = 15;
        float minimumY = -60;
        float maximumY = 60;
        float rotationY = 0;
    };

    struct Movement {
        float speed = 5;
        float multiply = 10;
        ForceMode forceMode = ForceMode::VelocityChange;
    };

    DevCamera();
    ~DevCamera() override;

    Rect defaultScreen{0.75f, 0, 0.25f, 0.25f};
    Rect fullScreen{0, 0, 1, 1};
    bool IsFull = false;
    bool takeControl = false;
    bool showHints = true;
    MouseLook mouseLook;
    Movement movement;

    /// Takes the place and turn of the next of the scene's other cameras, in turn.
    void NextCamera();
    void ToggleDevCameraControl();
    void ToggleFullscreen() { ToggleFullscreen(!IsFull); }
    void ToggleFullscreen(bool full);
    /// The push of this frame: the speed, times the factor while Shift is used.
    float Push() const;
    /// Pushes the body by that much, in its own frame.
    void MoveForward(float speed);
    void MoveLeft(float speed);
    void MoveBackward(float speed);
    void MoveRight(float speed);
    void MoveUp(float speed);
    void MoveDown(float speed);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFrame() override;
    void MoveDirection();
    void MouseLookUpdate();
    void PushRelative(Vector3 direction, float speed);
    void DrawHints() const;

    int cameraPt = 0;
    std::unique_ptr<DevGui::Pass> _pass;
};

namespace Kit {

/// Beside a developer camera: keeps whether the cursor is the camera's, which a key flips.
class CursorLock : public Component {
public:
    bool CursorControl = true;
    bool ToggleCursorMode = true;
    Key ToggleCursorKey = Key::Escape;
    bool AutoTakenCursorMode = true;

    bool OwnsCursor() const { return _ownCursor; }
    void SetHidden(bool) {}

private:
    void OnFrame() override;
    bool _ownCursor = false;
};

}
