/*
 * Turns RGBA pixels into ETC1 blocks by fitting every 4 x 4 block twice, with its halves side by
 * side and flipped, and keeping the fit with the smaller estimated error. EncodeChannels checks
 * the buffers and gathers the blocks; Fit picks base colours and then modifier tables; EncodeBlock
 * packs the winner together with the indices from ChooseIndices. HalfScaleETC1 stands apart and
 * only copies blocks that are already encoded.
 */
#include "assets/codecs/ETC1Encoder.h"

#include "engine/render/BlockDecoders.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace ETC1Encoder {
namespace {

using Rgb = std::array<int, 3>;
using Block = std::array<Rgb, 16>; // column by column, as the format numbers its pixels

/// The pixels of each half of a block, side by side and flipped.
constexpr int Halves[2][2][8] = {
    {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14, 15}},
    {{0, 1, 4, 5, 8, 9, 12, 13}, {2, 3, 6, 7, 10, 11, 14, 15}},
};

struct Candidate {
    bool Flipped = false;
    bool Differential = false;
    // Stored holds the 4 or 5 bit numbers that go into the block, Base the same colours widened to
    // 8 bits for measuring errors.
    Rgb Stored[2];
    Rgb Base[2];
    int Table[2] = {};
    // Sum over both halves, three times the squared error and without clamping, so it serves only
    // to compare candidates.
    int Error = 0;
};

int Square(int value)
{
    return value * value;
}

void ChooseBaseColors(const Block& block, Candidate& candidate)
{
    Rgb sums[2] = {};
    for (int half = 0; half < 2; ++half)
        for (int k : Halves[candidate.Flipped][half])
            for (int c = 0; c < 3; ++c)
                sums[half][c] += block[k][c];

    // The sum covers eight pixels, so 8 * 255 is full scale and adding half of that rounds to
    // nearest: a sum of 1000 with top 31 gives 32020 / 2040 = 15.
    const auto quantise = [](int sum, int top) { return (sum * top + 4 * 255) / (8 * 255); };
    candidate.Differential = true;
    for (int c = 0; c < 3; ++c) {
        const int delta = quantise(sums[1][c], 31) - quantise(sums[0][c], 31);
        // The second colour is stored as a signed 3-bit difference. One channel out of range, such
        // as 10 against 14, puts the whole block into the mode with 4 bits per channel.
        candidate.Differential &= delta >= -4 && delta <= 3;
    }
    for (int half = 0; half < 2; ++half) {
        for (int c = 0; c < 3; ++c) {
            const int stored = candidate.Stored[half][c] = quantise(sums[half][c], candidate.Differential ? 31 : 15);
            // Both forms widen so that the largest number becomes 255: 31 gives 248 + 7, and 15
            // gives 15 * 17.
            candidate.Base[half][c] = candidate.Differential ? stored << 3 | stored >> 2 : stored * 17;
        }
    }
}

/// A modifier moves a pixel along the grey axis only, so the tables can be compared in one dimension.
void ChooseTable(const Block& block, Candidate& candidate, int half)
{
    int along[8];
    int across = 0;
    for (int i = 0; i < 8; ++i) {
        const Rgb& pixel = block[Halves[candidate.Flipped][half][i]];
        const Rgb& base = candidate.Base[half];
        const int r = pixel[0] - base[0], g = pixel[1] - base[1], b = pixel[2] - base[2];
        // The sign can be dropped because ChooseIndices offers each modifier negated as well.
        along[i] = std::abs(r + g + b);
        // The part of the error that no modifier can change. For a difference of (4, 2, 0) it is 3
        // * 20 - 36 = 24; a modifier of 2 adds (6 - 3 * 2) squared = 0, and 24 is three times the
        // true error of 8.
        across += 3 * (r * r + g * g + b * b) - Square(along[i]);
    }
    int best = INT_MAX;
    for (int table = 0; table < 8; ++table) {
        int error = 0;
        for (int distance : along)
            error += std::min(Square(distance - 3 * Etc1Modifiers[table][0]),
                              Square(distance - 3 * Etc1Modifiers[table][1]));
        if (error < best) {
            best = error;
            candidate.Table[half] = table;
        }
    }
    candidate.Error += across + best;
}

Candidate Fit(const Block& block, bool flipped)
{
    Candidate candidate;
    candidate.Flipped = flipped;
    // The base colours must come first, since ChooseTable measures against them.
    ChooseBaseColors(block, candidate);
    ChooseTable(block, candidate, 0);
    ChooseTable(block, candidate, 1);
    return candidate;
}

uint32_t ChooseIndices(const Block& block, const Candidate& candidate)
{
    uint32_t bits = 0;
    for (int half = 0; half < 2; ++half) {
        Rgb palette[4];
        for (int index = 0; index < 4; ++index) {
            // The low bit of the index selects one of the table's two modifiers, the high bit
            // negates it.
            const int modifier = Etc1Modifiers[candidate.Table[half]][index & 1] * (index & 2 ? -1 : 1);
            for (int c = 0; c < 3; ++c)
                palette[index][c] = std::clamp(candidate.Base[half][c] + modifier, 0, 255);
        }
        for (int k : Halves[candidate.Flipped][half]) {
            uint32_t best = UINT32_MAX; // the error, with the index in its two lowest bits
            for (uint32_t index = 0; index < 4; ++index) {
                const Rgb& color = palette[index];
                const uint32_t error =
                    Square(color[0] - block[k][0]) + Square(color[1] - block[k][1]) + Square(color[2] - block[k][2]);
                // Packing both into one number lets a single minimum find the index, and ties go
                // to the lower one. The largest error, 3 * 255 * 255, still fits after the shift.
                // Error 5 at index 2 becomes 22.
                best = std::min(best, error << 2 | index);
            }
            // The high index bits fill the upper 16 bits and the low ones the lower 16, so pixel 5
            // uses bits 21 and 5.
            bits |= (best >> 1 & 1) << (16 + k) | (best & 1) << k;
        }
    }
    return bits;
}

void EncodeBlock(const Block& block, uint8_t* out)
{
    const Candidate sideBySide = Fit(block, false), flipped = Fit(block, true);
    // A tie keeps the halves side by side.
    const Candidate& best = flipped.Error < sideBySide.Error ? flipped : sideBySide;
    for (int c = 0; c < 3; ++c) {
        const int first = best.Stored[0][c], second = best.Stored[1][c];
        // The mask keeps the difference in two's complement: 10 followed by 9 gives 80 | 7 = 87.
        out[c] = static_cast<uint8_t>(best.Differential ? first << 3 | ((second - first) & 7) : first << 4 | second);
    }
    out[3] = static_cast<uint8_t>(best.Table[0] << 5 | best.Table[1] << 2 | best.Differential << 1 | int(best.Flipped));
    const uint32_t indices = ChooseIndices(block, best);
    // The indices are written with the highest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<uint8_t>(indices >> (24 - 8 * i));
}

void EncodeChannels(std::span<const uint8_t> pixels, int width, int height, Rgb channels, std::span<uint8_t> dest)
{
    // Negative sides are refused before the conversion to size_t could turn them into huge
    // numbers. A side of zero passes and writes nothing.
    if (width < 0 || height < 0 || pixels.size() < size_t(width) * height * 4 ||
        dest.size() < EncodedSize(width, height))
        throw std::invalid_argument("The buffers are too short for the size of the picture");
    uint8_t* out = dest.data();
    Block block;
    for (int top = 0; top < height; top += 4) {
        for (int left = 0; left < width; left += 4, out += 8) {
            for (int k = 0; k < 16; ++k) {
                // k runs down the columns, as Block expects. The minimum repeats the edge: at
                // width 5 the second block reads column 4 four times.
                const size_t x = std::min(left + k / 4, width - 1), y = std::min(top + k % 4, height - 1);
                const uint8_t* pixel = pixels.data() + (y * width + x) * 4;
                block[k] = {pixel[channels[0]], pixel[channels[1]], pixel[channels[2]]};
            }
            EncodeBlock(block, out);
        }
    }
}

} // namespace

size_t EncodedSize(int width, int height)
{
    // Partial blocks count as whole ones, so 5 x 4 needs 16 bytes; a negative side counts as zero.
    return (size_t(std::max(width, 0)) + 3) / 4 * ((size_t(std::max(height, 0)) + 3) / 4) * 8;
}

std::vector<uint8_t> EncodeETC1(std::span<const uint8_t> pixels, int width, int height)
{
    std::vector<uint8_t> data(EncodedSize(width, height));
    EncodeChannels(pixels, width, height, {0, 1, 2}, data);
    return data;
}

std::vector<uint8_t> EncodeETC1Alpha(std::span<const uint8_t> pixels, int width, int height)
{
    std::vector<uint8_t> data(EncodedSize(width, height));
    // Reading channel 3 three times makes the grey picture.
    EncodeChannels(pixels, width, height, {3, 3, 3}, data);
    return data;
}

void EncodeETC1_Inline(std::span<const uint8_t> pixels, int width, int height, std::span<uint8_t> dest,
                       size_t destOffset)
{
    // An offset past the end is cut to the end, as subspan requires; the empty rest then makes
    // EncodeChannels throw unless the picture is empty.
    EncodeChannels(pixels, width, height, {0, 1, 2}, dest.subspan(std::min(destOffset, dest.size())));
}

std::vector<uint8_t> HalfScaleETC1(std::span<const uint8_t> blocks, int width, int height)
{
    const size_t columns = std::max(width, 0) / 4, rows = std::max(height, 0) / 4;
    if (blocks.size() < columns * rows * 8)
        throw std::invalid_argument("The data is too short for the size of the picture");
    std::vector<uint8_t> half;
    for (size_t row = 0; row < rows; row += 2) {
        for (size_t column = 0; column < columns; column += 2) {
            // Each block decodes on its own, so it can be copied whole. A 16 x 16 picture keeps 4
            // of its 16 blocks.
            const auto block = blocks.subspan((row * columns + column) * 8, 8);
            half.insert(half.end(), block.begin(), block.end());
        }
    }
    return half;
}

} // namespace ETC1Encoder
