/*
 * Builds the skin of a figure from tables of cross-sections, which are read at any height, length
 * or depth to give a closed outline. Trunk, Leg, Arm and Foot turn an angle and such a key into a
 * point with its bone weights, texture position and lean. Make wraps these surfaces in painted
 * patches, adds the hands and packs them into one atlas, which Get keeps for the life of the
 * program. Mannequin meshes the same surfaces again, coarser and slightly shrunk. Front is
 * negative Z, angle 0 faces it, and limbs are modelled on the positive X side, then mirrored.
 */
#include "artbuild/figures/Body.h"

namespace Art::Body {
namespace {

using enum Joint;

// Passed to Round for the trunk; the neck eases to 2, the value legs use, while a leg at the fork
// must use this one to match the trunk.
constexpr float Squareness = 2.3f;
// The furthest the bust moves forward, reached where its bump is 1.
constexpr float BustDepth = 0.036f;

/// Height: half width, front, back.
const Profile<3> TrunkSections = {
    {0.93f, 0.162f, 0.080f, 0.104f},  {0.98f, 0.158f, 0.082f, 0.107f},  {1.04f, 0.141f, 0.080f, 0.092f},
    {1.10f, 0.117f, 0.075f, 0.070f},  {1.14f, 0.109f, 0.072f, 0.063f},  {1.20f, 0.116f, 0.079f, 0.068f},
    {1.27f, 0.126f, 0.086f, 0.078f},  {1.33f, 0.132f, 0.084f, 0.082f},  {1.385f, 0.146f, 0.069f, 0.078f},
    {1.418f, 0.143f, 0.053f, 0.068f}, {1.446f, 0.106f, 0.040f, 0.059f}, {1.476f, 0.055f, 0.030f, 0.051f},
    {1.505f, 0.040f, 0.029f, 0.046f}, {1.56f, 0.036f, 0.033f, 0.042f},  {1.62f, 0.040f, 0.032f, 0.048f},
};

/// Height: x of the middle, half width, front, back.
const Profile<4> LegSections = {
    {0.04f, 0.075f, 0.022f, 0.016f, 0.042f}, {0.09f, 0.075f, 0.024f, 0.014f, 0.041f},
    {0.15f, 0.075f, 0.024f, 0.013f, 0.039f}, {0.27f, 0.076f, 0.036f, 0.025f, 0.050f},
    {0.38f, 0.078f, 0.047f, 0.034f, 0.062f}, {0.47f, 0.078f, 0.042f, 0.038f, 0.050f},
    {0.53f, 0.078f, 0.043f, 0.047f, 0.042f}, {0.62f, 0.080f, 0.053f, 0.055f, 0.053f},
    {0.75f, 0.082f, 0.066f, 0.067f, 0.069f}, {0.85f, 0.083f, 0.076f, 0.075f, 0.087f},
    {0.93f, 0.081f, 0.081f, 0.080f, 0.104f},
};

// Length along the arm: x, y and z of the middle, then two half sizes. Y falls as the key grows,
// from shoulder to palm.
const Profile<5> ArmPath = {
    {0.02f, 0.112f, 1.424f, 0.010f, 0.004f, 0.006f},    {0.045f, 0.124f, 1.409f, 0.010f, 0.025f, 0.034f},
    {0.09f, 0.143f, 1.380f, 0.010f, 0.036f, 0.044f},    {0.14f, 0.161f, 1.343f, 0.011f, 0.036f, 0.040f},
    {0.21f, 0.183f, 1.285f, 0.014f, 0.034f, 0.038f},    {0.30f, 0.214f, 1.205f, 0.017f, 0.030f, 0.033f},
    {0.36f, 0.235f, 1.150f, 0.020f, 0.028f, 0.030f},    {0.43f, 0.255f, 1.085f, 0.014f, 0.029f, 0.031f},
    {0.52f, 0.281f, 1.000f, 0.006f, 0.020f, 0.024f},    {0.60f, 0.305f, 0.920f, 0.000f, 0.0135f, 0.019f},
    {0.635f, 0.315f, 0.886f, -0.003f, 0.0135f, 0.029f}, {0.68f, 0.326f, 0.843f, -0.003f, 0.0105f, 0.033f},
    {0.695f, 0.328f, 0.829f, -0.003f, 0.002f, 0.027f},
};

/// Depth: half width, top, bottom.
const Profile<3> FootSections = {
    {-0.165f, 0.002f, 0.010f, 0.007f}, {-0.158f, 0.016f, 0.017f, 0.002f}, {-0.135f, 0.030f, 0.025f, 0},
    {-0.10f, 0.037f, 0.035f, 0},       {-0.06f, 0.033f, 0.055f, 0},       {-0.02f, 0.028f, 0.088f, 0},
    {0.015f, 0.027f, 0.10f, 0},        {0.046f, 0.023f, 0.078f, 0.003f},  {0.058f, 0.003f, 0.04f, 0.022f},
};

/// The angle from the middle of the front or of the back, so that prints meet at the side seams.
float PanelAngle(float angle)
{
    // Gives -90 to 90: 10 stays 10, while 170 becomes -10. The jump from 90 to -90 falls at the
    // sides, where the panels meet.
    return std::remainder(angle, 180.0f);
}

Vector3 OnSection(const Section& section, float angle, float y, float squareness)
{
    const Vector2 round = Round(angle, squareness);
    // Front and back reach differ, so the outline is centred between them. With front 0.079 and
    // back 0.068 the middle is -0.0055 and the depth 0.0735, so z runs from -0.079 to 0.068.
    const float middle = (section.Back - section.Front) / 2, depth = (section.Back + section.Front) / 2;
    return {section.Width * round.X, y, middle - depth * round.Y};
}

BoneWeight LegWeight(float y, int side)
{
    // The edges are given high to low, so each blend grows as y falls: thigh above 0.58, calf
    // below 0.47, foot below 0.06.
    return Blend(Blend(On(OnSide(ThighL, side)), On(OnSide(CalfL, side)), Ease(0.58f, 0.47f, y)),
                 On(OnSide(FootL, side)), Ease(0.12f, 0.06f, y));
}

Patch Finger(Vector3 root, Vector3 knuckle, Vector3 tip, float radius)
{
    const auto row = [](float key, Vector3 at, float size) {
        return Profile<5>::Row{key, at.X, at.Y, at.Z, size, size};
    };
    // The row at 0.92 keeps the finger thick until just before its end, and the last radius of
    // 0.001 then closes it to a blunt tip.
    const Profile<5> path = {row(0, root, radius * 1.15f), row(0.5f, knuckle, radius),
                             row(0.92f, Vector3::Lerp(knuckle, tip, 0.88f), radius * 0.74f), row(1, tip, 0.001f)};
    const auto paint = [](const Texel& t) { return Over(Color::White, Color::FromHex(0xFFE4E0), Ease(0.6f, 1, t.V)); };
    return Patch{.Shape = Tube(path, [](float, Vector3) { return On(HandL); }), .Paint = paint}
        .NearOnly(Evenly(-180, 180, 6), {0, 0.25f, 0.5f, 0.72f, 0.92f, 1})
        .Mirrored();
}

std::vector<Patch> Hand()
{
    std::vector<Patch> patches;
    const float lengths[] = {0.074f, 0.081f, 0.075f, 0.06f};
    for (int i = 0; i < 4; ++i) {
        // The fingers sit 0.016 apart, from z -0.027 to 0.021, and each one curls further towards
        // the body than the one before.
        const float z = -0.027f + 0.016f * i, curl = 0.006f + 0.005f * i;
        const Vector3 root{0.3255f, 0.848f, z};
        patches.push_back(Finger(root, root + Vector3{0.006f - curl * 0.2f, -lengths[i] * 0.56f, z * 0.05f},
                                 root + Vector3{0.002f - curl, -lengths[i] * 1.05f, z * 0.06f}, 0.0078f));
    }
    patches.push_back(Finger({0.309f, 0.902f, -0.01f}, {0.308f, 0.866f, -0.038f}, {0.304f, 0.826f, -0.05f}, 0.0098f));
    // Finger makes near patches, so the thumb needs far knots of its own. The other four get none,
    // as the mitten replaces them at that distance.
    patches.back().Far = {Evenly(-180, 180, 3), {0, 0.5f, 1}};

    // Keys run from 0 to 1 like a finger's, because the mitten borrows the finger paint, which
    // reddens from 0.6 to 1.
    const Profile<5> mitten = {{0, 0.326f, 0.846f, -0.003f, 0.0105f, 0.034f},
                               {0.6f, 0.328f, 0.8f, -0.003f, 0.008f, 0.03f},
                               {1, 0.316f, 0.768f, -0.006f, 0.001f, 0.014f}};
    // Must stay the last patch: Mannequin takes its hand from the back of this list.
    patches.push_back({.Shape = Tube(mitten, [](float, Vector3) { return On(HandL); }),
                       .Far = {Evenly(-180, 180, 4), {0, 0.6f, 1}},
                       .Paint = patches[0].Paint,
                       .IsMirrored = true});
    return patches;
}

Color Flushed(float flush, float shadow)
{
    // The shadow goes over the flush, so a strong shadow hides it; with both at 0 the result is
    // plain white.
    return Over(Over(Color::White, Color::FromHex(0xFFD2CC), flush), Color::FromHex(0xC49A92), shadow);
}

Color PaintTrunk(const Texel& t)
{
    const float x = std::abs(t.Position.X), y = t.Position.Y, front = Ease(0.01f, -0.02f, t.Position.Z);
    // The edge of the shadow climbs with distance from the middle, following the jaw: it starts at
    // y 1.515 for x 0 and at 1.536 for x 0.03. It fades out towards the back of the neck.
    const float underChin = 0.62f * Ease(1.515f + x * 0.7f, 1.555f + x * 0.7f, y) * Ease(0.05f, 0, t.Position.Z);
    const float collarbone = 0.2f * Bump(y - 1.44f - x * 0.13f, 0.006f) * Bump(x - 0.05f, 0.038f) +
                             0.16f * Bump(x, 0.01f) * Bump(y - 1.452f, 0.01f);
    const float navel = 0.5f * Bump(x, 0.004f) * Bump(y - 1.085f, 0.007f);
    // The last term is a faint line down the spine, kept off the front by 1 - front.
    return Flushed(0, underChin + front * (collarbone + navel) +
                          (1 - front) * 0.14f * Bump(x, 0.012f) * Bump(y - 1.26f, 0.13f));
}

Color PaintFoot(const Texel& t)
{
    const float betweenToes =
        t.OnLine(Repeat(t.Position.X - 0.068f, 0.0135f), 0.002f) * Ease(-0.122f, -0.14f, t.Position.Z);
    return Flushed(0.4f * Ease(-0.1f, -0.16f, t.Position.Z), 0.6f * betweenToes);
}

Piece Make()
{
    // V is the height and U the angle from the front, so the bump in U keeps the colour off the
    // back of the knee.
    const auto knee = [](const Texel& t) {
        return Flushed(0.4f * Bump(t.V - 0.525f, 0.04f) * Bump(t.U, 50),
                       0.1f * Bump(t.V - 0.487f, 0.012f) * Bump(t.U, 30));
    };
    const auto elbow = [](const Texel& t) {
        return Flushed(0.3f * Bump(t.V - 0.36f, 0.04f) + 0.2f * Ease(0.62f, 0.7f, t.V), 0);
    };
    std::vector<Patch> patches = {
        Patch{.Shape = Trunk(), .Paint = PaintTrunk}.On(TrunkAngles, TrunkHeights),
        Patch{.Shape = Leg(), .Paint = knee}.On(LegAngles, LegHeights).Mirrored(),
        Patch{.Shape = Arm(), .Paint = elbow}.On(ArmAngles, ArmLengths).Mirrored(),
        Patch{.Shape = Foot(), .Paint = PaintFoot}.On(FootAngles, FootDepths, 2, 2).Mirrored(),
    };
    // Index 2 is the arm, so this depends on the order of the list above. The extra knot is the
    // last row of ArmPath, which closes the palm around the finger roots in the near mesh.
    patches[2].Near.V.push_back(0.695f);
    for (Patch& patch : Hand())
        patches.push_back(std::move(patch));
    return Piece::From(Atlas(std::move(patches), 256), "girl_body", "body", "skin");
}

} // namespace

MeshData Mannequin()
{
    // Clothes are meshed on the skin's knots, so a coarser figure stays under them only where its knots are some of
    // those (the trunk keeps every height at which the skin turns inwards, under the bust and over it) and where it
    // lies a little inside the skin: as deep as a chord of the cloth cuts into it between two of its knots, and enough
    // that the two do not fight where they meet.
    const auto bare = [](Surface shape, float inside, Knots u, Knots v) {
        // A negative inflation shrinks the shape. The knots go in as far ones, which is why the
        // mesh below is asked for at Detail::Far.
        return Patch{.Shape = inside > 0 ? Inflated(std::move(shape), [=](float, float) { return -inside; }) : shape,
                     .Far = {u, v}};
    };
    std::vector<Patch> patches = {
        bare(Trunk(), 0.004f, Evenly(-180, 180, 6), {Fork, 1.12f, 1.23f, 1.3f, 1.385f, 1.485f, 1.61f}),
        bare(Leg(), 0.004f, {-180, -120, -60, 0, 60, 120, 180}, {0.06f, 0.49f, 0.74f, 0.86f, Fork}).Mirrored(),
        bare(Arm(), 0.006f, Evenly(-180, 180, 4), {0.02f, 0.16f, 0.37f, WristAt, 0.68f}).Mirrored(),
        bare(Foot(), 0.004f, Evenly(-180, 180, 4), {-0.165f, 0, 0.058f}).Mirrored(),
        std::move(Hand().back()),
        bare(Ball({0, 1.678f, 0.004f}, {0.074f, 0.118f, 0.09f}, Joint::Head), 0, Evenly(-180, 180, 5),
             Evenly(0, 180, 4)),
    };
    return Atlas(std::move(patches), 64).Mesh(Detail::Far);
}

Section TrunkSection(float y)
{
    const auto [width, front, back] = TrunkSections(y);
    return {width, front, back};
}

BoneWeight TrunkWeight(float y)
{
    // Two neighbouring entries with the same joint hold that stretch rigid, as Chest does from
    // 1.33 to 1.465.
    constexpr std::pair<float, Joint> chain[] = {{1, Hips},       {1.12f, Waist},  {1.22f, Ribs},   {1.33f, Chest},
                                                 {1.465f, Chest}, {1.52f, Throat}, {1.56f, Throat}, {1.62f, Head}};
    // Starting at 1 and stopping at the last entry keeps both indices valid for any height. For y
    // 1.17 it stops at Ribs, giving an even mix of Waist and Ribs.
    size_t above = 1;
    while (above + 1 < std::size(chain) && chain[above].first < y)
        ++above;
    return Blend(On(chain[above - 1].second), On(chain[above].second),
                 Math::InverseLerp(chain[above - 1].first, chain[above].first, y));
}

BoneWeight RoundLegs(Vector3 position, float spread)
{
    // Held at 0.2, above the 0.12 where LegWeight starts to mix in the foot, so nothing weighted
    // here follows the feet.
    const float y = std::max(position.Y, 0.2f);
    // Across the middle the weight passes gradually from one leg to the other; a larger spread
    // makes that passage wider.
    const BoneWeight legs = Blend(LegWeight(y, 1), LegWeight(y, 0), Ease(-spread, spread, position.X));
    return Blend(TrunkWeight(y), legs, Ease(1.02f, 0.84f, y));
}

Surface Trunk(float looseness)
{
    return [=](float angle, float y, Detail) {
        Section section = TrunkSection(y);
        // Zero looseness leaves the bare skin. Otherwise the cloth starts to hang free just below
        // the bust and is fully loose from 1.28 down.
        const float hanging = looseness * Ease(1.36f, 1.28f, y);
        // The max can widen a section but never narrow it. At y 1.20 and looseness 1 the width
        // goes from 0.116 to 0.131, while at 1.33 it is already 0.132 and stays.
        section = {Mix(section.Width, std::max(section.Width, 0.131f), hanging),
                   Mix(section.Front, std::max(section.Front, 0.104f), hanging * Ease(1.29f, 1.2f, y)),
                   Mix(section.Back, std::max(section.Back, 0.083f), hanging)};
        Vector3 position = OnSection(section, angle, y, Mix(Squareness, 2, Ease(1.42f, 1.48f, y)));
        // Peaks at y 1.3 and falls off faster below than above, unless looseness stretches the
        // lower side. The same value moves the point and weights it to the Bust joint, so shape
        // and motion agree.
        const float bust = Bump(y - 1.3f, y < 1.3f ? 0.042f + 0.03f * looseness : 0.06f) *
                           Bump(std::max(std::abs(position.X) - 0.055f, 0.0f), 0.052f) * Ease(0, 0.4f, Cos(angle));
        position.Z -= BustDepth * bust;
        // On top of the shoulder the surface runs inwards while y hardly changes, which would
        // squash the texture. Half of the lost width is added to V: at y 1.446 that is 0.016.
        const float overShoulder = std::max(0.138f - section.Width, 0.0f) * Ease(1.385f, 1.42f, y);
        // Zero near the middle, so the switch of arm by the sign of X below causes no jump in the
        // weights.
        const float shoulder = 0.55f * Ease(0.1f, 0.15f, std::abs(position.X)) * Ease(1.33f, 1.4f, y);
        const BoneWeight weight =
            Blend(Blend(RoundLegs(position, 0.05f), On(Bust), bust), On(OnSide(BicepsL, position.X < 0)), shoulder);
        return SurfacePoint{
            position,
            weight,
            {PanelAngle(angle) * Math::DegToRad * section.Width * 0.93f, y + overShoulder * 0.5f, angle},
            Vector3{0.25f * Math::Sign(position.X), 0.45f, -0.8f * std::clamp(Cos(angle) * 3, -1.0f, 1.0f)} *
                (shoulder * 1.2f)};
    };
}

Surface Leg(float ease, std::function<float(float)> radius)
{
    return [=](float angle, float y, Detail) {
        const auto [middle, width, front, back] = LegSections(y);
        const float least = radius ? radius(y) : 0;
        const auto widened = [&](float reach) {
            // A smooth maximum of the eased leg and the least radius. If one is much larger it
            // wins almost unchanged; two equal values of 0.05 give about 0.0545, which rounds the
            // transition.
            return std::pow(std::pow(reach + ease, 8.0f) + std::pow(least, 8.0f), 0.125f);
        };
        // The shifts by 0.01 centre the least radius slightly behind the leg: a large radius of
        // 0.1 reaches about 0.09 forward and 0.11 back.
        const Section section{widened(width), widened(front + 0.01f) - 0.01f, widened(back - 0.01f) + 0.01f};
        // A section wider than its distance from the middle is pushed outwards by part of the
        // excess: width 0.1 at middle 0.08 moves 0.012.
        const Vector3 own =
            OnSection(section, angle, y, 2) + Vector3{middle + std::max(section.Width - middle, 0.0f) * 0.6f};

        // At the fork a leg is exactly one half of the trunk.
        const Section hips = TrunkSection(Fork);
        Vector3 half = OnSection({hips.Width + ease, hips.Front + ease, hips.Back + ease}, angle, y, Squareness);
        const Vector3 outwards = Vector3{std::max(Sin(angle), 0.0f) * 0.56f, 0, -Cos(angle)}.Normalized();
        // The inner angles collapse onto the plane X = 0, where the mirrored leg meets this one.
        half.X = std::max(half.X, 0.0f);
        const float joined = Ease(0.8f, Fork, y);
        Vector3 position = Vector3::Lerp(own, half, joined);
        position.X = std::max(position.X, 0.0f);
        const BoneWeight alone = Blend(On(Hips), LegWeight(y, 0), Ease(1.02f, 0.84f, y));
        // Weights at the fork come from RoundLegs with the same spread of 0.05 as in Trunk, so the
        // seam between trunk and leg stays shut when the joints bend.
        return SurfacePoint{
            position,
            Blend(alone, RoundLegs(position, 0.05f), Ease(0.85f, Fork, y)),
            {Mix(PanelAngle(angle) * Math::DegToRad * 0.062f + 0.085f, position.X * 1.1f, joined), y, angle},
            outwards * (Ease(0.68f, Fork, y) * Bump(PanelAngle(angle), angle < 0 ? 70 : 20))};
    };
}

Surface Arm()
{
    // The weights depend on the length alone, so a whole ring moves together: the biceps takes
    // over from the chest by 0.09, then the wrist joint around the elbow and the hand from 0.56.
    const Surface tube = Tube(ArmPath, [](float along, Vector3) {
        const BoneWeight upper = Blend(On(Chest), On(BicepsL), Ease(-0.01f, 0.09f, along));
        return Blend(Blend(upper, On(WristL), Ease(0.32f, 0.4f, along)), On(HandL), Ease(0.56f, 0.63f, along));
    });
    return [=](float angle, float along, Detail detail) {
        SurfacePoint point = tube(angle, along, detail);
        // The lean fades out down the upper arm and is strongest on the side facing the body.
        point.Lean = Vector3{0.25f, 0.45f, -Cos(angle) * 0.8f} *
                     (0.9f * Ease(0.22f, 0.08f, along) * Ease(0.7f, -0.2f, Sin(angle)));
        return point;
    };
}

Surface Foot(float ease, float pointedness)
{
    return [=](float angle, float z, Detail) {
        const auto [width, top, bottom] = FootSections(z);
        // Closing drops to about 0 at both ends, so ease thickens the foot but leaves heel and toe
        // pinched shut.
        const float closing = Ease(-0.166f, -0.156f, z) * Ease(0.059f, 0.05f, z), toe = Ease(-0.11f, -0.165f, z);
        // The sole takes a higher squareness than the top.
        const Vector2 round = Round(angle, Cos(angle) > 0 ? 2 : 3.5f);
        const float side =
            (width + ease * closing) * round.X * Mix(1, 0.72f, Ease(0, 1, round.Y) * Ease(-0.1f, -0.03f, z));
        // Ease lengthens the foot too: with 0.01 the heel moves from 0.058 to 0.068 and the tip
        // from -0.165 to -0.18. Pointedness draws the tip out further, its square keeping the
        // effect close to the toes.
        const Vector3 position{0.075f + side, (top + bottom) / 2 + ((top - bottom) / 2 + ease * closing) * round.Y,
                               z + ease * (Ease(0.02f, 0.058f, z) - toe * 1.5f) - pointedness * toe * toe};
        return SurfacePoint{
            position, Blend(On(FootL), On(ToeL), Ease(0.03f, -0.115f, z)), {angle * Math::DegToRad * 0.034f, z, angle}};
    };
}

const Piece& Get()
{
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // until the program ends.
    static const Piece body = Make();
    return body;
}

} // namespace Art::Body
