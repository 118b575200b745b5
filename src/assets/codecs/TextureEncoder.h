#pragma once

#include "runtime/Handle.h"

#include <cstdint>
#include <span>
#include <vector>

class Texture2D;

namespace TextureEncoder {

enum class CompFormat { Default, ETC1, PVRTC };

/// A compressed copy of a readable RGB or RGBA texture, which belongs to the caller; none for any other.
Handle<Texture2D> Compress(Handle<Texture2D> source, CompFormat target = CompFormat::Default);

} // namespace TextureEncoder

namespace PVRTCEncoder {

/// RGBA PVRTC at 4 bits a pixel, for a square picture whose side is a power of two. Safe on any thread.
std::vector<uint8_t> EncodeToPVRTC(std::span<const uint8_t> rgba, int width, int height);
/// The encoder of ours, which is the only one.
std::vector<uint8_t> EncodeToPVRTC_software(std::span<const uint8_t> rgba, int width, int height);

/// An unreadable PVRTC copy without alpha or mip levels. The source must be a square power of two.
Handle<Texture2D> Encode(Handle<Texture2D> source);

} // namespace PVRTCEncoder
