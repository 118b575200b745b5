/*
 * Decodes the input as a PVR texture, then combines alpha, splits it and unpacks the result.
 */
#include "assets/imaging/PvrDecoder.h"
#include "runtime/io/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStream file(Bytes(data, data + size));
    Vessa::Imaging::PvrDecoder decoder;
    try {
        decoder.Decode(file);
    } catch (const Error&) {
        return 0;
    }
    decoder.CombineAlphaIfPossible();
    decoder.SplitAlphaIfPossible();
    // The count comes first, since GetTextureData(0, 0) asks for the first texture.
    if (decoder.TextureCount() > 0 && decoder.IsPowerOfTwo(decoder.Width * decoder.Height))
        TextureFormats::Unpack(decoder.Format, decoder.GetTextureData(0, 0), decoder.Width, decoder.Height);
    return 0;
}
