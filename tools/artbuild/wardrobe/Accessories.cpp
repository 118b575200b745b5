// Bags, glasses and necklaces.

#include "artbuild/figures/Body.h"
#include "artbuild/figures/Head.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

constexpr Color Gold = Color::FromHex(0xEBC46A);

Painter Plain(Color color)
{
    return [=](const Texel&) { return color; };
}

Color Polished(Color color, const Texel& t)
{
    // V counts degrees down from the top of a ball: the underside is shaded, and a highlight sits
    // at 58 down and 20 to one side.
    return Shade(color, 0.25f * Ease(70, 170, t.V) - 0.7f * Bump(t.V - 58, 20) * Bump(t.U + 20, 32));
}

/// From the bag's own space, which has the hand at its origin, to the figure's. It is turned to show its face.
Vector3 InHand(Vector3 point)
{
    return Skeleton::Grip(0) + Quaternion::Euler(0, -48, 0) * point;
}

Patch Temple(Color color)
{
    const auto shape = [](float across, float along, Detail) {
        // The strip begins where the front of the glasses ends: at x = 0.0665 the sheet in
        // CutGlasses has z = -0.1015 + 0.0665 * 0.0665 * 3.2 = -0.087. Change the two together.
        const Profile<3> path = {
            {0, 0.0665f, 1.677f, -0.087f}, {0.3f, 0.08f, 1.677f, -0.055f}, {1, 0.083f, 1.672f, 0.006f}};
        const auto [x, y, z] = path(along);
        return SurfacePoint{{x, y + across, z}, On(Joint::Head), {}, Vector3::Right};
    };
    return Patch{.Shape = shape, .Paint = Plain(color)}.On({-0.0018f, 0.0018f}, {0, 0.3f, 1}, 1, 3).Mirrored();
}

/// Where a necklace that dips to `lowest` lies at an angle round the neck.
SurfacePoint OnNecklace(float angle, float lowest, float lift, float rise = 0)
{
    // The dip is full at the front, angle 0, and gone from 95 degrees on, where the chain lies
    // level round the neck.
    const float dip = Ease(95, 0, std::abs(angle)), y = Mix(1.482f, lowest, dip) + rise;
    // Lower down the chest is wider, so the same chain takes up less of a turn.
    const float narrowed =
        angle * Mix(1, 0.066f / std::max(Body::TrunkSection(y).Width, 0.066f), Ease(90, 60, std::abs(angle)));
    return Inflated(Body::Trunk(), [=](float, float) { return lift; })(narrowed, y, Detail::Near);
}

} // namespace

Patches CutBag(const CutPart& part, const Fabric& fabric)
{
    const Vector3 radii = Vector3{part.Number("width"), part.Number("height"), part.Number("depth")} / 2;
    const float drop = part.Number("drop"), taper = part.Number("taper"), flap = part.Number("flap"),
                span = part.Number("handle");
    const bool hasStraps = part.Has("straps"), isGathered = part.Has("gathered");
    // A copy, so that the smaller pattern does not touch the caller's fabric.
    Fabric leather = fabric;
    leather.Scale = 0.8f;

    const Surface block = Ball({}, radii, Joint::BagHook, part.Number("squareness", 7));
    const auto shape = [=](float angle, float fromTop, Detail detail) {
        const float evened = std::atan2(Sin(angle), Cos(angle)) * Math::RadToDeg;
        SurfacePoint point = block(evened, fromTop, detail);
        // The rise goes from -1 at the bottom to 1 at the top. A taper of 0.1 gives 1.1 of the
        // width below and 0.9 above; a gathered bag is also drawn in around 0.62.
        const float rise = point.Position.Y / radii.Y,
                    narrowing = 1 - taper * rise - (isGathered ? 0.55f * Bump(rise - 0.62f, 0.22f) : 0);
        // The hand is the origin, so the top of the bag ends up at -drop. The depth takes the
        // smaller factor, which leaves at most 0.7 of it at the top.
        point.Position = InHand({point.Position.X * narrowing, point.Position.Y - drop - radii.Y,
                                 point.Position.Z * std::min(narrowing, 1 - 0.3f * rise)});
        return point;
    };
    const auto paint = [=](const Texel& t) {
        const float x = std::abs(t.Chart.X), down = radii.Y - t.Chart.Y;
        Color color = leather.Seam(leather.At(t), t, std::min(radii.X - x, radii.Y - std::abs(t.Chart.Y)) - 0.012f);
        // The cord lies 0.38 of the half height below the top, which is the rise of 0.62 where the
        // shape is tightest. Returning here means that a gathered bag gets no flap, straps or
        // clasp.
        if (isGathered)
            return Over(Fabric::Fold(leather.At(t), Sin(t.U * 12) * Bump(down - radii.Y * 0.4f, 0.04f)), leather.Trim(),
                        t.OnLine(down - radii.Y * 0.38f, 0.008f));
        // Positive on the flap, whose edge climbs towards the sides: with a flap of 0.1 it lies
        // 0.1 down in the middle and 0.078 down at x = 0.1. Just below the edge the cloth is
        // shaded.
        const float inFlap = flap - down - x * x * 2.2f;
        if (flap > 0)
            color = Fabric::Fold(color, inFlap > 0 ? -0.5f : 1.6f * Ease(-0.009f, 0, inFlap));
        else
            color = Over(color, leather.Trim(), t.Inside(0.022f - down));
        if (hasStraps)
            color = Over(color, Shade(flap > 0 ? leather.Ground : leather.Trim(), flap > 0 ? 0.35f : 0),
                         t.OnLine(x - span, 0.016f) * t.Inside(std::max(flap + 0.03f, 0.09f) - down));
        // As x is a distance from the middle, a clasp at the span appears twice, once on each
        // strap.
        return flap > 0 ? Over(color, Gold, t.Inside(0.0085f - Length(hasStraps ? x - span : x, down - flap + 0.008f)))
                        : color;
    };
    Patches patches = {
        Patch{.Shape = shape, .Paint = paint}.On({-180, -135, -90, -45, 0, 45, 90, 135, 180}, {0, 45, 135, 180}, 5, 8)};
    if (span == 0)
        return patches;
    // An arch through the hand at the origin. Its ends lie at plus and minus the span, 0.014 below
    // the top of the bag, so that they sink into it.
    const auto handle = [=](float round, float along, Detail) {
        const Vector2 arch = Round(along), ring = Round(round) * 0.0048f;
        return SurfacePoint{
            InHand({arch.X * (span + ring.X), arch.Y * (drop + 0.014f + ring.X) - drop - 0.014f, ring.Y}),
            On(Joint::BagHook)};
    };
    patches.push_back(
        Patch{.Shape = handle, .Paint = Plain(leather.Trim())}.On(Evenly(-180, 180, 3), Evenly(-90, 90, 5), 2, 3));
    return patches;
}

Patches CutGlasses(const CutPart& part, const Fabric& fabric)
{
    const float rim = part.Number("rim"), wing = part.Number("wing"), height = part.Number("lens"),
                tint = part.Number("tint");
    // Frame and lenses are painted on one bent sheet, and alpha cuts out their outline.
    const auto shape = [](float x, float y, Detail) {
        return SurfacePoint{{x, y, -0.1015f + x * x * 3.2f}, On(Joint::Head), {}, Vector3::Back * 0.7f};
    };
    const auto paint = [=](const Texel& t) {
        // Both lenses share these coordinates, measured from a centre 0.0345 off the middle;
        // positive x points outwards, where a wing lifts the shape.
        const float x = std::abs(t.U) - 0.0345f, y = t.V - Head::EyeLevel + 0.001f - wing * Ease(-0.01f, 0.035f, x);
        const float inLens = Texel::InEllipse(x, y, 0.0235f, height);
        // Without a wing, -1 counts as far outside, so no tip is painted.
        const float tip = wing > 0 ? Texel::InEllipse(x - 0.018f, y - height * 0.42f, 0.016f, 0.0062f) : -1;
        // Between the lens centres the bar arches down from 1.676 as a bridge; beyond them it runs
        // straight to 0.0675, just past the start of the temples at 0.0665.
        const float bar = t.OnLine(t.V - 1.676f + t.U * t.U * 18 * (x < 0), rim) * t.Inside(0.0675f - std::abs(t.U));
        const float frame = std::max({t.Inside(inLens + rim), t.Inside(tip), bar}), glass = t.Inside(inLens);
        // Flipping x back for one side makes the glint lean the same way in both lenses.
        const Color lens = Shade(fabric.Pattern, -0.45f * t.OnLine((t.U > 0 ? x : -x) - y * 0.6f + 0.006f, 0.006f));
        return Color::Lerp(fabric.Ground.WithAlpha(frame), lens.WithAlpha(tint), glass);
    };
    return {Patch{.Shape = shape, .Paint = paint}.On(Evenly(-0.07f, 0.07f, 4), {1.64f, 1.7f}, 4, 1),
            Temple(fabric.Ground)};
}

Patches CutNecklace(const CutPart& part, const Fabric& fabric)
{
    constexpr float Lift = 0.0115f;
    const float lowest = part.Number("lowest"), bead = part.Number("bead"), charm = part.Number("charm");
    const auto chain = [=](float angle, float rise, Detail) { return OnNecklace(angle, lowest, Lift + rise, rise); };
    Patches patches = {Patch{.Shape = chain, .Paint = Plain(fabric.Ground)}.On(
        {-180, -90, -60, -35, -15, 0, 15, 35, 60, 90, 180}, {-0.0013f, 0.0013f}, 4, 1)};
    if (bead > 0) {
        // The beads exist only near by, so from afar the chain widens to their height in their
        // place. This must come before the insertions below, while the chain is still the first
        // patch.
        patches[0].Far.V = {-bead, bead};
        Patch beads = Patch{
            .Shape = Ball({}, Vector3::One * bead, Joint::Chest), .Paint = [=](const Texel& t) {
                return Polished(fabric.Ground, t);
            }}.NearOnly(Evenly(-180, 180, 8), Evenly(0, 180, 5));
        beads.Offsets.clear();
        // Walks from the front to the back in half degrees and sets a bead once the last is 1.9
        // radii away, slightly less than two touching beads would need. The mirrored bead goes in
        // first, so that the last offset is on the side being walked.
        for (float angle = 0; angle < 180; angle += 0.5f) {
            const Vector3 place = OnNecklace(angle, lowest, Lift).Position;
            if (angle == 0)
                beads.Offsets.push_back(place);
            else if (Vector3::Distance(place, beads.Offsets.back()) > bead * 1.9f)
                beads.Offsets.insert(beads.Offsets.end(), {place.WithX(-place.X), place});
        }
        patches.insert(patches.begin(), beads);
    }
    if (charm > 0) {
        // The centre hangs 0.8 of the charm's half height below the chain, so the top still
        // overlaps it: a charm of 0.01 reaches 0.002 above.
        const Vector3 place = OnNecklace(0, lowest, Lift + 0.002f, -charm * 0.8f).Position;
        const auto paint = [=](const Texel& t) {
            // Only the foremost part takes the pattern colour; further back the ground colour
            // forms a setting.
            return Over(Polished(fabric.Pattern, t), fabric.Ground, Ease(-charm * 0.24f, -charm * 0.18f, t.Chart.Z));
        };
        patches.insert(
            patches.begin(),
            Patch{.Shape = Ball(place, {charm * 0.82f, charm, charm * 0.45f}, Joint::Chest), .Paint = paint}.On(
                Evenly(-180, 180, 4), Evenly(0, 180, 3), 4, 4));
    }
    return patches;
}

} // namespace Art
