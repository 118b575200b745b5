/*
 * Turns rates, directions and targets into single changes of a transform, a body or a mesh.
 * Nothing is remembered between calls, so a lasting motion comes from calling again each frame.
 * The _NoPhysics functions set the transform's position themselves, while the _WithPhysics ones
 * act through the body. Both stabilizers start from the same torque and differ in how much of it
 * they apply.
 */
#include "foundation/extensions/MotionExtensions.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/Body.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/Random.h"

#include <algorithm>

namespace VantorExtensions::MathExtensions {

float DistanceTo(const Handle<Transform>& transform, const Handle<Transform>& other)
{
    return Vector3::Distance(transform->Position(), other->Position());
}

float DistanceTo(const Handle<SceneObject>& object, const Handle<SceneObject>& other)
{
    return DistanceTo(object->GetTransform(), other->GetTransform());
}

float DistanceTo(const Handle<SceneObject>& object, Vector3 point)
{
    return Vector3::Distance(object->GetTransform()->Position(), point);
}

}

namespace VantorExtensions::RotateExtensions {

void Rotate_DegreesPerSecond(const Handle<Transform>& transform, Vector3 degreesPerSecond, float timeFactor)
{
    // The rate times the frame's seconds is this frame's turn: 90 degrees per second, a factor of
    // 1 and a frame of 0.02 s turn it 1.8 degrees.
    transform->Rotate(degreesPerSecond * (timeFactor * Time::Delta()), Space::Self);
}

void RotateAroundAxis_X(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor)
{
    Rotate_DegreesPerSecond(transform, {degreesPerSecond, 0, 0}, timeFactor);
}

void RotateAroundAxis_Y(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor)
{
    Rotate_DegreesPerSecond(transform, {0, degreesPerSecond, 0}, timeFactor);
}

void RotateAroundAxis_Z(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor)
{
    Rotate_DegreesPerSecond(transform, {0, 0, degreesPerSecond}, timeFactor);
}

void LookAt(const Handle<SceneObject>& object, Vector3 target)
{
    object->GetTransform()->LookAt(target);
}

void LookAt(const Handle<SceneObject>& object, const Handle<Transform>& target)
{
    LookAt(object, target->Position());
}

}

namespace VantorExtensions::MovementExtensions {

void MoveTowards_NoPhysics(const Handle<Transform>& transform, Vector3 destination, float step)
{
    transform->SetPosition(Vector3::MoveTowards(transform->Position(), destination, step));
}

void MoveTowardsInterpolate_NoPhysics(const Handle<Transform>& transform, Vector3 destination, float fraction)
{
    const Vector3 position = transform->Position();
    // The fraction is of the way still left: 0.25 from 0 towards 10 gives 2.5, and 4.375 on the
    // next call. The clamp keeps it from passing the destination or backing away.
    transform->SetPosition(position + (destination - position) * std::clamp(fraction, 0.0f, 1.0f));
}

void TeleportForward_NoPhysics(const Handle<Transform>& transform, float speed)
{
    transform->SetPosition(transform->Position() + transform->Forward() * (speed * Time::Delta()));
}

void MoveByForcePushing_WithPhysics(const Handle<Body>& body, Vector3 direction, float force)
{
    body->AddForce(direction * force);
}

void MoveByVelocity_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed)
{
    // Replaces the whole velocity, including what falling or pushes had built up. The direction is
    // not normalized, so its length multiplies the speed.
    body->Velocity = direction * speed;
}

// Takes a direction, not a destination as MoveTowards_NoPhysics does, so it has no point at which
// it stops.
void MoveTowards_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed)
{
    body->MovePosition(body->GetTransform()->Position() + direction * (speed * Time::Delta()));
}

}

namespace VantorExtensions::RigidbodyExtensions {

void LookAt(const Handle<Body>& body, Vector3 target, float force)
{
    const Vector3 toTarget = target - body->GetTransform()->Position();
    const Vector3 forward = body->GetTransform()->Forward();
    // The cross product is the axis that turns forward to the target, and its length grows with
    // the distance. A target 2 units away at 90 degrees, with a force of 1, gives 2 * 90 = 180.
    body->AddTorque(Vector3::Cross(forward, toTarget) * (Vector3::Angle(forward, toTarget) * force));
}

namespace {

Vector3 UprightTorque(const Handle<Body>& body, float stability, float speed)
{
    const Vector3 spin = body->AngularVelocity;
    const float degrees = spin.Magnitude() * 57.29578f;
    // Tilts the up axis to where the present spin would carry it. A spin of 1 radian per second, a
    // stability of 0.5 and a speed of 2 look 57.3 * 0.5 / 2 = 14.3 degrees ahead.
    const Vector3 predictedUp = Quaternion::AngleAxis(degrees * stability / speed, spin) * body->GetTransform()->Up();
    // This is perpendicular to the world's up, so it never turns the body about the vertical, and
    // it fades to zero as the predicted up becomes upright.
    return Vector3::Cross(predictedUp, Vector3::Up) * speed;
}

}

void StabilizePitchAndRoll(const Handle<Body>& body, float stability, float speed)
{
    body->AddTorque(UprightTorque(body, stability, speed));
}

void StabilizeRoll(const Handle<Body>& body, float stability, float speed)
{
    const Vector3 forward = body->GetTransform()->Forward();
    const Vector3 torque = UprightTorque(body, stability, speed);
    // Keeps the part of the torque along forward and drops the pitch: (3, 0, 4) with forward (0,
    // 0, 1) leaves (0, 0, 4). This needs forward to have length 1.
    body->AddTorque(forward * Vector3::Dot(torque, forward));
}

}

namespace VantorExtensions::MeshExtensions {

void Scale(const Handle<Mesh>& mesh, float factor)
{
    Scale(mesh, Vector3{factor, factor, factor});
}

void Scale(const Handle<Mesh>& mesh, Vector3 factors)
{
    for (Vector3& position : mesh->Edit().Positions)
        position = Vector3::Scale(position, factors);
}

void Deform(const Handle<Mesh>& mesh, float scale)
{
    MeshData& data = mesh->Edit();
    // Stops at the end of the shorter list, so a vertex without a normal stays where it is.
    for (size_t index = 0; index < data.Positions.size() && index < data.Normals.size(); ++index)
        data.Positions[index] += data.Normals[index] * (::Random::Shared().NextFloat() * scale);
}

void FlipNormals(const Handle<Mesh>& mesh)
{
    for (Vector3& normal : mesh->Edit().Normals)
        normal = -normal;
}

}
