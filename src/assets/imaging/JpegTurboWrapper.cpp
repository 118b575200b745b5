/*
 * Empty bodies let callers link and run with no native library.
 */
#include "assets/imaging/JpegTurboWrapper.h"

namespace Vessa::Imaging::JpegTurboWrapper {

void InitLibrary() {}

void Decompress(const FillBuffer&, size_t, const WriteScanline&, const Header&) {}

} // namespace Vessa::Imaging::JpegTurboWrapper
