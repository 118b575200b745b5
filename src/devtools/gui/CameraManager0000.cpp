/*
 * Steers a camera by a target: Fly turns and moves the wanted rotation and position, and OnFrame
 * eases the transform towards them. Flying is read on every frame with the right button held, but
 * the transform follows only once ImportDone is set, so input given before then piles up in the
 * target.
 */
#include "devtools/gui/CameraManager0000.h"

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

void CameraManager0000::OnCreate()
{
    rotation = GetTransform()->LocalRotation();
}

void CameraManager0000::OnFrame()
{
    const float dt = Time::Delta();
    if (Input::IsHeld(MouseButton::Right)) {
        Input::SetCursorLocked(true);
        Fly(dt);
    } else if (Input::IsCursorLocked()) {
        Input::SetCursorLocked(false);
    }
    if (!ImportDone)
        return;
    const auto transform = GetTransform();
    // The share of the remaining way covered this frame: 0.1 at 0.02 seconds, and all of it from
    // 0.2 seconds on.
    const float fraction = Math::Clamp01(dt * 5);
    // Eased as well, so the wheel's push fades out over several frames after it stops.
    z = Math::Lerp(z, dt * (-100 * Input::Wheel()), fraction);
    position = position + transform->Forward() * z;
    transform->SetPosition(Vector3::Lerp(transform->Position(), position, fraction));
    transform->SetLocalRotation(Quaternion::Slerp(transform->LocalRotation(), rotation, fraction));
}

void CameraManager0000::Fly(float dt)
{
    const Vector2 mouse = Input::MouseDelta();
    rotationX += mouse.X * cameraSensitivity * dt;
    // Held within a quarter turn up or down, so that the view can't tip over backwards.
    rotationY = Math::Clamp(rotationY + mouse.Y * cameraSensitivity * dt, -90.0f, 90.0f);
    rotation = Quaternion::AngleAxis(rotationX, Vector3::Up) * Quaternion::AngleAxis(rotationY, Vector3::Left);

    float speed = normalMoveSpeed;
    if (Input::IsShiftHeld())
        speed *= fastMoveFactor;
    else if (Input::IsControlHeld())
        speed *= slowMoveFactor;
    const auto transform = GetTransform();
    position = position + transform->Forward() * (speed * Input::Vertical() * dt) +
               transform->Right() * (speed * Input::Horizontal() * dt);
    if (Input::IsHeld(Key::Q))
        position = position + Vector3::Up * (climbSpeed * dt);
    if (Input::IsHeld(Key::E))
        position = position - Vector3::Up * (climbSpeed * dt);
}

DESCRIBE(CameraManager0000)
{
    Base<Component>();
    FIELDS(ImportDone, cameraSensitivity, climbSpeed, normalMoveSpeed, slowMoveFactor, fastMoveFactor);
}
