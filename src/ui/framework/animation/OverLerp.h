#pragma once

#include "engine/math/Quaternion.h"

/// Blends for curves that leave 0 to 1. Whatever the direction of travel, a value above 1 overshoots upwards from the
/// end, and one below 0 downwards from the start (for vectors, away from the end).
namespace Common::OverLerp {

float Lerp(float evaluatedValue, float start, float end);
Vector3 Lerp(float evaluatedValue, Vector3 start, Vector3 end);
Quaternion Lerp(float evaluatedValue, Quaternion start, Quaternion end);

}
