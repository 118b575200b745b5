/*
 * Rounds end colours to the few bits a PVRTC block has for them, expands them again and lays out
 * the eight bytes. A colour's opaque flag selects its bit layout, so the setters decide it before
 * packing and the getters consult it again.
 */
#include "assets/codecs/PvrtcPacket.h"

namespace {

using Rgba = PvrtcPacket::Rgba;

/// Bits of red, green, blue and alpha; stored in the order alpha, red, green, blue.
constexpr Rgba OpaqueA = {5, 5, 4, 0}, TranslucentA = {4, 4, 3, 3}, OpaqueB = {5, 5, 5, 0}, TranslucentB = {4, 4, 4, 3};

int Reduce(int value, int bits, bool roundUp)
{
    // In 5 bits, 100 becomes 3100 / 255 = 12 rounded down or 13 rounded up, which Unpack expands
    // to 98 and 106. Zero bits yield 0 either way.
    return (value * ((1 << bits) - 1) + (roundUp ? 254 : 0)) / 255;
}

uint16_t Pack(Rgba color, Rgba bits, bool roundUp)
{
    int packed = 0;
    for (int c : {3, 0, 1, 2})
        packed = packed << bits[c] | Reduce(color[c], bits[c], roundUp);
    return static_cast<uint16_t>(packed);
}

Rgba Unpack(int packed, Rgba bits)
{
    Rgba color;
    for (int c : {2, 1, 0, 3}) {
        const int top = (1 << bits[c]) - 1;
        // A layout without alpha bits reads as fully opaque.
        color[c] = top == 0 ? 255 : (packed & top) * 255 / top;
        packed >>= bits[c];
    }
    return color;
}

} // namespace

void PvrtcPacket::SetColorA(Rgba color)
{
    // Rounded down, only an alpha of 255 counts as opaque; for colour B, rounded up, 219 is
    // enough.
    _colorAIsOpaque = Reduce(color[3], 3, false) == 7;
    _colorA = Pack(color, _colorAIsOpaque ? OpaqueA : TranslucentA, false);
}

void PvrtcPacket::SetColorB(Rgba color)
{
    _colorBIsOpaque = Reduce(color[3], 3, true) == 7;
    _colorB = Pack(color, _colorBIsOpaque ? OpaqueB : TranslucentB, true);
}

Rgba PvrtcPacket::GetColorRgbaA() const
{
    return Unpack(_colorA, _colorAIsOpaque ? OpaqueA : TranslucentA);
}

Rgba PvrtcPacket::GetColorRgbaB() const
{
    return Unpack(_colorB, _colorBIsOpaque ? OpaqueB : TranslucentB);
}

std::array<uint8_t, 8> PvrtcPacket::GetAsByteArray() const
{
    // Colour A takes at most 14 bits and colour B 15, so neither reaches its flag at bit 15 or 31.
    const uint32_t colors = uint32_t(UsePunchthroughAlpha) | uint32_t(_colorA) << 1 | uint32_t(_colorAIsOpaque) << 15 |
                            uint32_t(_colorB) << 16 | uint32_t(_colorBIsOpaque) << 31;
    std::array<uint8_t, 8> bytes;
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(ModulationData >> 8 * i);
        bytes[4 + i] = static_cast<uint8_t>(colors >> 8 * i);
    }
    return bytes;
}

std::array<int, 4> PvrtcPacket::BilinearFactors(int px, int py)
{
    // Quarters of weight for the left or upper block. Pixel (2, 2) gives 16, 0, 0, 0 and pixel (1,
    // 3) gives 3, 9, 1, 3, in the order upper left, upper right, lower left, lower right that
    // BlendLevel follows.
    constexpr int Nearness[4] = {2, 1, 4, 3};
    const int x = Nearness[px], y = Nearness[py];
    return {x * y, (4 - x) * y, x * (4 - y), (4 - x) * (4 - y)};
}
