#pragma once

#include "engine/render/Image.h"
#include "runtime/Enum.h"

/// The numbers are stored in files and reported to servers. Byte order is as named; 16-bit pixels are little-endian.
enum class TextureFormat {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_4x4 = 48,
};
DESCRIBE_ENUM(TextureFormat, Alpha8, ARGB4444, RGB24, RGBA32, ARGB32, RGB565, DXT1, DXT5, RGBA4444, PVRTC_RGB2,
              PVRTC_RGBA2, PVRTC_RGB4, PVRTC_RGBA4, ETC_RGB4, ETC2_RGB, ETC2_RGBA1, ETC2_RGBA8, ASTC_4x4)

namespace TextureFormats {

/// Whether raw data of the format can be loaded and drawn. Any number may be asked about.
bool IsSupported(TextureFormat format);
bool IsCompressed(TextureFormat format);
bool HasAlpha(TextureFormat format);
/// The bytes of one level, in whole blocks.
std::size_t ByteSize(TextureFormat format, int width, int height);

/// The pixels of one level; none for a format that only the graphics driver can decode.
std::optional<Image> Unpack(TextureFormat format, std::span<const std::uint8_t> data, int width, int height);
/// Throws for a compressed format.
std::vector<std::uint8_t> Pack(TextureFormat format, const Image& image);

}
