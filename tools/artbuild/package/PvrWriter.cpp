/*
 * Encodes an image as ETC1 in a PVR container, with a second surface for alpha where needed. After
 * the header, each level is written in turn, its colour surface before its alpha.
 */
#include "artbuild/package/PvrWriter.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/imaging/ImagingWrapper.h"
#include "engine/render/TextureFormat.h"
#include "runtime/io/Binary.h"
#include "runtime/io/MemoryStream.h"

namespace Art::PvrWriter {

Bytes WriteEtc1(const Image& image, Levels levels)
{
    constexpr uint32_t Etc1Format = 6;
    uint32_t width = image.Width, height = image.Height;
    const uint32_t surfaces = image.IsOpaque() ? 1 : 2;
    // Counts the halvings down to 1x1: 512x256 has bit_width(512) = 10 levels.
    const uint32_t levelCount = levels == Levels::All ? std::bit_width(std::max(width, height)) : 1;

    MemoryStream file;
    file.WriteText("PVR\x03");
    // Flags, format (two words), colour space, channel type, height, width, depth, surfaces, faces, levels, metadata.
    for (uint32_t word : {0u, Etc1Format, 0u, 0u, 0u, height, width, 1u, surfaces, 1u, levelCount, 0u})
        Binary::Write(file, word);

    Bytes pixels = TextureFormats::Pack(TextureFormat::RGBA32, image);
    for (uint32_t level = 0; level < levelCount; ++level) {
        if (level > 0) {
            // The shorter side reaches 1 first and has to stay there, not drop to 0.
            const uint32_t halfWidth = std::max(width / 2, 1u), halfHeight = std::max(height / 2, 1u);
            Bytes half(halfWidth * halfHeight * 4);
            Vessa::Imaging::ImagingWrapper::ResizeBilinearRGBA32(pixels, width, height, half, halfWidth, halfHeight);
            // Each level is made from the one before, so pixels and both sizes must change
            // together.
            std::tie(pixels, width, height) = std::tuple(std::move(half), halfWidth, halfHeight);
        }
        file.Write(ETC1Encoder::EncodeETC1(pixels, width, height));
        if (surfaces == 2)
            file.Write(ETC1Encoder::EncodeETC1Alpha(pixels, width, height));
    }
    return file.Take();
}

} // namespace Art::PvrWriter
