#pragma once

#include <cstdint>
#include <span>

/// The per-pixel work of the image decoders. Every call touches only the buffers it is given, and
/// a transform writes as many RGBA pixels as `dest` holds; `row` must hold that many too.
namespace Vessa::Imaging::ImagingWrapper {

using Source = std::span<const uint8_t>;
using Dest = std::span<uint8_t>;
using Palette = std::span<const uint8_t, 1024>;

/// Palette indices of 1 to 8 bits, 8 / depth to a byte, the first in the highest of the bits they use; a row that
/// ends early ends the pixels written. Depths above 8 write nothing.
void TransformColor8_bpp_32(Source row, Dest dest, Palette palette, int bitDepth);
/// A byte to each palette index.
void TransformColor8_32(Source row, Dest dest, Palette palette);
void TransformGrey8_32(Source row, Dest dest);
/// Grey and alpha, a byte each.
void TransformLA16_32(Source row, Dest dest);
void TransformColor24_32(Source row, Dest dest);
/// RGBA of 16 bits a channel, big-endian.
void TransformColor32_16bpp_32(Source row, Dest dest);

/// Scales a whole picture.
void ResizeBilinearRGBA32(Source source, int width, int height, Dest dest, int destWidth, int destHeight);
void ResizeBilinearRGB24(Source source, int width, int height, Dest dest, int destWidth, int destHeight);
/// One row of a picture halved in both directions, from the two rows that it covers.
void ResizeBilinearRGBA32CacheLine(Source upper, Source lower, Dest dest);
void ResizeBilinearRGB24CacheLine(Source upper, Source lower, Dest dest);

} // namespace Vessa::Imaging::ImagingWrapper
