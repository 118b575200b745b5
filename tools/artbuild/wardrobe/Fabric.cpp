/*
 * Paints cloth at a point of a garment: its weave, its seams and its folds. A garment's painter
 * first takes the colour from the weave and then passes it through seams and folds, each of which
 * returns a changed colour. The patterns work in chart coordinates divided by the scale, while
 * seams keep their width at any scale.
 */
#include "artbuild/wardrobe/Fabric.h"

namespace Art {
namespace {

struct Spot {
    Vector2 Offset;
    int Column, Row;
};

/// The nearest point of a grid whose every other row is shifted by half.
Spot NearestSpot(Vector2 place, float spacing)
{
    // Rows lie 0.866 of the spacing apart, which puts all neighbours at equal distances. With a
    // spacing of 0.04, the place (0.05, 0.03) falls in row 1, shifted by half, and column 1, whose
    // spot is at (0.06, 0.035).
    const int row = int(std::floor(place.Y / (spacing * 0.866f) + 0.5f));
    const float shift = row % 2 == 0 ? 0 : 0.5f;
    const int column = int(std::floor(place.X / spacing - shift + 0.5f));
    return {{place.X - (column + shift) * spacing, place.Y - row * spacing * 0.866f}, column, row};
}

Color Flowers(const Fabric& fabric, const Texel& t, Vector2 place)
{
    constexpr float Spacing = 0.078f;
    Color cloth = fabric.Ground;
    // The shift is half the spacing and a third of a row, which puts the buds midway between three
    // flowers.
    const Spot bud = NearestSpot(place + Vector2{0.039f, 0.0225f}, Spacing);
    cloth = Over(cloth, fabric.Pattern, t.Inside(0.0042f - bud.Offset.Magnitude()));

    const Spot spot = NearestSpot(place, Spacing);
    // Swapping the arguments of the hash keeps a flower's size independent of its turn.
    const float turn = Hash(spot.Column, spot.Row) * 360, size = Mix(0.0155f, 0.023f, Hash(spot.Row, spot.Column + 7)),
                distance = spot.Offset.Magnitude();
    for (float leaf : {turn, turn + 150}) {
        const float along = spot.Offset.X * Cos(leaf) + spot.Offset.Y * Sin(leaf) - size * 1.12f,
                    across = spot.Offset.Y * Cos(leaf) - spot.Offset.X * Sin(leaf);
        cloth = Over(cloth, fabric.Accent, t.Inside(0.0052f * (1 - along * along / 0.00013f) - std::abs(across)));
    }
    if (distance > size * 1.1f)
        return cloth;
    // Gives five petals, one per 72 degrees. The cosine changes sign where the angle jumps from
    // 180 to -180, and the absolute value hides that.
    const float petal = std::abs(Cos(2.5f * (std::atan2(spot.Offset.Y, spot.Offset.X) * Math::RadToDeg + turn)));
    cloth = Over(cloth, Shade(fabric.Pattern, 0.14f * Ease(size * 0.7f, 0, distance)),
                 t.Inside(size * Mix(0.52f, 1, std::sqrt(petal)) - distance));
    return Over(cloth, fabric.Accent, t.Inside(size * 0.24f - distance));
}

Color Checks(const Fabric& fabric, const Texel& t, Vector2 place)
{
    constexpr float Period = 0.044f;
    const float down = t.Inside(Period / 4 - Repeat(place.X, Period)),
                across = t.Inside(Period / 4 - Repeat(place.Y, Period));
    // One stripe covers 0.42 and a crossing 0.94.
    return Over(fabric.Ground, fabric.Pattern, 0.42f * (down + across) + 0.1f * down * across);
}

} // namespace

Color Fabric::At(const Texel& texel) const
{
    Texel t = texel;
    // The texel shrinks with the coordinates, so that edges stay as sharp at any scale. At 0.8 the
    // dots, 0.04 apart, come out 0.032 apart.
    t.Size /= Scale;
    const Vector2 place = t.Chart.XY() / Scale;
    switch (Kind) {
    case Weave::stripe:
        return Over(Ground, Pattern,
                    RunsDown ? t.OnLine(Repeat(place.X, 0.028f), 0.0075f) : t.OnLine(Repeat(place.Y, 0.034f), 0.0125f));
    case Weave::dot: return Over(Ground, Pattern, t.Inside(0.0072f - NearestSpot(place, 0.04f).Offset.Magnitude()));
    case Weave::check: return Checks(*this, t, place);
    case Weave::floral: return Flowers(*this, t, place);
    case Weave::denim:
        return Fold(Ground, 0.45f * (Noise(place.X * 260, place.Y * 45) - 0.5f) +
                                0.3f * (Noise(place.X * 22, place.Y * 9) - 0.5f));
    default: return Ground;
    }
}

Color Fabric::Seam(Color cloth, const Texel& texel, float distance) const
{
    // The distance is signed: the crease lies at 0, denim's stitching on the positive side. On
    // dark cloth the crease is lightened, as a darker one would hardly show.
    const Color pressed = Fold(cloth, (Ground.Grayscale() < 0.25f ? -0.8f : 1.1f) * texel.OnLine(distance, 0.0028f));
    return Kind == Weave::denim
               ? Over(pressed, Color::FromHex(0xE2B872), 0.7f * texel.OnLine(distance - 0.0035f, 0.0014f))
               : pressed;
}

Color Fabric::Fold(Color cloth, float depth)
{
    // Hollows count more than crests: a depth of 1 shades by 0.2, one of -1 lightens by 0.12.
    return Shade(cloth, depth * (depth > 0 ? 0.2f : 0.12f));
}

} // namespace Art
