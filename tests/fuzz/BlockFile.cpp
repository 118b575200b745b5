/*
 * Feeds the input to PlixLoader with tangent smoothing on; PlixLoaderException is the one refusal
 * caught here.
 */
#include "assets/plix/PlixLoader.h"
#include "assets/plix/PlixLoaderException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vessa::Plix::PlixLoader loader;
    loader.SmoothAnimationTangents = true;
    try {
        loader.Parse(ByteSpan(data, size));
    } catch (const Vessa::Plix::PlixLoaderException&) {
    }
    return 0;
}
