/*
 * Builds keyframe curves and samples them. The constructor sorts its keys by time and AddKey
 * inserts at the sorted place, because Evaluate finds the surrounding pair by binary search.
 * Linear, EaseInOut and Parse hand their keys to that constructor, so text may list them in any
 * order. SmoothTangents changes slopes but not times, which leaves the order intact.
 */
#include "engine/math/Curve.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// Two keys at the same time give 0 instead of a division by zero.
float Slope(const Keyframe& from, const Keyframe& to)
{
    return to.Time > from.Time ? (to.Value - from.Value) / (to.Time - from.Time) : 0;
}

Keyframe ParseKey(std::string_view text)
{
    // The count picks the form: up to two numbers are read as two, anything more as four. So "1"
    // and "1 2 3" both make ParseFloats throw.
    std::size_t count = 0;
    for (auto at = text.find_first_not_of(", "); at != text.npos;
         at = text.find_first_not_of(", ", text.find_first_of(", ", at)))
        ++count;
    float values[4]{};
    Math::ParseFloats(text, std::span(values, count <= 2 ? 2 : 4));
    return {values[0], values[1], values[2], values[3]};
}

} // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys))
{
    // Keys that share a time keep their given order, so at that time Evaluate starts from the last
    // of them and the curve steps.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    const float slope = Slope({startTime, startValue}, {endTime, endValue});
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue)
{
    // Both tangents stay 0, so the curve leaves and arrives level.
    return Curve({Keyframe{startTime, startValue}, Keyframe{endTime, endValue}});
}

Curve Curve::Parse(std::string_view text)
{
    std::vector<Keyframe> keys;
    // A trailing ";" is fine because only spaces remain, but an empty key, as in "0 0;;1 1",
    // throws.
    while (text.find_first_not_of(' ') != text.npos) {
        const std::string_view key = text.substr(0, text.find(';'));
        keys.push_back(ParseKey(key));
        // The last key has no ";" after it, and removing more than is left would be undefined.
        text.remove_prefix(std::min(text.size(), key.size() + 1));
    }
    return Curve(std::move(keys));
}

int Curve::AddKey(Keyframe key)
{
    const auto place = std::ranges::lower_bound(_keys, key.Time, {}, &Keyframe::Time);
    if (place != _keys.end() && place->Time == key.Time)
        return -1;
    // Taken before the insertion, which may invalidate `place`.
    const auto index = static_cast<int>(place - _keys.begin());
    _keys.insert(place, key);
    return index;
}

void Curve::SmoothTangents(std::size_t index, float weight)
{
    Keyframe& key = _keys.at(index);
    if (_keys.size() < 2)
        return;
    // At either end both segments become the only one there is. With three keys, index 0 gives 0
    // and 0, index 1 gives 0 and 1, index 2 gives 1 and 1.
    const std::size_t before = std::max<std::size_t>(index, 1) - 1;
    const std::size_t after = std::min(index, _keys.size() - 2);
    key.InTangent = key.OutTangent = Math::LerpUnclamped(Slope(_keys[after], _keys[after + 1]),
                                                         Slope(_keys[before], _keys[before + 1]), (weight + 1) / 2);
}

float Curve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0;
    // Negated so that a NaN time also ends here and never reaches the search.
    if (!(time > _keys.front().Time))
        return _keys.front().Value;
    if (time >= _keys.back().Time)
        return _keys.back().Value;

    // The time now lies strictly between the first key and the last, so `to` is neither the
    // beginning nor the end and `to - 1` is valid.
    const auto to = std::ranges::upper_bound(_keys, time, {}, &Keyframe::Time);
    const auto from = to - 1;
    if (std::isinf(from->OutTangent) || std::isinf(to->InTangent))
        return from->Value;
    const float span = to->Time - from->Time;
    const float t = (time - from->Time) / span;
    const float rest = 1 - t;
    // The first term eases between the values, the second adds the tangents, scaled by the span.
    // For Linear(0, 0, 2, 4) at time 0.5, t is 0.25 and the terms are 0.625 and 0.375, giving 1 as
    // a straight line should.
    return from->Value + (to->Value - from->Value) * t * t * (3 - 2 * t) +
           (from->OutTangent * rest - to->InTangent * t) * span * t * rest;
}
