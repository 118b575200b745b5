#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

/// Converts between a pair of ETC1 pictures (colour, and alpha as grey) and one ETC2 RGBA picture.
/// Colour blocks are copied; only alpha is encoded again. Safe on any thread.
namespace ETCTranscoder {

using Block = std::array<uint8_t, 8>;

struct SplitImage {
    std::vector<uint8_t> Rgb;
    std::vector<uint8_t> Alpha;
};

std::vector<uint8_t> TranscodeCombine(std::span<const uint8_t> etc1Rgb, std::span<const uint8_t> etc1Alpha);
SplitImage TranscodeSplit(std::span<const uint8_t> etc2Rgba);

const Block& TransparentETC1();
const Block& OpaqueETC1();
Block CreateETC1SolidBlock(std::array<uint8_t, 4> rgba);

inline constexpr Block R11_TransparentBlock = {};
inline constexpr Block R11_OpaqueBlock = {0xFF};

// Each of these rewrites the 8 bytes at `blockOffset` of `array` in place.
/// The green of an ETC1 block as an EAC alpha block.
void ETCTranscodeBlockETC1_R11EAC_Inline(std::span<uint8_t> array, size_t blockOffset);
/// An EAC alpha block as a grey ETC1 block.
void ETCTranscodeBlockR11EAC_Etc1_Inline(std::span<uint8_t> array, size_t blockOffset);
/// Sixteen alpha values, row by row, as one EAC block.
void EncodeA8_R11_Inline(const std::array<uint8_t, 16>& alpha8, std::span<uint8_t> array, size_t blockOffset);

/// The sixteen alpha values of an EAC block, row by row.
std::array<uint8_t, 16> DecodeEAC(const Block& eac);

} // namespace ETCTranscoder
