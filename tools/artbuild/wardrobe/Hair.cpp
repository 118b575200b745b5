// A hair style is a cap on the skull, and may add a fall, locks over the shoulders, a tail, a bun or curls.

#include "artbuild/figures/Head.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

enum class Fringe { parted, bangs, swept, back, high };
DESCRIBE_ENUM(Fringe, parted, bangs, swept, back, high)

constexpr float Equator = 1.705f;
constexpr Vector3 SkullCentre{0, Equator, 0.005f}, SkullRadii{0.0805f, 0.0895f, 0.0935f};
constexpr float Parting = 17; // degrees to the figure's left

/// The height of the hair's edge at an angle round the head.
float Hairline(Fringe fringe, float angle)
{
    static const Profile<1> natural = {{0, 1.747f},  {28, 1.741f},  {46, 1.72f},  {62, 1.69f},
                                       {74, 1.655f}, {81, 1.66f},   {87, 1.682f}, {103, 1.68f},
                                       {120, 1.63f}, {150, 1.605f}, {180, 1.6f}};
    static const Profile<1> parted = {{-180, 1.6f},  {-110, 1.61f}, {-72, 1.635f},     {-56, 1.675f},
                                      {-36, 1.709f}, {-8, 1.734f},  {Parting, 1.757f}, {34, 1.727f},
                                      {52, 1.688f},  {70, 1.637f},  {110, 1.61f},      {180, 1.6f}};
    static const Profile<1> bangs = {{0, 1.703f}, {40, 1.699f}, {52, 1.688f}, {60, 1.64f}, {100, 1.61f}, {180, 1.6f}};
    static const Profile<1> swept = {{-75, 1.66f}, {-52, 1.68f}, {-28, 1.699f}, {0, 1.716f}, {30, 1.745f}, {42, 1.74f}};
    const float plain = natural.At(std::abs(angle));
    switch (fringe) {
    case Fringe::parted: return parted.At(angle);
    case Fringe::bangs: return bangs.At(std::abs(angle));
    case Fringe::swept: return std::min(plain, angle > -75 && angle < 42 ? swept.At(angle) : plain);
    case Fringe::high: return plain + 0.014f * Bump(std::abs(angle) - 40, 14) - 0.003f * Bump(angle, 20);
    default: return plain;
    }
}

BoneWeight Hanging(float y)
{
    return Blend(On(Joint::Head), On(Joint::Chest), 0.9f * Ease(1.58f, 1.42f, y));
}

struct Strands {
    Color Base, Highlight;

    /// `across` counts locks; `shine` is how much light falls here, `depth` how much shadow.
    Color At(float across, float along, float shine, float depth) const
    {
        const float fine = Noise(across * 7 + 300, along * 3), lock = Noise(across * 1.6f + 100, along * 1.5f);
        const Color hair = Shade(Base, 0.26f * Ease(0.55f, 0.15f, lock) + 0.15f * Ease(0.5f, 0.2f, fine) + depth);
        return Over(hair, Shade(Highlight, -0.08f), (shine + 0.22f) * Ease(0.25f, 0.8f, fine * 0.6f + lock * 0.4f));
    }

    /// Coils, for hair that has no direction.
    Color Coiled(Vector2 place) const
    {
        const float ridge = Noise(place.X * 95 + 40, place.Y * 95), clump = Noise(place.X * 42 + 9, place.Y * 42);
        return Over(Shade(Base, 0.36f * Ease(0.55f, 0.2f, clump)), Highlight,
                    0.85f * Bump(ridge - 0.55f, 0.1f) * Ease(0.3f, 0.7f, clump));
    }
};

/// v is the angle from the crown down to 90, and goes on down the head at the same pace.
Vector3 OnScalp(float angle, float v, float volume)
{
    const Vector2 round = Round(angle, 2.15f);
    const float tilt = std::min(v, 90.0f), y = Equator - (v - tilt) * 0.0016f;
    const Vector3 dome = SkullCentre + Vector3::Scale(SkullRadii + Vector3::One * volume,
                                                      {round.X * Sin(tilt), Cos(tilt), -round.Y * Sin(tilt)});
    const Vector3 side = Head::Skull(angle, y) + Vector3{round.X, 0, -round.Y} * (volume + 0.003f);
    return Vector3::Lerp(dome, side, Ease(88, 112, v));
}

Patch Cap(const CutPart& part, const Strands& strands)
{
    const auto fringe = ParseEnum<Fringe>(part.Word("fringe"));
    const float volume = part.Number("volume"), quiff = part.Number("quiff"),
                raggedness = part.Number("ragged", 0.002f);
    const bool isCurly = part.Has("curls"), sweepsSideways = fringe == Fringe::parted || fringe == Fringe::swept;
    const auto shape = [=](float angle, float t, Detail detail) {
        const float v = t * Mix(104, 158, Ease(35, 75, std::abs(angle)));
        const Vector3 bare = OnScalp(angle, v, 0);
        const float thickness =
            Mix(fringe == Fringe::bangs ? 0.75f : 0.25f, 1, Ease(-0.004f, 0.035f, bare.Y - Hairline(fringe, angle)));
        const float groove = sweepsSideways ? 0.5f * Bump(bare.X - 0.02f, 0.009f) * Ease(0.04f, -0.02f, bare.Z) : 0;
        const float lift =
            quiff * Bump(bare.Z + 0.045f, 0.045f) * Bump(bare.X + 0.008f, 0.05f) * Ease(1.735f, 1.775f, bare.Y);
        return SurfacePoint{
            OnScalp(angle, v, volume * thickness * (1 - groove) + lift + (detail == Detail::Far ? 0.004f : 0)),
            On(Joint::Head), bare};
    };
    const auto paint = [=](const Texel& t) {
        const Vector3 at = t.Chart;
        const float fromParting = std::abs(at.X - 0.02f) + std::max(1.775f - at.Y, 0.0f) * 0.9f;
        const float across =
            sweepsSideways ? std::atan2(at.Z + 0.085f, fromParting + 0.035f) * 13 + (at.X > 0.02f) * 40 : t.U / 11;
        const float above = at.Y - Hairline(fringe, t.U) +
                            raggedness * (Noise(sweepsSideways ? across * 3.5f : t.U * 0.45f) - 0.5f) * 2;
        const float shine = 0.75f * Bump(at.Y - 1.758f + 0.014f * (Noise(across * 4) - 0.5f), 0.011f);
        const float depth = 0.2f * Ease(0.008f, 0, above) + 0.22f * Ease(1.7f, 1.62f, at.Y) +
                            (sweepsSideways ? 0.45f * Bump(at.X - 0.02f, 0.0022f) * Ease(0.04f, 0, at.Z) : 0);
        const Color hair =
            isCurly ? strands.Coiled({t.U * 0.0016f, t.V * 0.2f}) : strands.At(across, t.V, shine, depth);
        return hair.WithAlpha(t.Inside(above * 0.7f));
    };
    return Patch{.Shape = shape, .Paint = paint}.On({-180, -135, -95, -62, -30, 0, 30, 62, 95, 135, 180},
                                                    {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, 6, 5);
}

/// The hair that hangs at the sides and the back. Its outline gives, for each height: half width, half depth, z of the
/// middle, and the angle at which it begins.
Patch Fall(const CutPart& part, const Strands& strands)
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
    const float end = part.Number("fall"), waves = part.Number("waves");
    const Profile<4>& outline = end > 1.5f ? bob : flowing;
    const auto wave = [](float u, float y) { return Sin(y * 3100 + 70 * Sin(u * 500)) * Ease(1.7f, 1.6f, y); };
    const auto shape = [=](float u, float y, Detail detail) {
        const auto [width, depth, middle, start] = outline(y);
        const float angle = Mix(start, 360 - start, u), rolledIn = 0.016f * Ease(0.07f, 0, std::min(u, 1 - u));
        const float relief =
            detail == Detail::Near ? waves * wave(u, y) + 0.0025f * Sin(u * 4300) * Ease(1.72f, 1.62f, y) : 0;
        return SurfacePoint{
            {(width + relief - rolledIn) * Sin(angle), y, middle - (depth + relief - rolledIn) * Cos(angle)},
            Hanging(y)};
    };
    const auto paint = [=](const Texel& t) {
        const float across = t.U * 24 + waves * 35 * wave(t.U, t.V + 0.03f),
                    crest = waves > 0 ? wave(t.U, t.V - 0.012f) : Bump(t.V - 1.63f, 0.025f) * 0.6f;
        const float tips = t.V - end - (end > 1.5f ? 0.006f : 0.055f) * Repeat(across * 0.5f, 1) * 2;
        return strands.At(across, t.V * 5, std::max(crest, 0.0f) * 0.5f, std::max(-crest, 0.0f) * 0.16f + 0.05f)
            .WithAlpha(t.Inside(tips));
    };
    return Patch{.Shape = shape, .Paint = paint}.On({0, 0.07f, 0.22f, 0.4f, 0.6f, 0.78f, 0.93f, 1},
                                                    Between({1.46f, 1.58f, 1.69f}, end, 1.755f), 8, 8);
}

Patch Lock(Profile<5> path, float waves, const Strands& strands, std::function<BoneWeight(float y)> weight = Hanging)
{
    const Surface tube = Tube(std::move(path), [=](float, Vector3 centre) { return weight(centre.Y); });
    const auto shape = [=](float angle, float along, Detail detail) {
        SurfacePoint point = tube(angle, along, detail);
        point.Position += Vector3{Sin(along * 1250), 0, -0.6f * Cos(along * 1250)} *
                          (waves * Ease(0.1f, 0.35f, along) * (detail == Detail::Near));
        return point;
    };
    const auto paint = [=](const Texel& t) {
        const float crest = waves > 0 ? Sin(t.V * 1250 + 150 + t.U * 0.4f) : Bump(t.V - 0.3f, 0.12f);
        return strands.At(t.U / 36, t.V * 2, std::max(crest, 0.0f) * 0.55f, std::max(-crest, 0.0f) * 0.16f);
    };
    return Patch{.Shape = shape, .Paint = paint}.On(Evenly(-180, 180, 4), {0, 0.25f, 0.5f, 0.75f, 1}, 3, 8);
}

Patch Band(Vector3 centre, Vector3 radii)
{
    return Patch{.Shape = Ball(centre, radii, Joint::Head),
                 .Paint = [](const Texel&) { return Color::FromHex(0xE5517F); }}
        .NearOnly(Evenly(-180, 180, 12), Evenly(0, 180, 6));
}

Patches Curls(const Strands& strands)
{
    constexpr Vector3 Centre{0, 1.69f, 0.036f}, Radii{0.118f, 0.122f, 0.1f};
    const auto paint = [=](const Texel& t) {
        return Shade(strands.Coiled({t.Chart.X + t.Chart.Z, t.Chart.Y}), 0.25f * Ease(90, 170, t.V));
    };
    Patch cloud =
        Patch{.Shape = Ball(Centre, Radii, Joint::Head), .Paint = paint}.On(Evenly(-180, 180, 9), Evenly(0, 180, 6));
    Patch curls = Patch{.Shape = Ball({}, Vector3::One * 0.027f, Joint::Head), .Paint = paint}.NearOnly(
        Evenly(-180, 180, 8), Evenly(0, 180, 5));
    curls.Offsets.clear();
    constexpr int Count = 110;
    for (int i = 0; i < Count; ++i) {
        const float rise = 1 - 1.85f * (i + 0.5f) / Count, ring = std::sqrt(1 - rise * rise), angle = i * 137.508f;
        const Vector3 place =
            Centre + Vector3::Scale(Radii * Mix(0.86f, 0.95f, Hash(i)), {ring * Sin(angle), rise, ring * Cos(angle)});
        const bool hidesFace = place.Z < 0.01f && std::abs(place.X) < 0.085f && place.Y < 1.755f;
        if (!hidesFace)
            curls.Offsets.push_back(place);
    }
    return {cloud, curls};
}

} // namespace

Patches CutHair(const CutPart& part, const Fabric& fabric)
{
    const Strands strands{fabric.Ground, fabric.Pattern};
    const float waves = part.Number("waves");
    Patches patches = {Cap(part, strands)};
    if (part.Number("fall") > 0)
        patches.push_back(Fall(part, strands));
    if (part.Has("locks")) {
        const Profile<5> path = {
            {0, 0.066f, 1.73f, -0.02f, 0.008f, 0.02f},       {0.25f, 0.084f, 1.625f, -0.018f, 0.018f, 0.03f},
            {0.5f, 0.084f, 1.52f, -0.035f, 0.028f, 0.026f},  {0.75f, 0.096f, 1.425f, -0.082f, 0.029f, 0.019f},
            {0.9f, 0.096f, 1.365f, -0.117f, 0.018f, 0.012f}, {1, 0.088f, 1.325f, -0.135f, 0.001f, 0.001f}};
        patches.push_back(Lock(path, waves, strands).Mirrored());
    }
    if (part.Has("tail")) {
        const Profile<5> path = {
            {0, 0, 1.765f, 0.066f, 0.014f, 0.012f},         {0.12f, 0.002f, 1.792f, 0.108f, 0.025f, 0.02f},
            {0.27f, 0.014f, 1.755f, 0.148f, 0.037f, 0.03f}, {0.5f, 0.036f, 1.65f, 0.148f, 0.042f, 0.034f},
            {0.78f, 0.055f, 1.54f, 0.13f, 0.027f, 0.023f},  {1, 0.078f, 1.455f, 0.138f, 0.001f, 0.001f}};
        patches.push_back(Lock(path, waves, strands, [](float) { return On(Joint::Head); }));
        patches.push_back(Band({0, 1.777f, 0.08f}, {0.024f, 0.021f, 0.015f}));
    }
    if (part.Has("bun")) {
        const auto paint = [=](const Texel& t) {
            return strands.At(t.V / 14 + Sin(t.U) * 1.6f, t.U / 200, 0.5f * Bump(t.V - 55, 22),
                              0.25f * Ease(90, 150, t.V));
        };
        patches.push_back(
            Patch{.Shape = Ball({0, 1.822f, 0.04f}, {0.047f, 0.037f, 0.045f}, Joint::Head), .Paint = paint}.On(
                Evenly(-180, 180, 7), Evenly(0, 180, 4), 3, 3));
        patches.push_back(Band({0, 1.795f, 0.034f}, {0.039f, 0.012f, 0.039f}));
    }
    if (part.Has("curls"))
        for (Patch& patch : Curls(strands))
            patches.push_back(std::move(patch));
    return patches;
}

} // namespace Art
