#include "engine/host/Host.h"

#include <malloc.h>

namespace {

/// A white Q on a rounded rose tile.
Image DrawIcon()
{
    constexpr int side = 128;
    Image icon(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Each shape is a distance in pixels, negative inside.
            const Vector2 point = Vector2{float(x), float(y)} - Vector2::One * (side - 1) / 2;
            const float tile =
                Vector2::Max({std::abs(point.X) - 32, std::abs(point.Y) - 32}, Vector2::Zero).Magnitude() - 30;
            const float ring = std::abs(Vector2::Distance(point, {0, 3}) - 30) - 7;
            const float along = Math::Clamp((point.X - point.Y) / 2, 12.0f, 34.0f);
            const float tail = Vector2::Distance(point, {along, -along}) - 7;
            const Color color = Color::Lerp(Color::FromHex(0xE5517F), Color::White, 0.5f - std::min(ring, tail));
            icon.At(x, y) = Color32::From(color.WithAlpha(0.5f - tile));
        }
    }
    return icon;
}

}

int main(int argc, char** argv)
{
    // Large buffers (decoded pictures, files read whole, the driver's textures) go back to the system when freed. Left
    // to itself the allocator raises this bound after each such free and keeps later ones on the heap, which they
    // fragment: the first hour then peaked some 20 MB higher.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return Host::Main(argc, argv, {.Title = "Qoxa", .FirstScene = "Splash", .Icon = DrawIcon()});
}
