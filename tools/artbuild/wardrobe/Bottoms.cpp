// Skirts and trousers. Their waistbands lie over a tucked top and under a sweater.

#include "artbuild/figures/Body.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

constexpr float WaistTop = 1.12f, BandHeight = 0.026f, Knee = 0.55f, Hip = 0.96f;
constexpr float WaistEase = 0.0095f;

/// The trunk grown outwards only, so that it meets a leg or a skirt at exactly the same height.
SurfacePoint RoundHips(float angle, float y, float ease, float squareness = 2.3f)
{
    const auto [width, front, back] = Body::TrunkSection(y);
    const Vector2 round = Round(angle, squareness);
    // The middle lies between front and back, not at zero. With a front of 0.10 and a back of 0.12
    // it is at 0.01 and half the depth is 0.11, so angle 0 gives z = -0.10 and angle 180 gives
    // 0.12, each moved outwards by the ease.
    const Vector3 position{(width + ease) * round.X, y, (back - front) / 2 - ((back + front) / 2 + ease) * round.Y};
    // The remainder runs from -90 to 90 on the front and again on the back. The pattern is thus
    // centred on both, and its jump falls on the sides, which the painters shade.
    return {position,
            Body::RoundLegs(position, 0.05f),
            {std::remainder(angle, 180.0f) * Math::DegToRad * (width + ease) * 0.9f, y, angle}};
}

Color WithWaistband(Color cloth, const Texel& t, const Fabric& fabric, bool isBelted)
{
    // Height above the lower edge of the band, at 1.094. The cloth just beneath it is shaded as if
    // the band stood out.
    const float inside = t.Position.Y - (WaistTop - BandHeight);
    cloth = Over(Fabric::Fold(cloth, 0.8f * Ease(-0.008f, 0, inside)),
                 Fabric::Fold(fabric.Trim(), -Bump(inside - 0.016f, 0.005f)), t.Inside(inside));
    // Distance to the nearest edge of a rectangle 0.03 wide and as high as the band; the line
    // drawn 0.002 inside it leaves a buckle frame.
    const float buckle = std::min(0.015f - std::abs(t.Position.X), BandHeight / 2 - std::abs(inside - BandHeight / 2));
    return isBelted && t.Position.Z < 0 ? Over(cloth, Color::FromHex(0xEBC46A), t.OnLine(buckle - 0.002f, 0.004f))
                                        : cloth;
}

Color WithPockets(Color cloth, const Texel& t, const Fabric& fabric)
{
    // Pockets go by the position on the figure, not by the chart, so they stay in place whatever
    // the pattern does.
    const float x = std::abs(t.Position.X), y = t.Position.Y;
    if (t.Position.Z > 0.02f)
        return fabric.Seam(
            fabric.Seam(cloth, t, x), t,
            std::min({0.034f - std::abs(x - 0.078f), 1.03f - y, y - 0.945f - std::abs(x - 0.078f) * 0.4f}));
    // The distance is negated so that the stitching, which Seam puts on the positive side, runs
    // outside the pocket's curve.
    cloth = fabric.Seam(cloth, t, -Texel::InEllipse(x - 0.15f, y - 1.095f, 0.072f, 0.075f));
    // The fly needs the signed x, for its curve lies on one side only. It leaves the middle at
    // 0.965 and is 0.02 away from 0.995 up.
    return y > 0.965f
               ? fabric.Seam(fabric.Seam(cloth, t, t.Position.X), t, t.Position.X - 0.02f * Ease(0.965f, 0.995f, y))
               : fabric.Seam(cloth, t, x);
}

/// The shape of a skirt: how far it stands off the hips at each height, and its folds.
class Skirt {
public:
    explicit Skirt(const CutPart& part)
        : Hem(part.Number("hem")), _ease(part.Number("ease", WaistEase)), _folds(part.Number("folds")),
          _flare(part.Number("flare")), _fullness(FullnessOf(part))
    {
    }

    // Below the hips the skirt keeps the hip section and hangs from it; only the fullness changes
    // it from there. Near by the folds move the surface by 0.13 of the fullness, at most 0.02,
    // while from afar they are left to the paint.
    SurfacePoint operator()(float angle, float y, Detail detail) const
    {
        const float fullness = _fullness.At(y),
                    ripple = detail == Detail::Near
                                 ? Ripple(angle, y) * std::min(std::max(fullness, 0.0f) * 0.13f, 0.02f)
                                 : 0;
        // A narrow skirt is squarer, for it wraps two legs; a full one is rounder than the hips.
        const float squareness = Mix(2.3f, _flare > 0.1f && fullness > 0 ? 2 : 2.7f, Ease(Hip, 0.7f, y));
        SurfacePoint point = RoundHips(angle, std::max(y, Hip), _ease, squareness);
        // Must use the same squareness as the hips above, or the added fullness would point
        // another way than the outline.
        const Vector2 round = Round(angle, squareness);
        // A negative fullness narrows the skirt almost only in width: -0.05 takes 0.05 off each
        // side but 0.005 off the front and back.
        const float depth = fullness > 0 ? fullness * 1.12f : fullness * 0.1f;
        point.Position =
            Vector3{point.Position.X + (fullness + ripple) * round.X, y, point.Position.Z - (depth + ripple) * round.Y};
        // The added fullness lengthens the chart as well, so that a pattern is not stretched on a
        // flared skirt.
        point.Chart = {point.Chart.X + std::remainder(angle, 180.0f) * Math::DegToRad * fullness, y, angle};

        // The fuller it is, the less it follows the legs.
        const float freedom = Ease(0.03f, 0.24f, fullness);
        const float spread = Mix(0.04f, 0.16f, freedom);
        const BoneWeight swaying = Blend(On(Joint::SkirtR), On(Joint::SkirtL), Ease(-spread, spread, point.Position.X));
        // The weights need the final position, so this follows the widening. Above 1 the skirt
        // doesn't sway, however full it is.
        point.Weight = Blend(Body::RoundLegs(point.Position, spread), swaying, freedom * Ease(1, 0.8f, y));
        return point;
    }

    /// 1 on the crest of a fold, -1 in its depth.
    float Ripple(float angle, float y) const
    {
        // The sine terms make the folds uneven round the body and let them wander with height.
        // Both vanish at -180 and 180, where the cosine agrees too, so the seam at the back
        // closes.
        return _folds == 0 ? 0 : Cos(angle * _folds + 50 * Sin(angle * 3) + 30 * y * Sin(angle * 2));
    }
    // Negative on a crest, which Fabric::Fold lightens. Folds fade out as the fullness falls from
    // 0.09 to 0, and a narrow skirt shows none.
    float FoldDepth(float angle, float y) const { return -Ripple(angle, y) * Ease(0, 0.09f, _fullness.At(y)); }

    float Hem;

private:
    static Profile<1> FullnessOf(const CutPart& part)
    {
        const float hem = part.Number("hem"), flare = part.Number("flare");
        // Asks for the word, as a knee of 0 is a valid number. The hem must lie at least 0.1 below
        // the knee to keep the heights rising and apart.
        if (hem < Knee - 0.1f && !part.Word("knee").empty())
            return {{hem, flare},
                    {Knee, part.Number("knee")},
                    {part.Number("knee") < 0 ? 0.9f : 1.05f, 0},
                    {WaistTop + 0.1f, 0}};
        // The flare eases out towards the hips: a hem at 0.6 with a flare of 0.1 has 0.04 left at
        // a height of 0.85 and none from 1.05 up.
        return {{hem, flare},
                {Mix(hem, 1.05f, 0.55f), flare * (flare < 0 ? 0.2f : 0.4f)},
                {1.05f, 0},
                {WaistTop + 0.1f, 0}};
    }

    float _ease, _folds, _flare;
    Profile<1> _fullness;
};

} // namespace

Patches CutSkirt(const CutPart& part, const Fabric& fabric)
{
    const Skirt skirt(part);
    const bool hasBand = part.Has("waistband"), hasPockets = part.Has("pockets"), hasButtons = part.Has("buttons");
    const float border = part.Number("border"), opening = part.Number("opening");
    Fabric cloth = fabric;
    cloth.RunsDown = part.Has("upright");
    const auto paint = [=](const Texel& t) {
        const float x = std::abs(t.Position.X), aboveHem = t.V - skirt.Hem;
        const bool isFront = t.Position.Z < 0;
        Color color = cloth.At(t);
        color = border > 0 ? Over(color, cloth.Trim(), t.OnLine(aboveHem - border * 1.4f, border))
                           : cloth.Seam(color, t, aboveHem - 0.014f);
        // Uses the same folds as the shape, so that light and dark fall on its crests and hollows.
        color = Fabric::Fold(color, 0.75f * skirt.FoldDepth(t.U, t.V) + 0.3f * Bump(std::abs(t.U) - 90, 22));
        if (hasPockets)
            color = WithPockets(color, t, cloth);
        if (hasButtons && isFront)
            color = Over(cloth.Seam(color, t, x - 0.011f), cloth.Trim(),
                         t.Inside(0.0048f - Length(x, Repeat(t.V, 0.075f))));
        // Comes after the pockets and buttons, so that the band covers them. A skirt with pockets
        // also gets the buckle.
        if (hasBand)
            color = WithWaistband(color, t, cloth, hasPockets);
        // An open front parts further towards the hem: an opening of 0.01 leaves 0.01 + 0.52 *
        // 0.09 = 0.057 on each side at a height of 0.6. Elsewhere 1 means far from an edge, so the
        // cloth stays whole and gets no seam.
        const float edge = opening > 0 && isFront ? x - opening - (WaistTop - t.V) * 0.09f : 1;
        return cloth.Seam(color, t, edge - 0.012f).WithAlpha(t.Inside(edge));
    };
    const Knots heights = Between({0.3f, 0.49f, 0.6f, 0.75f, 0.86f, Body::Fork, 1.02f}, skirt.Hem,
                                  hasBand ? WaistTop : WaistTop + 0.012f);
    Patch patch =
        Patch{.Shape = skirt, .Paint = paint}.On(Body::TrunkAngles, heights, part.Number("folds") > 0 ? 6 : 3, 3);
    // Striding legs stretch the middle of the front and the back most.
    patch.Far.U = {-180, -165, -150, -120, -90, -60, -30, -14, 0, 14, 30, 60, 90, 120, 150, 165, 180};
    return {patch};
}

Patches CutTrousers(const CutPart& part, const Fabric& fabric)
{
    const float hem = part.Number("hem"), turnUp = part.Number("turnUp", 0.012f);
    const bool isCreased = part.Has("creased");
    Fabric cloth = fabric;
    cloth.RunsDown = true;
    const Profile<1> radius = {
        {0.04f, part.Number("ankle")}, {0.5f, part.Number("knee")}, {0.8f, part.Number("thigh")}, {Body::Fork, 0.05f}};

    const auto seat = [](float angle, float y, Detail) {
        SurfacePoint point = RoundHips(angle, y, WaistEase);
        // Points forwards at the front and backwards at the back, near the middle only, and grows
        // from a height of 1 down to the fork.
        point.Lean = Vector3{0, 0, -Cos(angle)} * (Ease(1, Body::Fork, y) * Bump(std::remainder(angle, 180.0f), 20));
        return point;
    };
    const auto paintSeat = [=](const Texel& t) {
        // The changed chart serves the pattern alone; pockets and band still get the real texel.
        Texel flat = t;
        flat.Chart.X = std::abs(t.Position.X) * 1.1f; // as at the top of a leg
        return WithWaistband(WithPockets(Fabric::Fold(cloth.At(flat), 0.3f * Bump(std::abs(t.U) - 90, 22)), t, cloth),
                             t, cloth, true);
    };
    const auto paintLeg = [=](const Texel& t) {
        // Denim is paler down the front of the thigh, since a negative depth lightens.
        const float wear = cloth.Kind == Weave::denim
                               ? -1.2f * Bump(t.U - 5, 42) * Bump(t.V - 0.68f, 0.17f) * Ease(Body::Fork, 0.8f, t.V)
                               : 0;
        // Wrinkles gather at the knee and just above the hem, one per 0.045 of height, as the sine
        // takes degrees. Ironed trousers multiply them by 0.
        const float creases =
            0.4f * Sin(t.V * 8000 + t.U * 2) * (Bump(t.V - 0.5f, 0.04f) + Bump(t.V - hem - 0.05f, 0.04f)) * !isCreased;
        const float ironed =
            isCreased ? (0.3f * Bump(t.U + 4, 5) - 0.6f * Bump(t.U - 3, 4)) * Ease(0.82f, 0.68f, t.V) : 0;
        // The shading at 90 degrees has the strength and width of that on the seat, so the side
        // runs on across the fork.
        Color color = Fabric::Fold(cloth.At(t), wear + creases + ironed + 0.3f * Bump(t.U - 90, 22) +
                                                    0.6f * Bump(t.U + 90, 40) * Ease(0.9f, 0.72f, t.V));
        // Above 0.02 a turn-up is lightened as a raised cuff; at the default of 0.012 there is
        // just the seam of a hem.
        color = cloth.Seam(Fabric::Fold(color, turnUp > 0.02f ? -1.6f * t.Inside(hem + turnUp - t.V) : 0), t,
                           t.V - hem - turnUp);
        // Turns degrees into a length, as on a leg about 0.075 in radius: 0.075 * pi / 180 is
        // 0.0013.
        return cloth.Seam(color, t, (t.U - 90) * 0.0013f);
    };
    // Leg and seat both end at Body::Fork, where they must meet.
    return {
        Patch{.Shape = Body::Leg(WaistEase, [=](float y) { return radius.At(y); }), .Paint = paintLeg}
            .On(Body::LegAngles, Between(Body::LegHeights, hem, Body::Fork), 3, 3)
            .Mirrored(),
        Patch{.Shape = seat, .Paint = paintSeat}.On(Body::TrunkAngles,
                                                    Between(Body::TrunkHeights, Body::Fork, WaistTop), 3, 3),
    };
}

} // namespace Art
