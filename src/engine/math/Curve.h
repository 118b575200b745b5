#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// Tangents are slopes in value per second. An infinite one holds the value
/// until the next key.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A cubic Hermite curve. It is level before its first key and after its last,
/// and 0 when it has no keys.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// Reads keys parted by ";", each "time value" or "time value inTangent
    /// outTangent".
    static Curve Parse(std::string_view text);

    /// In order of time.
    const std::vector<Keyframe>& Keys() const { return _keys; }
    /// The time of the last key.
    float Duration() const { return _keys.empty() ? 0 : _keys.back().Time; }
    /// Gives the new key's index, or -1 if there is a key at that time already.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey({time, value}); }
    /// Gives a key one slope on both sides. Weight 0 is the mean of the lines to
    /// its neighbours, 1 the line before, -1 the line after.
    void SmoothTangents(std::size_t index, float weight = 0);

    float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};
