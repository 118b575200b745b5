/*
 * Paints cosmetics as a mostly transparent layer over the face. MakeUpPainter reads the part's
 * settings once and returns a function that gives each texel a colour, with the strength of the
 * cosmetic as its alpha. Distances are measured on the face's chart, and both halves share one x
 * except where a helper reads the signed one.
 */
#include "artbuild/figures/Head.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

enum class Cosmetic { blush, eyeshadow, brows, lips, freckles };
DESCRIBE_ENUM(Cosmetic, blush, eyeshadow, brows, lips, freckles)

Color Lips(Color color, const Texel& t, float x, float y)
{
    // Negative on the upper lip, which is painted darker. A dark line marks where the lips meet,
    // and a small light spot sits 0.0042 below it.
    const float below = Head::MouthLevel - y;
    color = Shade(color, (below < 0 ? 0.12f : 0) + 0.2f * Bump(below, 0.0018f) + 0.45f * t.OnLine(below, 0.0009f));
    color = Shade(color, -0.42f * Bump(t.Chart.X + 0.002f, 0.0062f) * Bump(below - 0.0042f, 0.0013f));
    return color.WithAlpha(0.92f * Ease(-0.0005f, 0.0005f, Head::InLips(x, y)));
}

float Brow(const Texel& t, float x, float y, float thickness, float arch)
{
    // For each x: the height of the brow's middle and its share of the thickness. The full arch
    // applies at 0.043: an arch of 0.004 puts the middle there at 1.6965, and a thickness of 0.008
    // gives 0.0032 to either side.
    const Profile<2> line = {{0.0115f, 1.6905f, 0.75f},
                             {0.018f, 1.6915f + arch * 0.2f, 1},
                             {0.043f, 1.6925f + arch, 0.8f},
                             {0.0615f, 1.6875f + arch * 0.3f, 0.02f}};
    const auto [level, width] = line(x);
    const float inside = std::min(thickness * width / 2 - std::abs(y - level), 0.0615f - x);
    return Ease(-0.0004f, 0.0006f, inside) * Ease(0.0095f, 0.018f, x) * Mix(0.88f, 1, Noise((x - y) * 1500));
}

float Freckles(const Texel& t, float x, float y)
{
    constexpr float Spacing = 0.0052f;
    const int column = int(std::floor(t.Chart.X / Spacing)), row = int(std::floor(y / Spacing));
    // One possible freckle per cell, at least a quarter of a cell, or 0.0013, from its borders. As
    // its radius is 0.001 it never crosses into the next cell, so looking at one cell is enough.
    // The signed x makes the cheeks differ.
    const float dx = t.Chart.X - (column + Mix(0.25f, 0.75f, Hash(column, row))) * Spacing,
                dy = y - (row + Mix(0.25f, 0.75f, Hash(row, column))) * Spacing;
    const bool isThere =
        Hash(column + 9, row + 4) < 0.9f * Bump(x - 0.024f, 0.03f) * Bump(y - 1.642f + x * 0.1f, 0.01f);
    return isThere ? 0.6f * Ease(0.001f, 0.0004f, Length(dx, dy)) : 0;
}

} // namespace

Painter MakeUpPainter(const CutPart& part, Color color)
{
    const auto kind = ParseEnum<Cosmetic>(part.Word("kind"));
    const float thickness = part.Number("thickness"), arch = part.Number("arch");
    return [=](const Texel& t) {
        const float x = std::abs(t.Chart.X), y = t.Chart.Y;
        // The front of the head has negative z; everything further back stays bare.
        if (t.Chart.Z > -0.02f)
            return color.WithAlpha(0);
        switch (kind) {
        case Cosmetic::lips: return Lips(color, t, x, y);
        // Hairs over skin read darker than their dye: a brown brow on the darkest skin would vanish otherwise.
        case Cosmetic::brows: return Shade(color, 0.3f).WithAlpha(Brow(t, x, y, thickness, arch));
        case Cosmetic::freckles: return color.WithAlpha(Freckles(t, x, y));
        case Cosmetic::blush:
            return color.WithAlpha(0.55f * Bump(x - 0.047f, 0.017f) * Bump(y - 1.634f - (x - 0.047f) * 0.3f, 0.012f));
        // Eyeshadow: strongest at the upper lid, fading upwards and towards both corners.
        default:
            return color.WithAlpha(0.85f * Ease(0.0115f, 0.002f, y - Head::UpperLid(x)) * Ease(1.663f, 1.669f, y) *
                                   Ease(0.013f, 0.03f, x) * Ease(0.064f, 0.053f, x));
        }
    };
}

} // namespace Art
