/*
 * Decodes the input as a PNG, with power-of-two output for every fourth input size.
 */
#include "assets/imaging/PngDecoder.h"
#include "runtime/io/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStream file(Bytes(data, data + size));
    Vessa::Imaging::PngDecoder decoder;
    decoder.OutputPowerOfTwo = size % 4 == 0;
    try {
        // Widened before multiplying, as 65536 by 65536 would overflow an int.
        decoder.Decode(file, [](int width, int height, int, const std::vector<int>&) {
            if (int64_t(width) * height > 512 * 512)
                throw OverflowError("Too slow to be worth the time");
        });
    } catch (const Error&) {
    }
    return 0;
}
