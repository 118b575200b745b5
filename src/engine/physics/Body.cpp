/*
 * Integrates motion in fixed steps. Forces and torques are turned into a change of velocity the
 * moment they are added, so no sum of forces is kept between steps; OnFixedStep then adds gravity
 * and moves the transform.
 */
#include "engine/physics/Body.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"

void Body::AddForce(Vector3 force, ForceMode mode)
{
    Velocity += ChangeOfVelocity(force, mode);
}
void Body::AddTorque(Vector3 torque, ForceMode mode)
{
    AngularVelocity += ChangeOfVelocity(torque, mode);
}
void Body::AddRelativeForce(Vector3 force, ForceMode mode)
{
    AddForce(GetTransform()->TransformDirection(force), mode);
}
void Body::AddRelativeTorque(Vector3 torque, ForceMode mode)
{
    AddTorque(GetTransform()->TransformDirection(torque), mode);
}
void Body::MovePosition(Vector3 position)
{
    GetTransform()->SetPosition(position);
}
void Body::MoveRotation(Quaternion rotation)
{
    GetTransform()->SetRotation(rotation);
}

Vector3 Body::ChangeOfVelocity(Vector3 amount, ForceMode mode) const
{
    // Kinematic bodies ignore each kind of push here, though MovePosition and MoveRotation still
    // work on them.
    if (IsKinematic)
        return Vector3::Zero;
    const bool lastsAStep = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    const bool feelsMass = mode == ForceMode::Force || mode == ForceMode::Impulse;
    // With a step of 0.02 and a mass of 2, an amount of 10 adds 0.1 as Force, 0.2 as Acceleration,
    // 5 as Impulse and 10 as VelocityChange.
    return amount * (lastsAStep ? Time::FixedDelta : 1) / (feelsMass ? Mass : 1);
}

void Body::OnFixedStep()
{
    if (IsKinematic)
        return;
    // Gravity comes before the move, so this step already travels at the new velocity.
    if (UseGravity)
        AddForce(Physics::Gravity, ForceMode::Acceleration);
    GetTransform()->Translate(Velocity * Time::FixedDelta, Space::World);
    if (!FreezeRotation)
        GetTransform()->Rotate(AngularVelocity, AngularVelocity.Magnitude() * Math::RadToDeg * Time::FixedDelta,
                               Space::World);
}

DESCRIBE(Body)
{
    Base<Component>();
    FIELDS(IsKinematic, UseGravity, FreezeRotation, Mass);
}

DESCRIBE(FixedJoint)
{
    Base<Component>();
    FIELDS(ConnectedBody);
}
