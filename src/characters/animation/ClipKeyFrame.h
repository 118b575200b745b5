#pragma once

#include "engine/math/Curve.h"

/// One key of a curve in the form in which it is stored.
struct ClipKeyFrame {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;
    int TangentMode = 0;

    static ClipKeyFrame From(const Keyframe& key) { return {key.Time, key.Value, key.InTangent, key.OutTangent}; }
    Keyframe ToKeyframe() const { return {Time, Value, InTangent, OutTangent}; }
};
