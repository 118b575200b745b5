/*
 * Holds the vector operations that need a root, an arctangent or several steps. Normalized and
 * OrthoNormalize share one guarded division, and Project relies on Normalized to accept an axis of
 * any length.
 */
#include "engine/math/Vector3.h"

#include <fmt/core.h>

namespace {

// The length is tested for being finite because a NaN or infinite one would spoil the quotient.
// Components near 1e20 overflow when squared and so take the fallback too.
Vector3 UnitOr(Vector3 vector, Vector3 fallback)
{
    const float length = vector.Magnitude();
    return std::isfinite(length) && length > 1e-5f ? vector / length : fallback;
}

} // namespace

Vector3 Vector3::Parse(std::string_view text)
{
    float values[3];
    Math::ParseFloats(text, values);
    return {values[0], values[1], values[2]};
}

// JSON keeps vectors as this text: each number is as short as it can be and still reads back the same, and the
// parentheses are the ones that Parse skips.
std::string Vector3::ToString() const
{
    return fmt::format("({}, {}, {})", X, Y, Z);
}

Vector3 Vector3::Normalized() const
{
    return UnitOr(*this, Zero);
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    // Both values carry the factor |from| * |to|, which atan2 cancels, so neither input need be a
    // unit vector: (2, 0, 0) to (0, 3, 0) gives atan2(6, 0), 90 degrees.
    const float sine = Cross(from, to).Magnitude();
    const float cosine = Dot(from, to);
    return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine) * Math::RadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto)
{
    const Vector3 direction = onto.Normalized();
    return direction * Dot(vector, direction);
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength)
{
    return vector.SqrMagnitude() > maxLength * maxLength ? vector.Normalized() * maxLength : vector;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance)
{
    const float distance = Distance(current, target);
    // The test for zero prevents a division by zero when maxDistance is negative.
    return distance <= maxDistance || distance == 0 ? target : LerpUnclamped(current, target, maxDistance / distance);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime)
{
    for (int axis = 0; axis < 3; ++axis)
        current[axis] = Math::SmoothDamp(current[axis], target[axis], velocity[axis], smoothTime, deltaTime);
    return current;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent)
{
    normal = UnitOr(normal, Right);
    // The helper axis must not run along the normal, or the cross product would vanish. From |Z| =
    // 0.7 up, a unit normal's X is at most about 0.71, so Right will do.
    const Vector3 anyPerpendicular = Cross(std::abs(normal.Z) < 0.7f ? Forward : Right, normal).Normalized();
    tangent = UnitOr(ProjectOnPlane(tangent, normal), anyPerpendicular);
}
