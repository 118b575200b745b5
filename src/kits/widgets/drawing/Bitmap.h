#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Ui {

/// A small picture on its way into the sheet: RGBA with straight alpha, rows
/// from the bottom up.
struct Bitmap {
    using Pixel = std::array<std::uint8_t, 4>;

    Bitmap() = default;
    /// Clear white, so that filtering at an edge darkens nothing.
    Bitmap(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, Pixel{255, 255, 255, 0})
    {
    }

    Pixel& At(int x, int y) { return Pixels.at(static_cast<std::size_t>(y) * Width + x); }
    const Pixel& At(int x, int y) const { return Pixels.at(static_cast<std::size_t>(y) * Width + x); }

    int Width = 0;
    int Height = 0;
    /// For a glyph: where the lower left corner lies from the pen.
    int Left = 0;
    int Bottom = 0;
    std::vector<Pixel> Pixels;
};

} // namespace Ui
