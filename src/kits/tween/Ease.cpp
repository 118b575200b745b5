/*
 * Turns a share of time into a share of progress, with several of the Out curves made by turning
 * their In curve round, through the time that is left.
 */
#include "kits/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Dips below 0 before it rises: at 0.5 it gives about -0.088.
float BackIn(float t)
{
    constexpr float Overshoot = 1.70158f;
    return t * t * ((Overshoot + 1) * t - Overshoot);
}

// Four parabolas, each of which ends at 1 where the next takes over. For t = 0.5, x is 1.375,
// which falls in the second arc and gives 0.125 squared + 0.75, about 0.766.
float BounceOut(float t)
{
    struct Arc {
        float End, Centre, Apex;
    };
    constexpr Arc Arcs[] = {{1, 0, 0}, {2, 1.5f, 0.75f}, {2.5f, 2.25f, 0.9375f}, {2.75f, 2.625f, 0.984375f}};
    const float x = t * 2.75f;
    for (const Arc& arc : Arcs) {
        if (x <= arc.End)
            return (x - arc.Centre) * (x - arc.Centre) + arc.Apex;
    }
    return 1;
}

} // namespace

float Evaluate(Ease ease, float t)
{
    // The ends are settled before the formulas, some of which miss them: InExpo would give about
    // 0.001 at 0.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const float rest = 1 - t;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - rest * rest;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * rest * rest;
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * Pi)) / 2;
    case Ease::OutCubic: return 1 - rest * rest * rest;
    case Ease::InBack: return BackIn(t);
    case Ease::OutBack: return 1 - BackIn(rest);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::InExpo: return std::exp2(-10 * rest);
    case Ease::InBounce: return 1 - BounceOut(rest);
    case Ease::OutBounce: return BounceOut(t);
    }
    return t;
}
