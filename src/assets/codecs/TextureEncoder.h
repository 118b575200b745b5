#pragma once

#include "runtime/Handle.h"

class Texture2D;

namespace TextureEncoder {

enum class CompFormat { Default, ETC1, PVRTC };

/// A compressed copy of a readable RGB or RGBA texture, which belongs to the caller; none for any other.
Handle<Texture2D> Compress(Handle<Texture2D> source, CompFormat target = CompFormat::Default);

} // namespace TextureEncoder

namespace PVRTCEncoder {

/// An unreadable PVRTC copy without alpha or mip levels. The source must be a square power of two.
Handle<Texture2D> Encode(Handle<Texture2D> source);

} // namespace PVRTCEncoder
