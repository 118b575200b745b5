#pragma once

// Software decoders of block-compressed textures. Each returns width x height RGBA pixels, rows in
// the order of the data, and throws std::invalid_argument when the data is too short for that size.

#include <cstdint>
#include <span>
#include <vector>

/// The small and the large intensity modifier of each ETC1 table.
inline constexpr int Etc1Modifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                            {18, 60}, {24, 80}, {33, 106}, {47, 183}};

/// Decodes the 8 bytes at `block` into 4 x 4 RGBA pixels, row by row.
void DecodeEtc1Block(const uint8_t* block, std::span<uint8_t, 64> pixels);

std::vector<uint8_t> DecodeEtc1(std::span<const uint8_t> data, int width, int height);

/// PVRTC at 4 bits per pixel; both sides must be powers of two.
std::vector<uint8_t> DecodePvrtc4(std::span<const uint8_t> data, int width, int height);

/// Where block (x, y) of a PVRTC image of `columns` x `rows` blocks lies in the data.
uint32_t PvrtcBlockIndex(uint32_t x, uint32_t y, uint32_t columns, uint32_t rows);
