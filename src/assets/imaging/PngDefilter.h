#pragma once

#include <cstdint>
#include <span>

namespace Vessa::Imaging::PngDefilter {

/// Reverses the PNG filter of one row in place. Both rows have the same length and begin with
/// `bytesPerPixel` zero bytes, which stand for the pixel left of the first.
void Defilter(std::span<uint8_t> current, std::span<const uint8_t> previous, int bytesPerPixel, int filterType);

} // namespace Vessa::Imaging::PngDefilter
