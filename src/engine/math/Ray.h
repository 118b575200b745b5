#pragma once

#include "engine/math/Vector3.h"

/// A half-line. The constructor makes the direction unit length.
struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction.Normalized()) {}

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};
