#pragma once

#include "engine/math/Vector3.h"
#include "runtime/Handle.h"
#include "runtime/time/DateTime.h"

class Body;
class Mesh;
class SceneObject;
class Transform;

// Moving and turning scene objects, bodies and meshes. Rates are per second of the last frame; angles in degrees.

namespace VantorExtensions::MathExtensions {

float DistanceTo(const Handle<Transform>& transform, const Handle<Transform>& other);
float DistanceTo(const Handle<SceneObject>& object, const Handle<SceneObject>& other);
float DistanceTo(const Handle<SceneObject>& object, Vector3 point);
inline float DistanceTo(Vector3 point, Vector3 other)
{
    return Vector3::Distance(point, other);
}

constexpr Vector3 Add(Vector3 vector, Vector3 other)
{
    return vector + other;
}
constexpr Vector3 Add(Vector3 vector, float x, float y, float z)
{
    return vector + Vector3{x, y, z};
}
constexpr Vector3 Subtract(Vector3 vector, Vector3 other)
{
    return vector - other;
}
constexpr Vector3 Subtract(Vector3 vector, float x, float y, float z)
{
    return vector - Vector3{x, y, z};
}

}

namespace VantorExtensions::BoolExtensions {

constexpr bool Toggle(bool value)
{
    return !value;
}

}

namespace VantorExtensions::DateTimeExtensions {

inline DateTime AddADay(const DateTime& date)
{
    return date.AddDays(1);
}

}

namespace VantorExtensions::RotateExtensions {

/// About the object's own axes.
void Rotate_DegreesPerSecond(const Handle<Transform>& transform, Vector3 degreesPerSecond, float timeFactor = 1);
void RotateAroundAxis_X(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor = 1);
void RotateAroundAxis_Y(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor = 1);
void RotateAroundAxis_Z(const Handle<Transform>& transform, float degreesPerSecond, float timeFactor = 1);
/// Forward at the target, up kept up.
void LookAt(const Handle<SceneObject>& object, Vector3 target);
void LookAt(const Handle<SceneObject>& object, const Handle<Transform>& target);

}

namespace VantorExtensions::MovementExtensions {

/// By at most `step`, stopping on the destination; the step is not scaled by the frame's time.
void MoveTowards_NoPhysics(const Handle<Transform>& transform, Vector3 destination, float step);
/// By a fraction, 0 to 1, of the way.
void MoveTowardsInterpolate_NoPhysics(const Handle<Transform>& transform, Vector3 destination, float fraction);
void TeleportForward_NoPhysics(const Handle<Transform>& transform, float speed);
void MoveByForcePushing_WithPhysics(const Handle<Body>& body, Vector3 direction, float force);
void MoveByVelocity_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed);
void MoveTowards_WithPhysics(const Handle<Body>& body, Vector3 direction, float speed);

}

namespace VantorExtensions::RigidbodyExtensions {

/// Twists the body's forward axis towards the point.
void LookAt(const Handle<Body>& body, Vector3 target, float force);
/// Twists the body back upright, looking ahead by its spin. The speed must be above 0.
void StabilizePitchAndRoll(const Handle<Body>& body, float stability, float speed);
/// The same about the forward axis only.
void StabilizeRoll(const Handle<Body>& body, float stability, float speed);

}

namespace VantorExtensions::MeshExtensions {

void Scale(const Handle<Mesh>& mesh, float factor);
void Scale(const Handle<Mesh>& mesh, Vector3 factors);
/// Moves each vertex out along its normal by a random part of `scale`.
void Deform(const Handle<Mesh>& mesh, float scale);
/// Turns the normals round; the triangles stay as they are.
void FlipNormals(const Handle<Mesh>& mesh);

}
