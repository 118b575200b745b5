// A hair style is a cap on the skull, and may add a fall, locks over the shoulders, a tail, a bun or curls.

#include "artbuild/figures/Head.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

// The fringe picks the edge in Hairline. Bangs also keep the cap thick at its edge and have no
// parting.
enum class Fringe { parted, bangs, swept, back, high, round };
DESCRIBE_ENUM(Fringe, parted, bangs, swept, back, high, round)

constexpr float Equator = 1.705f;
constexpr Vector3 SkullCentre{0, Equator, 0.005f}, SkullRadii{0.0805f, 0.0895f, 0.0935f};
constexpr float Parting = 17; // degrees to the figure's left

/// The height of the hair's edge at an angle round the head.
float Hairline(Fringe fringe, float angle)
{
    // Symmetric, so it is read with the angle's absolute value: 0 is the middle of the face and
    // 180 the back of the head.
    static const Profile<1> natural = {{0, 1.747f},  {28, 1.741f},  {46, 1.72f},  {62, 1.69f},
                                       {73, 1.668f}, {81, 1.666f},  {87, 1.682f}, {103, 1.68f},
                                       {120, 1.63f}, {150, 1.605f}, {180, 1.6f}};
    // Read with the sign of the angle, as its peak lies at the parting. Both ends are at 1.6, so
    // the edge closes at the back.
    static const Profile<1> parted = {{-180, 1.6f},  {-110, 1.61f}, {-72, 1.635f},     {-56, 1.675f},
                                      {-36, 1.709f}, {-8, 1.734f},  {Parting, 1.757f}, {34, 1.727f},
                                      {52, 1.688f},  {70, 1.637f},  {110, 1.61f},      {180, 1.6f}};
    static const Profile<1> bangs = {{0, 1.703f}, {40, 1.699f}, {52, 1.688f}, {60, 1.64f}, {100, 1.61f}, {180, 1.6f}};
    static const Profile<1> swept = {{-75, 1.66f}, {-52, 1.68f}, {-28, 1.699f}, {0, 1.716f}, {30, 1.745f}, {42, 1.74f}};
    const float plain = natural.At(std::abs(angle));
    switch (fringe) {
    case Fringe::parted: return parted.At(angle);
    case Fringe::bangs: return bangs.At(std::abs(angle));
    // The sweep has heights only between -75 and 42 degrees. Taking the lower of the two lets it
    // bring hair down over the forehead but never raise the natural edge.
    case Fringe::swept: return std::min(plain, angle > -75 && angle < 42 ? swept.At(angle) : plain);
    case Fringe::high: return plain + 0.012f * Bump(std::abs(angle) - 40, 14) - 0.002f * Bump(angle, 20);
    case Fringe::round: return Mix(plain - 0.006f, 1.595f, Ease(58, 92, std::abs(angle)));
    default:
        // For hair combed back. Within 60 degrees of the front the edge stays at most 0.004 above
        // the parted line; past that the natural edge is the lower bound. At 103 degrees the
        // natural edge is 1.68 and the parted one about 1.61, so the result is 1.68.
        return std::min(plain + 0.012f * Bump(angle - Parting, 14),
                        std::max(parted.At(angle) + 0.004f, std::abs(angle) > 60 ? plain : 0));
    }
}

BoneWeight Hanging(float y)
{
    // Above 1.58 hair follows the head alone. Lower down the chest takes over, up to 0.9 at 1.42,
    // so that long hair rests on the shoulders when the head turns.
    return Blend(On(Joint::Head), On(Joint::Chest), 0.9f * Ease(1.58f, 1.42f, y));
}

struct Strands {
    Color Base, Highlight;

    /// `across` counts locks; `shine` is how much light falls here, `depth` how much shadow.
    Color At(float across, float along, float shine, float depth) const
    {
        // Two scales of noise: fine strands, and the broader locks they lie in. The offsets of 300
        // and 100 read different stretches of the noise, so the two do not line up.
        const float fine = Noise(across * 7 + 300, along * 3), lock = Noise(across * 1.6f + 100, along * 1.5f);
        const Color hair = Shade(Base, 0.26f * Ease(0.55f, 0.15f, lock) + 0.15f * Ease(0.5f, 0.2f, fine) + depth);
        // The 0.22 leaves some highlight on the strands even where no shine falls.
        return Over(hair, Shade(Highlight, -0.08f), (shine + 0.22f) * Ease(0.25f, 0.8f, fine * 0.6f + lock * 0.4f));
    }
};

/// v is the angle from the crown down to 90, and goes on down the head at the same pace.
Vector3 OnScalp(float angle, float v, float volume)
{
    const Vector2 round = Round(angle, 2.15f);
    // Up to 90 the place is on the dome. Beyond that, each degree goes 0.0016 down the side of the
    // head, about the length of a degree on the dome: v = 158 gives 1.705 - 68 * 0.0016 = 1.596.
    // The blend between 88 and 112 hides the change from one surface to the other.
    const float tilt = std::min(v, 90.0f), y = Equator - (v - tilt) * 0.0016f;
    const Vector3 dome = SkullCentre + Vector3::Scale(SkullRadii + Vector3::One * volume,
                                                      {round.X * Sin(tilt), Cos(tilt), -round.Y * Sin(tilt)});
    const Vector3 side = Head::Skull(angle, y) + Vector3{round.X, 0, -round.Y} * (volume + 0.0015f);
    return Vector3::Lerp(dome, side, Ease(88, 112, v));
}

/// The outline of the hair that hangs at the sides and the back, for a fall that ends at `end`. For each height: half
/// width, half depth, z of the middle, and the angle at which it begins.
const Profile<4>& FallOutline(float end)
{
    static const Profile<4> bob = {{1.55f, 0.074f, 0.08f, 0.012f, 52},
                                   {1.575f, 0.092f, 0.098f, 0.01f, 54},
                                   {1.63f, 0.101f, 0.11f, 0.008f, 56},
                                   {1.7f, 0.096f, 0.109f, 0.005f, 58},
                                   {1.755f, 0.074f, 0.085f, 0.005f, 66}};
    static const Profile<4> flowing = {{1.29f, 0.085f, 0.04f, 0.088f, 95},  {1.38f, 0.116f, 0.05f, 0.078f, 92},
                                       {1.46f, 0.118f, 0.064f, 0.06f, 86},  {1.54f, 0.106f, 0.09f, 0.032f, 76},
                                       {1.62f, 0.101f, 0.106f, 0.012f, 66}, {1.7f, 0.096f, 0.109f, 0.005f, 62},
                                       {1.755f, 0.074f, 0.085f, 0.005f, 68}};
    // Both outlines are static because Cap's shape and paint keep a pointer to the one they use
    // after this returns.
    return end > 1.5f ? bob : flowing;
}

/// The height at which the fall comes out from under the cap. Above it the fall lies inside the cap; below it the cap
/// lies just inside the fall and takes on its strands, so that the two meet without a step.
constexpr float FallTop = 1.703f;

/// A place on the fall: `u` runs round it from its front edge on the figure's right (0) to the one on its left (1).
Vector3 OnFall(const Profile<4>& outline, float u, float y, float relief)
{
    const auto [width, depth, middle, start] = outline(y);
    // In the 7% next to each front edge the hair turns in towards the head, by up to 0.016 at the
    // edge itself.
    const float angle = Mix(start, 360 - start, u), rolledIn = 0.016f * Ease(0.07f, 0, std::min(u, 1 - u));
    return {(width + relief - rolledIn) * Sin(angle), y, middle - (depth + relief - rolledIn) * Cos(angle)};
}

/// How far round the fall a place lies, as `u` of `OnFall`; before the front edges it is below 0 or above 1.
float RoundFall(const Profile<4>& outline, Vector3 place)
{
    const auto [width, depth, middle, start] = outline(place.Y);
    // Undoes the angle of OnFall: dividing by width and depth first makes the ellipse a circle. If
    // the fall starts at 60 degrees, 180 gives 120 / 240 = 0.5, and 48, in front of the edge,
    // gives -12 / 240 = -0.05.
    float angle = std::atan2(place.X / width, (middle - place.Z) / depth) * Math::RadToDeg;
    if (angle < 0)
        angle += 360;
    return (angle - start) / (360 - 2 * start);
}

float FallWave(float u, float y)
{
    // Angles are in degrees, so one wave takes 360 / 3100, or about 0.116 of height. The inner
    // sine shifts the waves by up to 70 degrees round the head, so that they do not form level
    // rings. They fade out towards 1.7, where the fall meets the cap.
    return Sin(y * 3100 + 70 * Sin(u * 500)) * Ease(1.7f, 1.6f, y);
}

float FallAcross(float u, float y, float waves)
{
    // There are 24 locks round the fall, and they sway sideways with the waves.
    return u * 24 + waves * 35 * FallWave(u, y + 0.03f);
}

Color FallColour(const Strands& strands, float u, float y, float waves)
{
    // Wavy hair shines just above each crest and darkens in the troughs; straight hair gets a
    // single band of light round 1.63. Cap and Fall both colour with this, which keeps their
    // strands continuous where they meet.
    const float crest = waves > 0 ? FallWave(u, y - 0.012f) : Bump(y - 1.63f, 0.025f) * 0.6f;
    return strands.At(FallAcross(u, y, waves), y * 5, std::max(crest, 0.0f) * 0.5f,
                      std::max(-crest, 0.0f) * 0.16f + 0.05f);
}

Patch Cap(const CutPart& part, const Strands& strands)
{
    const auto fringe = ParseEnum<Fringe>(part.Word("fringe"));
    const float volume = part.Number("volume"), quiff = part.Number("quiff"),
                raggedness = part.Number("ragged", 0.002f), waves = part.Number("waves");
    const bool sweepsSideways = fringe != Fringe::bangs;
    const Profile<4>* fall = part.Number("fall") > 0 ? &FallOutline(part.Number("fall")) : nullptr;
    const auto shape = [=](float angle, float t, Detail detail) {
        // The cap goes 104 degrees down from the crown over the face, but 158 beyond 75 degrees to
        // either side, far enough to cover the back of the head.
        const float v = t * Mix(104, 158, Ease(35, 75, std::abs(angle)));
        const Vector3 bare = OnScalp(angle, v, 0);
        // Hair thins to a tenth of its volume at the hairline, so that it seems to grow out of the
        // skin. Bangs hang free over the forehead and stay nearly full there.
        const float thickness =
            Mix(fringe == Fringe::bangs ? 0.95f : 0.1f, 1, Ease(-0.004f, 0.035f, bare.Y - Hairline(fringe, angle)));
        // The parting: a furrow at x = 0.02 that takes away up to half the thickness and fades out
        // towards the back.
        const float groove = sweepsSideways ? 0.5f * Bump(bare.X - 0.02f, 0.009f) * Ease(0.04f, -0.02f, bare.Z) : 0;
        const float lift =
            quiff * Bump(bare.Z + 0.045f, 0.045f) * Bump(bare.X + 0.008f, 0.05f) * Ease(1.735f, 1.775f, bare.Y);
        Vector3 at = OnScalp(angle, v, volume * thickness * (1 - groove) + lift + (detail == Detail::Far ? 0.004f : 0));
        if (fall) {
            // The cap moves under the fall just above FallTop: not at all at 1.728, fully from
            // 1.707 down. Near the fall's front edges, and in front of them, it keeps its own
            // shape.
            const float u = RoundFall(*fall, at),
                        under = Ease(FallTop + 0.025f, FallTop + 0.004f, at.Y) * Ease(0, 0.04f, u) * Ease(1, 0.96f, u);
            // The fall's relief can dip by waves + 0.0025. Below 1.62 the gap is that plus 0.0012,
            // so the cap does not poke through: with waves of 0.004 the fall dips 0.0065 and the
            // cap lies 0.0077 inside. Change the relief in Fall and this must change too.
            const float gap = 0.0012f + (waves + 0.0025f) * Ease(1.71f, 1.62f, at.Y);
            at = Vector3::Lerp(at, OnFall(*fall, Math::Clamp01(u), at.Y, -gap), under);
        }
        // The bare scalp is passed on as the chart, so the paint finds the hairline and the
        // strands at the same places whatever the volume.
        return SurfacePoint{at, On(Joint::Head), bare};
    };
    const auto paint = [=](const Texel& t) {
        const Vector3 at = t.Chart;
        const float fromParting = std::abs(at.X - 0.02f) + std::max(1.775f - at.Y, 0.0f) * 0.9f;
        // Strands fan out from the front end of the parting. The 40 gives the hair on one side
        // other noise than on the other, so no lock runs across. Bangs fall straight, so there the
        // angle alone counts the locks.
        const float across =
            sweepsSideways ? std::atan2(at.Z + 0.085f, fromParting + 0.035f) * 13 + (at.X > 0.02f) * 40 : t.U / 11;
        // Height above the hairline, made uneven by up to the raggedness either way. It is
        // negative on bare skin, which the alpha at the end cuts away.
        const float above = at.Y - Hairline(fringe, t.U) +
                            raggedness * (Noise(sweepsSideways ? across * 3.5f : t.U * 0.45f) - 0.5f) * 2;
        const float shine = 0.75f * Bump(at.Y - 1.758f + 0.014f * (Noise(across * 4) - 0.5f), 0.011f);
        const float depth = 0.12f * Ease(0.008f, 0, above) + 0.22f * Ease(1.7f, 1.62f, at.Y) +
                            (sweepsSideways ? 0.45f * Bump(at.X - 0.02f, 0.0022f) * Ease(0.04f, 0, at.Z) : 0);
        Color hair = strands.At(across, t.V, shine, depth);
        if (fall) {
            // The colour has fully changed to the fall's by 0.006 above FallTop, a little before
            // the shape has, so the strands already match where the fall comes out.
            const float u = RoundFall(*fall, at), likeFall = Ease(FallTop + 0.025f, FallTop + 0.006f, at.Y) *
                                                             Ease(-0.06f, 0.02f, u) * Ease(1.06f, 0.98f, u);
            hair = Color::Lerp(hair, FallColour(strands, u, at.Y, waves), likeFall);
        }
        return hair.WithAlpha(t.Inside(above * 0.7f));
    };
    return Patch{.Shape = shape, .Paint = paint}.On({-180, -135, -95, -62, -30, 0, 30, 62, 95, 135, 180},
                                                    {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, 6, 5);
}

/// The hair that hangs at the sides and the back, from under the cap down to `fall`.
Patch Fall(const CutPart& part, const Strands& strands)
{
    const float end = part.Number("fall"), waves = part.Number("waves");
    const Profile<4>& outline = FallOutline(end);
    const auto shape = [=](float u, float y, Detail detail) {
        // The relief is for the near mesh only; from afar the fall is smooth.
        const float relief =
            detail == Detail::Near ? waves * FallWave(u, y) + 0.0025f * Sin(u * 4300) * Ease(1.72f, 1.62f, y) : 0;
        return SurfacePoint{OnFall(outline, u, y, relief), Hanging(y)};
    };
    const auto paint = [=](const Texel& t) {
        const float across = FallAcross(t.U, t.V, waves);
        // Cuts the lower edge into points, one for every two locks. They reach up to 0.012 above
        // the end of a bob and 0.11 above that of long hair: a fall to 1.35 has tips between 1.35
        // and 1.46.
        const float tips = t.V - end - (end > 1.5f ? 0.006f : 0.055f) * Repeat(across * 0.5f, 1) * 2;
        // The mesh goes on up to 1.755, but the paint stops at or just below FallTop in a ragged
        // line, and the cap shows from there up.
        const float top = FallTop - t.V - 0.008f * Noise(across * 2.5f, 7);
        return FallColour(strands, t.U, t.V, waves).WithAlpha(t.Inside(std::min(tips, top)));
    };
    return Patch{.Shape = shape, .Paint = paint}.On({0, 0.07f, 0.22f, 0.4f, 0.6f, 0.78f, 0.93f, 1},
                                                    Between({1.46f, 1.58f, 1.69f}, end, 1.755f), 8, 8);
}

/// With `root`, the lock comes out from the cap: over that much of its length its strands begin one after another.
Patch Lock(Profile<5> path, float waves, const Strands& strands, float root = 0,
           std::function<BoneWeight(float y)> weight = Hanging)
{
    const Surface tube = Tube(std::move(path), [=](float, Vector3 centre) { return weight(centre.Y); });
    const auto shape = [=](float angle, float along, Detail detail) {
        SurfacePoint point = tube(angle, along, detail);
        // Shifts the whole cross-section in a spiral, about three and a half turns over the
        // length. The start stays in place, so the lock does not come loose from the head.
        point.Position += Vector3{Sin(along * 1250), 0, -0.6f * Cos(along * 1250)} *
                          (waves * Ease(0.1f, 0.35f, along) * (detail == Detail::Near));
        return point;
    };
    const auto paint = [=](const Texel& t) {
        const float crest = waves > 0 ? Sin(t.V * 1250 + 150 + t.U * 0.4f) : Bump(t.V - 0.3f, 0.12f);
        const Color hair = strands.At(t.U / 36, t.V * 2, std::max(crest, 0.0f) * 0.55f, std::max(-crest, 0.0f) * 0.16f);
        // With a root of 0.12 the strands begin between 0.036 and 0.12 of the length, each at its
        // own place. A root of 0 leaves the whole lock opaque.
        return root > 0 ? hair.WithAlpha(t.Inside((t.V - root * (0.3f + 0.7f * Noise(t.U / 9, 5))) * 0.4f)) : hair;
    };
    return Patch{.Shape = shape, .Paint = paint}.On(Evenly(-180, 180, 4), {0, 0.25f, 0.5f, 0.75f, 1}, 3, 8);
}

Patch Band(Vector3 centre, Vector3 radii)
{
    // A hair tie, in the same pink whatever the fabric, and left out of the far mesh.
    return Patch{.Shape = Ball(centre, radii, Joint::Head),
                 .Paint = [](const Texel&) { return Color::FromHex(0xE5517F); }}
        .NearOnly(Evenly(-180, 180, 12), Evenly(0, 180, 6));
}

/// From the middle of the nearest curl to a place on the scalp, in curls, and which curl that is.
std::pair<Vector3, int> NearestCurl(Vector3 place)
{
    static const std::vector<Vector3> middles = [] {
        constexpr int Count = 190;
        std::vector<Vector3> directions;
        for (int i = 0; i < Count; ++i) {
            // Equal steps in height and the golden angle between neighbours spread the curls
            // evenly over a sphere; the hash shifts them a little so that no pattern shows. It is
            // built once, and the order stays fixed, so a curl keeps its number.
            const float rise = 1 - 2 * (i + 0.5f) / Count, ring = std::sqrt(1 - rise * rise),
                        angle = i * 137.508f + Hash(i) * 5;
            directions.push_back({ring * Sin(angle), rise, ring * Cos(angle)});
        }
        return directions;
    }();
    const Vector3 direction = (place - SkullCentre).Normalized();
    // Between unit vectors the largest dot product means the smallest angle.
    const auto nearest =
        std::ranges::max_element(middles, {}, [&](Vector3 middle) { return Vector3::Dot(middle, direction); });
    // Turns the curl's middle to the forward axis, so X and Y measure the offset across the scalp.
    // A place 0.17 radians away, about 10 degrees, comes out at a distance of about 1.
    return {Quaternion::LookRotation(*nearest).Inverse() * direction / 0.17f, int(nearest - middles.begin())};
}

Patch Curls(float volume, const Strands& strands)
{
    const auto shape = [=](float angle, float t, Detail detail) {
        const float v = t * Mix(82, 178, Ease(30, 85, std::abs(angle)));
        const Vector3 bare = OnScalp(angle, v, 0);
        // Volume grows with the distance from the hairline and also from the face, so that curls
        // do not swell forward over the cheeks. Above 1.7 the second limit soon stops mattering.
        const float above = bare.Y - Hairline(Fringe::round, angle),
                    fromFace = std::min(above, bare.Z + 0.062f + 3 * std::max(bare.Y - 1.7f, 0.0f));
        // Each curl is a small dome, highest in its middle. The far mesh takes a constant 0.4
        // instead. The square root gives the hair a full, round edge.
        const float thickness = std::sqrt(Ease(-0.006f, 0.045f, fromFace)) * Mix(0.45f, 1, Ease(1.59f, 1.68f, bare.Y)),
                    curl = detail == Detail::Near ? 0.7f - NearestCurl(bare).first.XY().SqrMagnitude() : 0.4f;
        return SurfacePoint{bare + (bare - SkullCentre).Normalized() * (0.002f + thickness * (volume + 0.011f * curl)),
                            On(Joint::Head), bare};
    };
    const auto paint = [=](const Texel& t) {
        const auto [offset, curl] = NearestCurl(t.Chart);
        const float distance = offset.XY().Magnitude(),
                    spiral = distance * 2.3f + std::atan2(offset.Y, offset.X) / (2 * Math::Pi) + Hash(curl);
        const float strand = Ease(0.35f, 0.1f, Repeat(spiral, 1)) * Ease(0.95f, 0.6f, distance);
        const Color hair = Over(Shade(strands.Base, 0.34f * Ease(0.55f, 1.05f, distance)), strands.Highlight,
                                strand * Mix(0.4f, 0.95f, Ease(-0.5f, 0.5f, offset.Y)));
        // The middle of a curl reaches about 0.004 below the hairline and its rim less, which
        // gives the edge a curly outline.
        return hair.WithAlpha(
            t.Inside(0.6f * (t.Chart.Y - Hairline(Fringe::round, t.U) + 0.007f * (0.6f - distance * distance))));
    };
    return Patch{.Shape = shape, .Paint = paint}.On({-180, -140, -105, -78, -55, -28, 0, 28, 55, 78, 105, 140, 180},
                                                    Evenly(0, 1, 7), 7, 6);
}

} // namespace

Patches CutHair(const CutPart& part, const Fabric& fabric)
{
    // Hair uses the fabric's colours in its own way: the ground is the hair and the pattern its
    // highlights.
    const Strands strands{fabric.Ground, fabric.Pattern};
    const float waves = part.Number("waves");
    // Curls take the place of the cap, so "fringe" is read only for styles without them.
    Patches patches = {part.Has("curls") ? Curls(part.Number("volume"), strands) : Cap(part, strands)};
    if (part.Number("fall") > 0)
        patches.push_back(Fall(part, strands));
    if (part.Has("locks")) {
        // Each row holds the fraction of the length, the middle (x, y, z) and two half
        // thicknesses. The last are nearly 0, which closes the lock in a point.
        const Profile<5> path = {
            {0, 0.06f, 1.745f, -0.015f, 0.012f, 0.03f},       {0.12f, 0.081f, 1.69f, -0.017f, 0.016f, 0.034f},
            {0.25f, 0.085f, 1.625f, -0.018f, 0.018f, 0.03f},  {0.5f, 0.084f, 1.52f, -0.035f, 0.028f, 0.026f},
            {0.75f, 0.096f, 1.425f, -0.082f, 0.029f, 0.019f}, {0.9f, 0.096f, 1.365f, -0.117f, 0.018f, 0.012f},
            {1, 0.088f, 1.325f, -0.135f, 0.001f, 0.001f}};
        patches.push_back(Lock(path, waves, strands, 0.12f).Mirrored());
    }
    if (part.Has("tail")) {
        const Profile<5> path = {
            {0, 0, 1.765f, 0.066f, 0.014f, 0.012f},         {0.12f, 0.002f, 1.792f, 0.108f, 0.025f, 0.02f},
            {0.27f, 0.014f, 1.755f, 0.148f, 0.037f, 0.03f}, {0.5f, 0.036f, 1.65f, 0.148f, 0.042f, 0.034f},
            {0.78f, 0.055f, 1.54f, 0.13f, 0.027f, 0.023f},  {1, 0.078f, 1.455f, 0.138f, 0.001f, 0.001f}};
        // The tail reaches down to 1.455, where Hanging would tie it mostly to the chest. It is
        // bound to the head alone, so that it moves with the tie that holds it.
        patches.push_back(Lock(path, waves, strands, 0, [](float) { return On(Joint::Head); }));
        patches.push_back(Band({0, 1.777f, 0.08f}, {0.024f, 0.021f, 0.015f}));
    }
    if (part.Has("bun")) {
        const auto paint = [=](const Texel& t) {
            // The lock count changes mostly with the angle from the top, so the strands wind round
            // the bun.
            return strands.At(t.V / 14 + Sin(t.U) * 1.6f, t.U / 200, 0.5f * Bump(t.V - 55, 22),
                              0.25f * Ease(90, 150, t.V));
        };
        patches.push_back(
            Patch{.Shape = Ball({0, 1.822f, 0.04f}, {0.047f, 0.037f, 0.045f}, Joint::Head), .Paint = paint}.On(
                Evenly(-180, 180, 7), Evenly(0, 180, 4), 3, 3));
        patches.push_back(Band({0, 1.795f, 0.034f}, {0.039f, 0.012f, 0.039f}));
    }

    return patches;
}

} // namespace Art
