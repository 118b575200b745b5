#pragma once

#include "runtime/Bytes.h"

#include <functional>

/// The native JPEG decompressor that the streaming JPEG decoder would drive. This build has none: both
/// operations do nothing, so no callback is ever called.
namespace Vessa::Imaging::JpegTurboWrapper {

/// Fills the buffer from the file and answers how many bytes it holds; 0 ends the file.
using FillBuffer = std::function<size_t(std::span<uint8_t> buffer)>;
/// One decoded row of 8-bit samples.
using WriteScanline = std::function<void(ByteSpan row)>;
using Header = std::function<void(int width, int height, int depth, int samples)>;

void InitLibrary();
void Decompress(const FillBuffer& fillBuffer, size_t bufferSize, const WriteScanline& writeScanline,
                const Header& header);

} // namespace Vessa::Imaging::JpegTurboWrapper
