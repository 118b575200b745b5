#include "app/GameIcon.h"

#include "engine/math/Math.h"
#include "engine/math/Vector2.h"

Image DrawGameIcon(int side)
{
    // The shapes are laid out on a tile of 128 units; the edges stay half a pixel soft at every size.
    constexpr float units = 128;
    const float scale = float(side) / units;
    Image icon(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Each shape is a distance in units, negative inside.
            const Vector2 point =
                (Vector2{float(x), float(y)} + Vector2::One * 0.5f) / scale - Vector2::One * units / 2;
            const float tile =
                Vector2::Max({std::abs(point.X) - 32, std::abs(point.Y) - 32}, Vector2::Zero).Magnitude() - 30;
            const float ring = std::abs(Vector2::Distance(point, {0, 3}) - 30) - 7;
            const float along = Math::Clamp((point.X - point.Y) / 2, 12.0f, 34.0f);
            const float tail = Vector2::Distance(point, {along, -along}) - 7;
            const Color color =
                Color::Lerp(Color::FromHex(0xE5517F), Color::White, 0.5f - std::min(ring, tail) * scale);
            icon.At(x, y) = Color32::From(color.WithAlpha(0.5f - tile * scale));
        }
    }
    return icon;
}
