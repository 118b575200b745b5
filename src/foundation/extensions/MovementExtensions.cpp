/*
 * Works out one frame's motion or one push and hands it to the transform or body, keeping nothing
 * between calls. Turning, teleporting and MoveTowards_WithPhysics scale by the frame's time; the
 * others use their numbers as given. Both stabilizers draw on one torque helper.
 */
#include "foundation/extensions/MovementExtensions.h"

#include "engine/physics/Body.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <numbers>

namespace VantorExtensions::MovementExtensions {

namespace {

// Reacts to where the body's up axis is heading, not where it is, so that the torque eases off
// before the body swings past upright. The speed divides the look-ahead and multiplies the torque:
// doubling it looks half as far ahead and twists twice as hard.
Vector3 UprightingTorque(const Body& body, float stability, float speed)
{
    const float degreesPerSecond = body.AngularVelocity.Magnitude() * 180 / std::numbers::pi_v<float>;
    const Vector3 predictedUp =
        Quaternion::AngleAxis(degreesPerSecond * stability / speed, body.AngularVelocity) * body.GetTransform()->Up();
    return Vector3::Cross(predictedUp, Vector3::Up) * speed;
}

}

void Rotate_DegreesPerSecond(const Handle<::Transform>& transform, Vector3 rates, float timeFactor)
{
    transform->Rotate(rates * (timeFactor * Time::Delta()));
}

void MoveTowards_NoPhysics(const Handle<::Transform>& transform, Vector3 destination, float step)
{
    transform->SetPosition(Vector3::MoveTowards(transform->Position(), destination, step));
}

void MoveTowardsInterpolate_NoPhysics(const Handle<::Transform>& transform, Vector3 destination, float fraction)
{
    // Covers a share of the remaining way, so steps shrink: half of 8 is 4, then 2.
    transform->SetPosition(Vector3::Lerp(transform->Position(), destination, fraction));
}

void TeleportForward_NoPhysics(const Handle<::Transform>& transform, float speed)
{
    transform->Translate(Vector3::Forward * (speed * Time::Delta()));
}

void MoveByForcePushing_WithPhysics(const Handle<Body>& body, Vector3 direction, float force)
{
    body->AddForce(direction * force);
}

void MoveByVelocity_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed)
{
    // Overwrites the velocity on all axes, falling included.
    body->Velocity = direction * speed;
}

void MoveTowards_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed)
{
    body->MovePosition(body->GetTransform()->Position() + direction * (speed * Time::Delta()));
}

void LookAt(const Handle<Body>& body, Vector3 target, float force)
{
    const Vector3 forward = body->GetTransform()->Forward();
    const Vector3 toTarget = target - body->GetTransform()->Position();
    body->AddTorque(Vector3::Cross(forward, toTarget) * (Vector3::Angle(forward, toTarget) * force));
}

void StabilizePitchAndRoll(const Handle<Body>& body, float stability, float speed)
{
    body->AddTorque(UprightingTorque(*body, stability, speed));
}

void StabilizeRoll(const Handle<Body>& body, float stability, float speed)
{
    // Projecting onto forward leaves the roll and discards the pitch correction.
    body->AddTorque(Vector3::Project(UprightingTorque(*body, stability, speed), body->GetTransform()->Forward()));
}

}
