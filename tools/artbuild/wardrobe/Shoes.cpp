// Shoes are modelled on the flat foot. The game makes a heel by pushing the toes down and lifting the figure.

#include "artbuild/figures/Body.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

// The style sets the edge of the upper, the colour and height of the sole, and whether there are
// laces. Heel, shaft and bow are separate settings of the part.
enum class ShoeStyle { pump, sneaker, sandal, boot };
DESCRIBE_ENUM(ShoeStyle, pump, sneaker, sandal, boot)

constexpr float Middle = 0.075f;

/// How far a place on the foot is inside the upper.
float InUpper(ShoeStyle style, Vector3 at)
{
    const float x = at.X - Middle;
    switch (style) {
    case ShoeStyle::pump:
        // Covered is whatever lies below the side's edge, which rises from 0.02 at the toes to
        // 0.056 at the heel, or in front of a curve over the toes. That curve is at z = -0.1 in
        // the middle and, 0.03 to the side, at -0.1 + 0.0198 = -0.08.
        return std::max(Mix(0.02f, 0.056f, Ease(-0.06f, 0.05f, at.Z)) - at.Y, -0.1f + x * x * 22 - at.Z);
    case ShoeStyle::sneaker: return Mix(0.092f, 0.07f, Ease(-0.025f, 0.005f, at.Z)) - at.Y;
    case ShoeStyle::sandal:
        // Three sets of straps, of which the nearest counts: one over the toes, two that cross at
        // z = -0.062, and one round the ankle. Subtracting 1 keeps the crossed ones off the back
        // of the foot.
        return std::max({0.008f - std::abs(at.Z + 0.108f),
                         0.0042f - std::abs(std::abs(x) * 1.1f - std::abs(at.Z + 0.062f)) * 0.7f - (at.Z > -0.02f),
                         0.005f - std::abs(at.Y - 0.072f)});
    // A boot covers the whole foot.
    default: return 1;
    }
}

Color WithLaces(Color shoe, const Texel& t, const Fabric& fabric)
{
    // Keeps the tongue and laces on top of the foot, between the toes and the ankle.
    const float x = std::abs(t.Position.X - Middle), z = t.Position.Z,
                onTop = Ease(60, 45, std::abs(t.U)) * t.Inside(z + 0.105f) * t.Inside(-0.02f - z);
    shoe = Fabric::Fold(fabric.Seam(shoe, t, z + 0.125f - x * x * 10), onTop * t.Inside(0.012f - x));
    shoe = Over(shoe, Color::White, onTop * t.Inside(0.013f - x) * t.OnLine(Repeat(z, 0.014f), 0.0055f));
    return Over(shoe, fabric.Trim(), t.Inside(z - 0.036f));
}

Patch Heel(float height, float thickness, Color color)
{
    // Runs from the ground up to 0.012, inside the foot, so no gap shows. The foot is modelled
    // flat, so the heel reaches below 0: a heel of 0.06 on a sole of 0.01 ends at -0.07, the same
    // height by which Look::Lift raises the figure.
    const Profile<5> path = {{0, Middle, -height, 0.034f, thickness, thickness},
                             {0.55f, Middle, -height * 0.45f, 0.032f, thickness * 1.15f, thickness * 1.15f},
                             {1, Middle, 0.012f, 0.027f, 0.023f, 0.027f}};
    return Patch{.Shape = Tube(path, [](float, Vector3) { return On(Joint::FootL); }),
                 .Paint = [=](const Texel&) { return color; }}
        .On(Evenly(-180, 180, 4), {0, 0.55f, 1})
        .Mirrored();
}

Patch Shaft(float top, const Fabric& fabric)
{
    // Wide enough for slim trousers to go inside.
    const Surface loose = Body::Leg(0.0135f), close = Body::Leg(0.005f);
    const auto shape = [=](float angle, float y, Detail detail) {
        SurfacePoint point = loose(angle, y, detail);
        // Fits closely at 0.045, where it meets the foot, and reaches its full width at 0.1.
        point.Position = Vector3::Lerp(close(angle, y, detail).Position, point.Position, Ease(0.045f, 0.1f, y));
        return point;
    };
    const auto paint = [=](const Texel& t) {
        return Over(Fabric::Fold(fabric.At(t), -1.2f * Bump(t.U + 15, 22)), fabric.Trim(),
                    t.OnLine(t.V - top + 0.022f, 0.012f));
    };
    return Patch{.Shape = shape, .Paint = paint}
        .On(Body::LegAngles, Between({0.1f, 0.17f, 0.38f}, 0.045f, top), 2, 4)
        .Mirrored();
}

} // namespace

Patches CutShoes(const CutPart& part, const Fabric& fabric)
{
    const auto style = ParseEnum<ShoeStyle>(part.Word("style"));
    Fabric leather = fabric;
    leather.Scale = 0.5f;
    const Color sole = style == ShoeStyle::sneaker ? Color::FromHex(0xF4F0EC)
                       : style == ShoeStyle::pump  ? Shade(fabric.Ground, 0.45f)
                                                   : fabric.Trim();
    const float soleTop = style == ShoeStyle::sneaker ? 0.013f : style == ShoeStyle::pump ? 0.0005f : 0.005f;
    const bool hasBow = part.Has("bow");
    const auto paint = [=](const Texel& t) {
        const float upper = InUpper(style, t.Position), inSole = soleTop - t.Position.Y;
        // The last term darkens a rim 0.003 wide along the upper's edge.
        Color shoe = Fabric::Fold(leather.At(t),
                                  -1.8f * Bump(t.U + 12, 20) * Bump(t.V + 0.132f, 0.02f) + t.Inside(0.003f - upper));
        if (style == ShoeStyle::sneaker)
            shoe = Over(WithLaces(shoe, t, leather), leather.Trim(), t.OnLine(inSole + 0.002f, 0.004f));
        // The bow's two loops belong on top; without the limit on the angle they would be painted
        // under the foot as well.
        if (hasBow && std::abs(t.U) < 90)
            shoe =
                Over(shoe, leather.Trim(),
                     t.Inside(Texel::InEllipse(std::abs(t.Position.X - Middle) - 0.01f, t.V + 0.111f, 0.011f, 0.007f)));
        // The mesh is a whole foot, and the alpha cuts the shoe out of it. The sole is kept even
        // where the upper is open, as between a sandal's straps.
        return Over(shoe, sole, t.Inside(inSole)).WithAlpha(t.Inside(std::max(upper, inSole)));
    };
    Patches patches = {Patch{.Shape = Body::Foot(part.Number("sole"), part.Number("point")), .Paint = paint}
                           .On(Body::FootAngles, Body::FootDepths, 4, 4)
                           .Mirrored()};
    if (const float heel = part.Number("heel"); heel > 0)
        patches.push_back(Heel(heel + part.Number("sole"), part.Number("heelRadius"),
                               style == ShoeStyle::pump ? Shade(fabric.Ground, 0.15f) : fabric.Trim()));
    if (const float top = part.Number("shaft"); top > 0)
        patches.push_back(Shaft(top, leather));
    return patches;
}

} // namespace Art
