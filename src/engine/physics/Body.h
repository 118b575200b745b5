#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Moves its object by velocity, forces and gravity in the fixed steps. It passes through everything.
class Body : public Component {
public:
    /// A kinematic body moves only when told to.
    bool IsKinematic = false;
    bool UseGravity = true;
    bool FreezeRotation = false;
    float Mass = 1;
    Vector3 Velocity;
    /// Radians a second, about this world axis.
    Vector3 AngularVelocity;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// In the body's own frame.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

private:
    Vector3 ChangeOfVelocity(Vector3 amount, ForceMode mode) const;
    void OnFixedStep() override;
};

/// Records that two bodies belong together. It has no effect on their movement.
class FixedJoint : public Component {
public:
    Handle<Body> ConnectedBody;
};
