/*
 * Turns ETC1 and 4-bit PVRTC data into plain RGBA bytes, and checks that the data is long enough
 * before reading a block. An ETC1 block stands alone, so each is decoded into a small buffer and
 * copied to its place, cut at the right and last rows. A PVRTC pixel mixes the colours of four
 * neighbouring blocks, so all blocks are unpacked into row order first.
 */
#include "engine/render/BlockDecoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

using Channels = std::array<int, 4>;

// Repeats the top bits in the low ones, so that the range is filled: 31 gives 255, 16 gives 132.
int Expand5(int value)
{
    return (value << 3 | value >> 2) & 0xFF;
}

void RequireBlocks(std::span<const uint8_t> data, int width, int height, size_t blocks)
{
    // Dividing the byte count, not multiplying `blocks`, cannot overflow.
    if (width <= 0 || height <= 0 || data.size() / 8 < blocks)
        throw std::invalid_argument("The compressed data is too short for the size of the texture");
}

struct PvrtcBlock {
    uint32_t Modulation;
    bool PunchThrough;
    Channels A, B;
};

/// A 16-bit end colour as 5 bits of red, green and blue and 4 of alpha. Colour A has one bit less of blue.
Channels PvrtcColor(int bits, bool isA)
{
    const auto from4 = [](int value) { return value << 1 | value >> 3; };
    // With the top bit set the colour is opaque. Colour A's bit 0 is the block's punch-through
    // flag, so its blue starts at bit 1.
    if (bits & 0x8000)
        return {bits >> 10 & 31, bits >> 5 & 31, isA ? from4(bits >> 1 & 15) : bits & 31, 15};
    const int blue3 = bits >> 1 & 7;
    return {from4(bits >> 8 & 15), from4(bits >> 4 & 15), isA ? blue3 << 2 | blue3 >> 1 : from4(bits & 15),
            (bits >> 12 & 7) << 1};
}

PvrtcBlock ReadPvrtcBlock(const uint8_t* bytes)
{
    uint32_t words[2];
    std::memcpy(words, bytes, sizeof words);
    return {words[0], (words[1] & 1) != 0, PvrtcColor(words[1] & 0xFFFF, true), PvrtcColor(words[1] >> 16, false)};
}

} // namespace

void DecodeEtc1Block(const uint8_t* block, std::span<uint8_t, 64> pixels)
{
    const bool differential = block[3] & 2;
    const bool flipped = block[3] & 1;
    int base[2][3];
    for (int c = 0; c < 3; ++c) {
        // A signed 3-bit step: 3 stays 3, 4 becomes -4 and 7 becomes -1.
        const int delta = (block[c] & 3) - (block[c] & 4);
        base[0][c] = differential ? Expand5(block[c] >> 3) : (block[c] >> 4) * 17;
        base[1][c] = differential ? Expand5(((block[c] >> 3) + delta) & 31) : (block[c] & 15) * 17;
    }
    const int tables[2] = {block[3] >> 5, block[3] >> 2 & 7};
    const int negative = block[4] << 8 | block[5];
    const int large = block[6] << 8 | block[7];
    for (int k = 0; k < 16; ++k) {
        // The bits run down the columns: k = 6 is x 1, y 2, which is byte 36 of the row-ordered
        // output.
        const int x = k / 4, y = k % 4;
        // The halves lie side by side, or one above the other when flipped.
        const int half = (flipped ? y : x) / 2;
        const int modifier = Etc1Modifiers[tables[half]][large >> k & 1] * (negative >> k & 1 ? -1 : 1);
        uint8_t* pixel = &pixels[(y * 4 + x) * 4];
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<uint8_t>(std::clamp(base[half][c] + modifier, 0, 255));
        pixel[3] = 255;
    }
}

std::vector<uint8_t> DecodeEtc1(std::span<const uint8_t> data, int width, int height)
{
    // Rounded up, so a width of 5 takes two columns, the second giving one pixel per row.
    const size_t columns = (size_t(width) + 3) / 4, rows = (size_t(height) + 3) / 4;
    RequireBlocks(data, width, height, columns * rows);
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    std::array<uint8_t, 64> pixels;
    for (size_t block = 0; block < columns * rows; ++block) {
        DecodeEtc1Block(&data[block * 8], pixels);
        const size_t left = block % columns * 4, top = block / columns * 4;
        for (size_t y = 0; y < 4 && top + y < size_t(height); ++y)
            std::memcpy(&rgba[((top + y) * width + left) * 4], &pixels[y * 16], std::min<size_t>(4, width - left) * 4);
    }
    return rgba;
}

uint32_t PvrtcBlockIndex(uint32_t x, uint32_t y, uint32_t columns, uint32_t rows)
{
    uint32_t index = 0, bit = 0;
    for (; (1u << bit) < std::min(columns, rows); ++bit)
        index |= (y >> bit & 1) << (2 * bit) | (x >> bit & 1) << (2 * bit + 1);
    // The longer side's remaining bits go above the interleaved ones: in 4 x 2 blocks, (3, 1)
    // gives 3 + 4 = 7.
    return index | ((columns > rows ? x : y) >> bit) << (2 * bit);
}

std::vector<uint8_t> DecodePvrtc4(std::span<const uint8_t> data, int width, int height)
{
    // The wrapping masks and the block order both rely on this.
    if (!std::has_single_bit(unsigned(width)) || !std::has_single_bit(unsigned(height)))
        throw std::invalid_argument("The sides of a PVRTC texture must be powers of two");
    const int columns = std::max(width / 4, 1), rows = std::max(height / 4, 1);
    RequireBlocks(data, width, height, size_t(columns) * rows);

    std::vector<PvrtcBlock> blocks;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            blocks.push_back(ReadPvrtcBlock(&data[size_t(PvrtcBlockIndex(x, y, columns, rows)) * 8]));
    const auto blockAt = [&](int x, int y) -> const PvrtcBlock& {
        // Wraps round the edges: -1 becomes the last row or column.
        return blocks[size_t(y & (rows - 1)) * columns + (x & (columns - 1))];
    };

    static constexpr int Blend[2][4] = {{0, 3, 5, 8}, {0, 4, 4, 8}};
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A block's colours sit at its pixel 2, so x = 0 lies halfway between block -1 and
            // block 0.
            const int left = (x - 2) >> 2, top = (y - 2) >> 2, fx = (x - 2) & 3, fy = (y - 2) & 3;
            const PvrtcBlock* around[4] = {&blockAt(left, top), &blockAt(left + 1, top), &blockAt(left, top + 1),
                                           &blockAt(left + 1, top + 1)};
            // These add up to 16.
            const int weights[4] = {(4 - fx) * (4 - fy), fx * (4 - fy), (4 - fx) * fy, fx * fy};
            const PvrtcBlock& own = blockAt(x / 4, y / 4);
            const int level = own.Modulation >> ((y % 4 * 4 + x % 4) * 2) & 3;
            const int blend = Blend[own.PunchThrough][level];
            uint8_t* pixel = &rgba[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                int a = 0, b = 0;
                for (int i = 0; i < 4; ++i) {
                    a += weights[i] * around[i]->A[c];
                    b += weights[i] * around[i]->B[c];
                }
                // Full sums reach 255: colour 31 * 16 = 496 gives 248 + 7, alpha 15 * 16 = 240
                // gives 240 + 15.
                const auto widen = [c](int sum) { return c == 3 ? sum + (sum >> 4) : (sum >> 1) + (sum >> 6); };
                pixel[c] = static_cast<uint8_t>((widen(a) * (8 - blend) + widen(b) * blend) / 8);
            }
            // Levels 1 and 2 blend alike here, and only level 2 is cut out.
            if (own.PunchThrough && level == 2)
                pixel[3] = 0;
        }
    }
    return rgba;
}
