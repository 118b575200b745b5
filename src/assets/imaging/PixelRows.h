#pragma once

#include <cstdint>
#include <span>

/// The per-pixel work of the image decoders. Every call touches only the buffers it is given, and
/// a transform writes as many RGBA pixels as `dest` holds; `row` must hold that many too.
namespace Vessa::Imaging::PixelRows {

using Source = std::span<const uint8_t>;
using Dest = std::span<uint8_t>;
using Palette = std::span<const uint8_t, 1024>;

/// Palette indices of 1, 2, 4 or 8 bits, most significant first.
void TransformIndexed(Source row, Dest dest, Palette palette, int bitDepth);
void TransformGrey8(Source row, Dest dest);
void TransformGreyAlpha16(Source row, Dest dest);
void TransformColor24(Source row, Dest dest);
/// RGBA of 16 bits a channel, big-endian.
void TransformColor64(Source row, Dest dest);

/// Averages two RGBA rows into one of half their width.
void Halve(Source upper, Source lower, Dest dest);

void ResizeBilinear(Source source, int width, int height, Dest dest, int destWidth, int destHeight, int channels);

} // namespace Vessa::Imaging::PixelRows
