/*
 * Regroups curves of single numbers into tracks of up to four components that are evaluated
 * together. ClipTracks gathers the curves by target, and Track cuts each group at the key times of
 * all its curves, so within one piece each component is a single cubic. Evaluate then needs one
 * search for all components.
 */
#include "engine/animation/ClipTracks.h"

#include <algorithm>
#include <map>

namespace {

/// The target of a curve, and which of its components the curve is.
std::pair<TrackTarget, int> Classify(const ClipCurve& curve)
{
    using enum TrackTarget::Kind;
    constexpr std::pair<std::string_view, TrackTarget::Kind> prefixes[] = {{"localPosition.", Position},
                                                                           {"localRotation.", Rotation},
                                                                           {"localEulerAngles.", EulerAngles},
                                                                           {"localScale.", Scale}};
    for (const auto& [prefix, kind] : prefixes) {
        // Exactly one character may follow the prefix: "localScale.x" is component 0 of the scale,
        // while "localScale.xy" ends up as a field.
        if (curve.Property.size() != prefix.size() + 1 || !curve.Property.starts_with(prefix))
            continue;
        if (const auto component = std::string_view("xyzw").find(curve.Property.back());
            component != std::string_view::npos)
            return {{curve.Path, kind}, int(component)};
    }
    return {{curve.Path, Field, curve.Property}, 0};
}

/// The coefficients of the curve from `start` up to its next key.
std::array<float, 4> CubicFrom(const Curve& curve, float start)
{
    const std::vector<Keyframe>& keys = curve.Keys();
    // The first key later than `start`, so of several keys at one time the last is `from`, and
    // `span` below is above 0.
    const auto to = std::ranges::upper_bound(keys, start, {}, &Keyframe::Time);
    // Before its first key a curve holds that key's value. The curve must have a key, which
    // ClipTracks ensures by leaving out empty ones.
    if (to == keys.begin())
        return {to->Value};
    const auto from = to - 1;
    if (to == keys.end() || !std::isfinite(from->OutTangent) || !std::isfinite(to->InTangent))
        return {from->Value};

    // Hermite form. Keys 0 at 0 s and 4 at 2 s with flat tangents give slope 2, linear 0, square 3
    // and cube -1; after 2 s that is 3 * 4 - 8 = 4.
    const float span = to->Time - from->Time;
    const float slope = (to->Value - from->Value) / span;
    const float linear = from->OutTangent;
    const float square = (3 * slope - 2 * linear - to->InTangent) / span;
    const float cube = (linear + to->InTangent - 2 * slope) / (span * span);
    const float t = start - from->Time;
    // `start` may be another component's key in the middle of this span, so the cubic is rewritten
    // around it. In the example above, `start` 1 gives 2, 3, 0 and -1, which a second later is
    // again 4.
    return {from->Value + t * (linear + t * (square + t * cube)), linear + t * (2 * square + 3 * t * cube),
            square + 3 * t * cube, cube};
}

}

Track::Track(TrackTarget target, const std::array<const Curve*, 4>& components) : Target(std::move(target))
{
    for (const Curve* curve : components)
        if (curve)
            for (const Keyframe& key : curve->Keys())
                _starts.push_back(key.Time);
    std::ranges::sort(_starts);
    _starts.erase(std::unique(_starts.begin(), _starts.end()), _starts.end());

    _pieces.resize(_starts.size());
    for (int axis = 0; axis < 4; ++axis) {
        if (!components[axis])
            continue;
        Mask |= 1 << axis;
        for (std::size_t i = 0; i < _starts.size(); ++i) {
            Cubic& piece = _pieces[i];
            std::tie(piece.Constant[axis], piece.Linear[axis], piece.Square[axis], piece.Cube[axis]) =
                std::tuple_cat(CubicFrom(*components[axis], _starts[i]));
        }
    }
}

Vector4 Track::Evaluate(float time) const
{
    const float* starts = _starts.data();
    std::size_t index = 0;
    // Halves the range without leaving the loop early. For starts 0, 1, 2 and time 1.5, index goes
    // to 1 and stays there, as 2 is too late.
    for (std::size_t count = _starts.size(); count > 1; count -= count / 2)
        index += starts[index + count / 2] <= time ? count / 2 : 0;
    const Cubic& piece = _pieces[index];
    // A time before the first start would run the cubic backwards; at 0 it holds the first value.
    const float t = std::max(time - starts[index], 0.f);
    return piece.Constant + (piece.Linear + (piece.Square + piece.Cube * t) * t) * t;
}

ClipTracks::ClipTracks(const std::vector<ClipCurve>& curves)
{
    std::map<TrackTarget, std::array<const Curve*, 4>> grouped;
    for (const ClipCurve& curve : curves) {
        if (curve.Values.Keys().empty())
            continue;
        const auto [target, component] = Classify(curve);
        // A later curve for the same component replaces the earlier one. The pointers are needed
        // only until the tracks below have taken their coefficients.
        grouped[target][component] = &curve.Values;
    }
    for (const auto& [target, components] : grouped)
        Tracks.emplace_back(target, components);
}
