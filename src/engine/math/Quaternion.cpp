/*
 * Makes rotations from angles, axes and directions, and blends between them. AngleAxis is the base
 * of Euler and FromToRotation, while LookRotation goes through a glm matrix. Lerp and
 * SlerpUnclamped differ only in the weights they give WeightedSum, which picks the shorter way and
 * restores unit length. The formulas expect unit quaternions.
 */
#include "engine/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>

namespace {

Quaternion WeightedSum(Quaternion a, float aWeight, Quaternion b, float bWeight)
{
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative keeps the blend from going the long way round.
    if (Quaternion::Dot(a, b) < 0)
        bWeight = -bWeight;
    return Quaternion{a.X * aWeight + b.X * bWeight, a.Y * aWeight + b.Y * bWeight, a.Z * aWeight + b.Z * bWeight,
                      a.W * aWeight + b.W * bWeight}
        .Normalized();
}

// Rounding must not turn an angle of zero into 359.9999.
float ToPositiveDegrees(double radians)
{
    const auto degrees = static_cast<float>(radians * 180 / glm::pi<double>());
    return std::abs(degrees) < 1e-4f ? 0 : Math::Repeat(degrees, 360);
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // EulerAngles is derived for exactly this order of factors, so the two must change together.
    return AngleAxis(y, Vector3::Up) * AngleAxis(x, Vector3::Right) * AngleAxis(z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    if (axis == Vector3::Zero)
        return Identity;
    // A quaternion holds half the angle: 90 degrees about +y gives Y and W of about 0.7071.
    const double half = glm::radians<double>(angle) / 2;
    const Vector3 part = axis.Normalized() * static_cast<float>(std::sin(half));
    return {part.X, part.Y, part.Z, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    forward = forward.Normalized();
    if (forward == Vector3::Zero)
        return Identity;
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    // An `up` that is zero or parallel to `forward` fixes no right-hand side, so the plain turn
    // from +z is used.
    if (right == Vector3::Zero)
        return FromToRotation(Vector3::Forward, forward);
    // The given `up` may lean towards `forward`. The conversion below needs three perpendicular
    // unit axes, passed as columns.
    up = Vector3::Cross(forward, right);
    const glm::quat turn =
        glm::quat_cast(glm::mat3(right.X, right.Y, right.Z, up.X, up.Y, up.Z, forward.X, forward.Y, forward.Z));
    return {turn.x, turn.y, turn.z, turn.w};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    const float angle = Vector3::Angle(from, to);
    // For parallel or opposite vectors this is zero, so the axis then depends on OrthoNormalize.
    Vector3 axis = Vector3::Cross(from.Normalized(), to.Normalized());
    Vector3::OrthoNormalize(from, axis);
    return AngleAxis(angle, axis);
}

Vector3 Quaternion::EulerAngles() const
{
    const double x = X, y = Y, z = Z, w = W;
    const double sinPitch = 2 * (w * x - y * z);
    const double yawSine = 2 * (w * y + x * z);
    const double yawCosine = w * w - x * x - y * y + z * z;
    // Taking the cosine from the yaw terms lets atan2 find the pitch. Unlike asin it stays
    // accurate near 90 degrees and accepts a sine that rounding has pushed past 1. The cosine is
    // never negative, so pitch lies within 90 degrees of level before wrapping: -30 comes out as
    // 330.
    const double cosPitch = std::hypot(yawSine, yawCosine);
    const float pitch = ToPositiveDegrees(std::atan2(sinPitch, cosPitch));
    // Looking straight up or down, yaw and roll are one turn: give all of it to
    // the yaw.
    if (cosPitch < 1e-5)
        return {pitch, ToPositiveDegrees(2 * std::atan2(y, w)), 0};
    return {pitch, ToPositiveDegrees(std::atan2(yawSine, yawCosine)),
            ToPositiveDegrees(std::atan2(2 * (w * z + x * y), w * w - x * x + y * y - z * z))};
}

Quaternion Quaternion::Normalized() const
{
    const float length = std::sqrt(Dot(*this, *this));
    return length > 1e-20f ? Quaternion{X / length, Y / length, Z / length, W / length} : Identity;
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const Quaternion turn = a.Inverse() * b;
    // The absolute W measures the shorter turn, so the result is at most 180. Unlike acos, atan2
    // keeps small angles precise.
    return 2 * std::atan2(Vector3{turn.X, turn.Y, turn.Z}.Magnitude(), std::abs(turn.W)) * Math::RadToDeg;
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t)
{
    t = Math::Clamp01(t);
    // Weighting along the straight line and normalising is cheap, but the turning speed varies a
    // little with t.
    return WeightedSum(from, 1 - t, to, t);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion from, Quaternion to, float t)
{
    // The absolute value matches the sign flip in WeightedSum.
    const float cosine = std::abs(Dot(from, to));
    // For nearly equal rotations the sines below approach 0, and the straight blend is as good.
    if (cosine > 0.9995f)
        return WeightedSum(from, 1 - t, to, t);
    const float arc = std::acos(cosine);
    // The usual division by sin(arc) is left out because WeightedSum normalises anyway.
    return WeightedSum(from, std::sin((1 - t) * arc), to, std::sin(t * arc));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxAngle)
{
    const float angle = Angle(from, to);
    // For rotations 90 degrees apart and a maxAngle of 30, t is 1/3. The test for 0 matters when
    // maxAngle is negative, where it prevents a division by zero.
    return angle <= maxAngle || angle == 0 ? to : SlerpUnclamped(from, to, maxAngle / angle);
}
