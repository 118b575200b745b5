/*
 * Encodes a picture in two passes over its 4 x 4 blocks. The first gives each block two end
 * colours, the corners of the box around its pixels; the second picks a blend level for each
 * pixel. The passes cannot be merged, because a pixel blends the end colours of four neighbouring
 * blocks, some of which come later in the walk. The cells carry the colours from one pass to the
 * other, and finished packets go where PvrtcBlockIndex puts them.
 */
#include "assets/codecs/PvrtcCompress.h"

#include "assets/codecs/PvrtcPacket.h"
#include "engine/render/BlockDecoders.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace PvrtcCompress {
namespace {

using Rgba = PvrtcPacket::Rgba;

class Encoder {
public:
    Encoder(std::span<const uint8_t> rgba, int side, bool withAlpha)
        : _rgba(rgba), _side(side), _blocks(side / 4), _withAlpha(withAlpha), _cells(size_t(_blocks) * _blocks)
    {
    }

    std::vector<uint8_t> Run()
    {
        for (int y = 0; y < _blocks; ++y)
            for (int x = 0; x < _blocks; ++x)
                ChooseEndColors(x, y);

        std::vector<uint8_t> data(_cells.size() * 8);
        for (int y = 0; y < _blocks; ++y) {
            for (int x = 0; x < _blocks; ++x) {
                PvrtcPacket& packet = CellAt(x, y).Packet;
                for (int k = 0; k < 16; ++k)
                    packet.ModulationData |= BlendLevel(x, y, k % 4, k / 4) << 2 * k;
                std::ranges::copy(packet.GetAsByteArray(), &data[size_t(PvrtcBlockIndex(x, y, _blocks, _blocks)) * 8]);
            }
        }
        return data;
    }

private:
    struct Cell {
        PvrtcPacket Packet;
        Rgba A, B; // the packet's colours, expanded once
    };

    // Blocks wrap around the edges of the picture. The mask works because the block count is a
    // power of two: with 8 blocks to a side, x = -1 becomes 7.
    Cell& CellAt(int x, int y) { return _cells[size_t(y & (_blocks - 1)) * _blocks + (x & (_blocks - 1))]; }

    Rgba PixelAt(int x, int y) const
    {
        const uint8_t* pixel = &_rgba[(size_t(y) * _side + x) * 4];
        return {pixel[0], pixel[1], pixel[2], _withAlpha ? pixel[3] : 255};
    }

    void ChooseEndColors(int x, int y)
    {
        // Starting from the opposite extremes makes the first pixel replace both. Channels are
        // bounded separately, so a corner need not be a colour that occurs in the block.
        Rgba low = {255, 255, 255, 255}, high = {};
        for (int k = 0; k < 16; ++k) {
            const Rgba pixel = PixelAt(4 * x + k % 4, 4 * y + k / 4);
            for (int c = 0; c < 4; ++c) {
                low[c] = std::min(low[c], pixel[c]);
                high[c] = std::max(high[c], pixel[c]);
            }
        }
        Cell& cell = CellAt(x, y);
        cell.Packet.SetColorA(low);
        cell.Packet.SetColorB(high);
        // Reads the colours back after rounding, so that BlendLevel measures against what the
        // packet really stores and not against the exact corners.
        cell.A = cell.Packet.GetColorRgbaA();
        cell.B = cell.Packet.GetColorRgbaB();
    }

    uint32_t BlendLevel(int x, int y, int px, int py)
    {
        // End colours sit at pixel (2, 2) of their block, so pixels before it blend with the block
        // to the left or above.
        const int left = px < 2 ? x - 1 : x, top = py < 2 ? y - 1 : y;
        const auto factors = PvrtcPacket::BilinearFactors(px, py);
        Rgba a = {}, b = {};
        for (int i = 0; i < 4; ++i) {
            const Cell& cell = CellAt(left + i % 2, top + i / 2);
            for (int c = 0; c < 4; ++c) {
                a[c] += factors[i] * cell.A[c];
                b[c] += factors[i] * cell.B[c];
            }
        }
        const Rgba pixel = PixelAt(4 * x + px, 4 * y + py);
        // The weights add up to 16, so a and b are 16 times too large and the pixel is scaled to
        // match. Even at full contrast in four channels the sums stay below 2^31.
        int projection = 0, length = 0;
        for (int c = 0; c < 4; ++c) {
            projection += (pixel[c] * 16 - a[c]) * (b[c] - a[c]) * 16;
            length += (b[c] - a[c]) * (b[c] - a[c]);
        }
        // Levels stand for 0, 3/8, 5/8 and 1, or 0, 6, 10 and 16 sixteenths, and the limits 3, 8
        // and 13 lie halfway between. A pixel of 70 between 0 and 100 is at 11.2 and gets level 2.
        // Equal end colours make both sums zero and give level 0.
        return (projection > 3 * length) + (projection > 8 * length) + (projection > 13 * length);
    }

    std::span<const uint8_t> _rgba;
    int _side;
    int _blocks;
    bool _withAlpha;
    // Must stay declared after _blocks, which sets its size in the constructor.
    std::vector<Cell> _cells;
};

std::vector<uint8_t> Encode(std::span<const uint8_t> rgba, int width, int height, bool withAlpha)
{
    if (width < 4 || width != height || !std::has_single_bit(unsigned(width)))
        throw std::invalid_argument("Texture resolution must be 2^N!");
    if (rgba.size() < size_t(width) * height * 4)
        throw std::invalid_argument("The buffer is too short for the size of the picture");
    return Encoder(rgba, width, withAlpha).Run();
}

} // namespace

std::vector<uint8_t> EncodeRgba4Bpp(std::span<const uint8_t> rgba, int width, int height)
{
    return Encode(rgba, width, height, true);
}

std::vector<uint8_t> EncodeRgb4Bpp(std::span<const uint8_t> rgba, int width, int height)
{
    return Encode(rgba, width, height, false);
}

} // namespace PvrtcCompress
