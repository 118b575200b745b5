#pragma once

#include "engine/math/Curve.h"
#include "runtime/Enum.h"

#include <cstdint>
#include <span>
#include <string>

enum class WrapMode {
    /// For a state, the clip's own mode; for a clip, Once.
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};
DESCRIBE_ENUM(WrapMode, Default, Once, Loop, PingPong, ClampForever)

struct ClipCurve {
    /// Names below the animated object, parted by "/"; empty for the object itself.
    std::string Path;
    /// "localPosition.x", "localRotation.w", "localScale.z", "localEulerAngles.y", or "Class.Field" for a number
    /// of a component.
    std::string Property;
    Curve Values;
};

/// When playing passes `Time`, the method `FunctionName` of the animated object's components is called.
struct ClipEvent {
    float Time = 0;
    std::string FunctionName;
    std::string StringParameter;
};

/// An animation as plain data, usable on any thread.
struct ClipData {
    WrapMode Wrap = WrapMode::Default;
    std::vector<ClipCurve> Curves;
    std::vector<ClipEvent> Events;

    /// The time of the last key.
    float Length() const;

    /// The contents of a ".clip" file. Decoding throws on damaged data.
    std::vector<std::uint8_t> Encode() const;
    static ClipData Decode(std::span<const std::uint8_t> file);
};
