#include "engine/render/Image.h"
#include "runtime/Bytes.h"

// Contest pictures come from other players' devices, through the back end: whatever a picture says of its size, the
// decoder must refuse it or give that many pixels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes file(data, data + size);
    // Most inputs are steered to the JPEG decoder; the rest reach the PNG one behind the same door.
    if (size >= 2 && size % 8 != 0) {
        file[0] = 0xFF;
        file[1] = 0xD8;
    }
    if (const std::optional<Image> image = Image::Decode(file))
        if (image->Width <= 0 || image->Height <= 0 || image->Pixels.size() != size_t(image->Width) * image->Height)
            __builtin_trap();
    return 0;
}
