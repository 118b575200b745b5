#pragma once

#include "engine/math/Vector3.h"
#include "runtime/Handle.h"

class Body;
class Transform;

/// Small motions, each for one frame.
namespace VantorExtensions::MovementExtensions {

/// About the object's own axes.
void Rotate_DegreesPerSecond(const Handle<::Transform>& transform, Vector3 rates, float timeFactor = 1);
/// The step is a distance, and does not depend on the frame's time.
void MoveTowards_NoPhysics(const Handle<::Transform>& transform, Vector3 destination, float step);
void MoveTowardsInterpolate_NoPhysics(const Handle<::Transform>& transform, Vector3 destination, float fraction);
void TeleportForward_NoPhysics(const Handle<::Transform>& transform, float speed);

void MoveByForcePushing_WithPhysics(const Handle<Body>& body, Vector3 direction, float force);
void MoveByVelocity_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed);
void MoveTowards_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed);

/// These turn a body by torque: towards a point, or upright. The speed must be above zero.
void LookAt(const Handle<Body>& body, Vector3 target, float force);
void StabilizePitchAndRoll(const Handle<Body>& body, float stability, float speed);
void StabilizeRoll(const Handle<Body>& body, float stability, float speed);

}
