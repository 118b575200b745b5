#include "ui/framework/animation/OverLerp.h"

#include "engine/math/Math.h"

namespace Common::OverLerp {

namespace {

Quaternion Abs(Quaternion q)
{
    return {std::abs(q.X), std::abs(q.Y), std::abs(q.Z), std::abs(q.W)};
}

}

float Lerp(float evaluatedValue, float start, float end)
{
    if (evaluatedValue > 1)
        return end + std::abs(start - Math::Lerp(start, end, evaluatedValue - 1));
    if (evaluatedValue < 0)
        return start - std::abs(end - Math::Lerp(start, end, evaluatedValue + 1));
    return Math::Lerp(start, end, evaluatedValue);
}

Vector3 Lerp(float evaluatedValue, Vector3 start, Vector3 end)
{
    if (evaluatedValue > 1)
        return end + Vector3::Abs(start - Vector3::Lerp(start, end, evaluatedValue - 1));
    if (evaluatedValue >= 0)
        return Vector3::Lerp(start, end, evaluatedValue);
    const Vector3 overshoot = Vector3::Abs(end - Vector3::Lerp(start, end, evaluatedValue + 1));
    return start.SqrMagnitude() > end.SqrMagnitude() ? start + overshoot : start - overshoot;
}

Quaternion Lerp(float evaluatedValue, Quaternion start, Quaternion end)
{
    if (evaluatedValue > 1)
        return end * Abs(start * Quaternion::Lerp(start, end, evaluatedValue - 1).Inverse());
    if (evaluatedValue < 0)
        return start * Abs(end * Quaternion::Lerp(start, end, evaluatedValue + 1).Inverse()).Inverse();
    return Quaternion::Lerp(start, end, evaluatedValue);
}

}
