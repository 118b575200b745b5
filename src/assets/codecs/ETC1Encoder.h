#pragma once

#include "runtime/Handle.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class Texture2D;

/// Encodes pictures as ETC1: 8 bytes to a 4 x 4 block, blocks row by row. Pixels are RGBA bytes; a
/// side that is no multiple of 4 is filled up by repeating its edge.
/// The calls on pixels may run on any thread, those on textures only on the main thread.
namespace ETC1Encoder {

size_t EncodedSize(int width, int height);

std::vector<uint8_t> EncodeETC1(std::span<const uint8_t> pixels, int width, int height);
/// Encodes the alpha channel as a grey picture.
std::vector<uint8_t> EncodeETC1Alpha(std::span<const uint8_t> pixels, int width, int height);
void EncodeETC1_Inline(std::span<const uint8_t> pixels, int width, int height, std::span<uint8_t> dest,
                       size_t destOffset);

/// Every mip level of the texture, largest first; nothing when its pixels cannot be read.
std::optional<std::vector<uint8_t>> EncodeBytes(Handle<Texture2D> source);
/// A new, unreadable texture without mip levels; none when the pixels cannot be read.
Handle<Texture2D> Encode(Handle<Texture2D> source);

/// Halves ETC1 data without decoding it, by keeping every second block in each direction.
std::vector<uint8_t> HalfScaleETC1(std::span<const uint8_t> blocks, int width, int height);

} // namespace ETC1Encoder
