#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// A bounding-box encoder of PVRTC at 4 bits per pixel. Pictures are RGBA bytes and must be square,
/// with a side that is a power of two and at least 4; anything else throws. Safe on any thread.
namespace PvrtcCompress {

std::vector<uint8_t> EncodeRgba4Bpp(std::span<const uint8_t> rgba, int width, int height);
/// Ignores the alpha of the pixels.
std::vector<uint8_t> EncodeRgb4Bpp(std::span<const uint8_t> rgba, int width, int height);

} // namespace PvrtcCompress
