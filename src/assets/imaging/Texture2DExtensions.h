#pragma once

#include "runtime/Handle.h"

class Texture2D;

namespace Vessa::Imaging {
class TextureDecoder;
}

namespace Texture2DExtensions {

enum class Rotation { Left, Right, HalfCircle };

/// Loads one level of one surface into a texture of that size and format. A failure is logged, leaves
/// the texture blank and answers false.
bool LoadImageRaw(Handle<Texture2D> texture, const Vessa::Imaging::TextureDecoder& decoder, int index = 0,
                  bool markNonReadable = false, int mipLevel = 0);

/// The texture keeps its size, so a quarter turn is exact only for a square.
void Rotate(Handle<Texture2D> texture, Rotation rotation);

} // namespace Texture2DExtensions
