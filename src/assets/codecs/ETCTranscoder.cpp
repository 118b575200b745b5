/*
 * Moves alpha between ETC1 and EAC block by block, while colour blocks pass through unchanged.
 * Combining puts an ETC1 alpha block into the first half of a 16-byte output block and recodes it
 * where it lies; splitting does the reverse. Towards EAC, the decoded green values go to
 * EncodeEAC, which tries the modifier tables through FitTable and keeps the closest. Towards ETC1,
 * DecodeEAC yields sixteen values that are encoded as a grey 4 x 4 picture. Flat black and white
 * blocks take shortcuts past both codecs.
 */
#include "assets/codecs/ETCTranscoder.h"

#include "assets/codecs/ETC1Encoder.h"
#include "engine/render/BlockDecoders.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace ETCTranscoder {
namespace {

// FitTable relies on the order within a row: the fourth entry is the lowest and the last is the
// highest. Together they give the row's reach, as -15 and 14 do in the first.
constexpr int AlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

/// Blocks number their pixels column by column.
int RowMajor(int k)
{
    // Pixel 6 is in column 1, row 2, and so lands at 2 * 4 + 1 = 9. The mapping is its own
    // inverse, which lets encoding and decoding share it.
    return k % 4 * 4 + k / 4;
}

int AlphaValue(int base, int multiplier, int table, int index)
{
    return std::clamp(base + multiplier * AlphaModifiers[table][index], 0, 255);
}

struct AlphaFit {
    uint64_t Bits = 0;
    int Error = INT_MAX;
};

AlphaFit FitTable(const std::array<uint8_t, 16>& alpha, int base, int range, int table)
{
    const int reciprocalSpan = 65791 / (AlphaModifiers[table][7] + 1 - AlphaModifiers[table][3]);
    // Picks a multiplier that stretches the table over the range, with the division done in 16-bit
    // fixed point. A range of 100 with table 0 gives 65791 / 30 = 2193, then 219300 >> 16 = 3,
    // plus 1 makes 4. The result stays within 1 to 15, so it fits its four bits.
    const int multiplier = (range * reciprocalSpan >> 16) + 1;
    AlphaFit fit{uint64_t(base << 8 | multiplier << 4 | table), 0};
    for (int k = 0; k < 16; ++k) {
        int best = INT_MAX; // the error, with the index in its three lowest bits
        for (int index = 0; index < 8; ++index) {
            const int difference = AlphaValue(base, multiplier, table, index) - alpha[RowMajor(k)];
            // With the error above the index, one comparison finds the smallest error and settles
            // ties in favour of the lower index.
            best = std::min(best, difference * difference << 3 | index);
        }
        // Sixteen shifts of three bits push the 16-bit header to the top of the 64 bits and leave
        // pixel 0 in the highest index bits, where DecodeEAC looks for it.
        fit.Bits = fit.Bits << 3 | (best & 7);
        fit.Error += best >> 3;
    }
    return fit;
}

Block BlockAt(std::span<const uint8_t> data, size_t offset)
{
    Block block;
    std::ranges::copy(data.subspan(offset, 8), block.begin());
    return block;
}

Block EncodePixels(const std::array<uint8_t, 64>& pixels)
{
    Block block;
    ETC1Encoder::EncodeETC1_Inline(pixels, 4, 4, block, 0);
    return block;
}

} // namespace

Block CreateETC1SolidBlock(std::array<uint8_t, 4> rgba)
{
    std::array<uint8_t, 64> pixels;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    return EncodePixels(pixels);
}

const Block& TransparentETC1()
{
    // Built once, at the first call, so the returned reference stays valid for later callers.
    static const Block black = CreateETC1SolidBlock({0, 0, 0, 255});
    return black;
}

const Block& OpaqueETC1()
{
    static const Block white = CreateETC1SolidBlock({255, 255, 255, 255});
    return white;
}

std::array<uint8_t, 16> DecodeEAC(const Block& eac)
{
    uint64_t indices = 0;
    for (int i = 2; i < 8; ++i)
        indices = indices << 8 | eac[i];
    std::array<uint8_t, 16> alpha;
    for (int k = 0; k < 16; ++k)
        alpha[RowMajor(k)] =
            static_cast<uint8_t>(AlphaValue(eac[0], eac[1] >> 4, eac[1] & 15, indices >> (45 - 3 * k) & 7));
    return alpha;
}

namespace {

Block EncodeEAC(const std::array<uint8_t, 16>& alpha)
{
    const int average = std::accumulate(alpha.begin(), alpha.end(), 0) / 16;
    // Nearly opaque and nearly clear blocks snap to a constant one, and stray pixels are lost:
    // fifteen values of 255 and one of 200 average 251 and become fully opaque.
    if (average >= 251)
        return R11_OpaqueBlock;
    if (average <= 9)
        return R11_TransparentBlock;

    const auto [low, high] = std::ranges::minmax(alpha);
    AlphaFit best;
    // An exact fit ends the search. Sixteen values of 100 get multiplier 1, and table 13 is the
    // first with a modifier of 0, so the loop stops there with no error.
    for (int table = 0; table < 16 && best.Error != 0; ++table) {
        const AlphaFit fit = FitTable(alpha, low + (high - low) / 2, high - low, table);
        if (fit.Error < best.Error)
            best = fit;
    }
    Block block;
    for (int i = 0; i < 8; ++i)
        block[i] = static_cast<uint8_t>(best.Bits >> (56 - 8 * i));
    return block;
}

Block TranscodeBlockETC1ToEAC(const Block& etc1)
{
    // A uniform block on a black or white base is taken as exactly that, whatever its modifier.
    const bool uniform = std::all_of(etc1.begin() + 4, etc1.end(), [&](uint8_t bits) { return bits == etc1[4]; }) &&
                         (etc1[4] == 0 || etc1[4] == 0xFF);
    // Bit 1 of byte 3 marks the differential mode of ETC1, where white is a 5-bit 31 with a
    // difference of 0, or 0xF8. Without it the byte holds two 4-bit bases, and white is 0xFF.
    const uint8_t bothWhite = etc1[3] & 2 ? 0xF8 : 0xFF;
    if (uniform && (etc1[1] == 0 || etc1[1] == bothWhite))
        return etc1[1] == 0 ? R11_TransparentBlock : R11_OpaqueBlock;

    std::array<uint8_t, 64> pixels;
    DecodeEtc1Block(etc1.data(), pixels);
    std::array<uint8_t, 16> green;
    for (size_t i = 0; i < green.size(); ++i)
        green[i] = pixels[i * 4 + 1];
    return EncodeEAC(green);
}

Block TranscodeBlockEACToETC1(const Block& eac)
{
    // EncodeEAC writes a base of 255 or 0 only in its constant blocks: a midpoint of 255 needs
    // sixteen values of 255, and a midpoint of 0 allows none above 1.
    if (eac[0] == 255)
        return OpaqueETC1();
    if (eac[0] == 0)
        return TransparentETC1();
    const auto alpha = DecodeEAC(eac);
    std::array<uint8_t, 64> pixels;
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = alpha[i / 4];
    return EncodePixels(pixels);
}

} // namespace

void ETCTranscodeBlockETC1_R11EAC_Inline(std::span<uint8_t> array, size_t blockOffset)
{
    std::ranges::copy(TranscodeBlockETC1ToEAC(BlockAt(array, blockOffset)), array.begin() + blockOffset);
}

void ETCTranscodeBlockR11EAC_Etc1_Inline(std::span<uint8_t> array, size_t blockOffset)
{
    std::ranges::copy(TranscodeBlockEACToETC1(BlockAt(array, blockOffset)), array.begin() + blockOffset);
}

void EncodeA8_R11_Inline(const std::array<uint8_t, 16>& alpha8, std::span<uint8_t> array, size_t blockOffset)
{
    std::ranges::copy(EncodeEAC(alpha8), array.subspan(blockOffset, 8).begin());
}

std::vector<uint8_t> TranscodeCombine(std::span<const uint8_t> etc1Rgb, std::span<const uint8_t> etc1Alpha)
{
    // Counted in whole blocks. A larger alpha picture is accepted and its surplus blocks are
    // ignored.
    if (etc1Alpha.size() / 8 < etc1Rgb.size() / 8)
        throw std::invalid_argument("The alpha picture is smaller than the colour picture");
    // Bytes of an incomplete last colour block are not converted; their share of the output stays
    // zero.
    std::vector<uint8_t> combined(etc1Rgb.size() * 2);
    for (size_t i = 0; i < etc1Rgb.size() / 8; ++i) {
        std::ranges::copy(BlockAt(etc1Alpha, i * 8), &combined[i * 16]);
        ETCTranscodeBlockETC1_R11EAC_Inline(combined, i * 16);
        std::ranges::copy(BlockAt(etc1Rgb, i * 8), &combined[i * 16 + 8]);
    }
    return combined;
}

SplitImage TranscodeSplit(std::span<const uint8_t> etc2Rgba)
{
    SplitImage split{std::vector<uint8_t>(etc2Rgba.size() / 2), std::vector<uint8_t>(etc2Rgba.size() / 2)};
    for (size_t i = 0; i < etc2Rgba.size() / 16; ++i) {
        std::ranges::copy(BlockAt(etc2Rgba, i * 16), &split.Alpha[i * 8]);
        ETCTranscodeBlockR11EAC_Etc1_Inline(split.Alpha, i * 8);
        std::ranges::copy(BlockAt(etc2Rgba, i * 16 + 8), &split.Rgb[i * 8]);
    }
    return split;
}

} // namespace ETCTranscoder
