#pragma once

#include "engine/math/Curve.h"

/// One key of a recorded curve, as plain data.
struct ClipKeyFrame {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    int tangentMode = 0;

    static ClipKeyFrame From(const Keyframe& key) { return {key.Time, key.Value, key.InTangent, key.OutTangent, 0}; }
    Keyframe ToKeyframe() const { return {time, value, inTangent, outTangent}; }
};
