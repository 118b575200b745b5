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

Block TranscodeBlockETC1ToEAC(const Block& etc1);
Block TranscodeBlockEACToETC1(const Block& eac);

/// Sixteen alpha values, row by row, to one EAC block and back.
Block EncodeEAC(const std::array<uint8_t, 16>& alpha);
std::array<uint8_t, 16> DecodeEAC(const Block& eac);

} // namespace ETCTranscoder
