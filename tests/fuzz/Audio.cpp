#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

// Sounds and music come with the bundles that the content server sends: each input is decoded as a clip would be.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioClip clip("fuzz", Bytes(data, data + size));
    if (clip.Length() < 0)
        __builtin_trap();
    return 0;
}
