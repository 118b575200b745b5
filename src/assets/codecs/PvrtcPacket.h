#pragma once

#include <array>
#include <cstdint>

/// One 4 x 4 block of PVRTC at 4 bits per pixel: two end colours and a 2-bit blend level for each pixel.
class PvrtcPacket {
public:
    using Rgba = std::array<int, 4>;

    uint32_t ModulationData = 0; ///< Pixel 4 * row + column is at bits 2k and 2k + 1.
    bool UsePunchthroughAlpha = false;

    /// Colour A is rounded down and colour B up, so that together they enclose what they were made from.
    void SetColorA(Rgba color);
    void SetColorB(Rgba color);
    Rgba GetColorRgbaA() const;
    Rgba GetColorRgbaB() const;

    std::array<uint8_t, 8> GetAsByteArray() const;

    /// The weights, out of 16, of the four blocks around pixel (px, py) of a block.
    static std::array<int, 4> BilinearFactors(int px, int py);

private:
    uint16_t _colorA = 0;
    uint16_t _colorB = 0;
    bool _colorAIsOpaque = false;
    bool _colorBIsOpaque = false;
};
