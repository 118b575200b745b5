/*
 * Describes the layout of each texture format in one table and does its sums and conversions from
 * that. Every question about a format looks up its row: plain formats count as blocks of one
 * pixel, so a single formula gives the size of both kinds. Unpack turns raw bytes into RGBA
 * pixels, by channel shifts or a block decoder, and Pack does the reverse for plain formats only.
 */
#include "engine/render/TextureFormat.h"

#include "engine/render/BlockDecoders.h"
#include "engine/render/gl/Gl.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

/// Where a channel lies in a little-endian pixel. A channel without bits reads as full.
struct Channel {
    // Counted from the lowest bit of the pixel.
    int Shift = 0;
    int Bits = 0;

    std::uint8_t Read(std::uint32_t pixel) const
    {
        // Stretches the channel to 0..255 and rounds: 16 of 5 bits gives (16 * 255 + 15) / 31 =
        // 132. Without bits `top` is 0, and the test keeps that from becoming a division by zero.
        const std::uint32_t top = (1u << Bits) - 1;
        return Bits == 0 ? 255 : ((pixel >> Shift & top) * 255 + top / 2) / top;
    }
    // The reverse of Read: 132 into 5 bits gives (132 * 31 + 127) / 255 = 16. A channel without
    // bits adds nothing to the pixel.
    std::uint32_t Write(std::uint8_t value) const { return (value * ((1u << Bits) - 1) + 127) / 255 << Shift; }
};

using BlockDecoder = std::vector<std::uint8_t> (*)(std::span<const std::uint8_t>, int, int);

// For a plain format a block is one pixel and `BlockBytes` its size. A `BlockWidth` above 1 is
// what marks a format as compressed, and `FewestBlocks` is a minimum for each side, not for the
// whole.
struct Layout {
    TextureFormat Format;
    int BlockBytes;
    bool Alpha;
    Channel R{}, G{}, B{}, A{};
    int BlockWidth = 1;
    int BlockHeight = 1;
    int FewestBlocks = 1;
    BlockDecoder Decode = nullptr;
};

constexpr Layout Blocks(TextureFormat format, int bytes, bool alpha, BlockDecoder decode = nullptr, int width = 4,
                        int fewest = 1)
{
    return {format, bytes, alpha, {}, {}, {}, {}, width, 4, fewest, decode};
}

using enum TextureFormat;

// The channels stand in the order R, G, B, A, whatever the format's name. Alpha8 gives its colours
// no bits, so they read as white; RGB565 and RGB24 read as opaque in the same way.
constexpr Layout Layouts[] = {
    {Alpha8, 1, true, {}, {}, {}, {0, 8}},
    {ARGB4444, 2, true, {8, 4}, {4, 4}, {0, 4}, {12, 4}},
    {RGBA4444, 2, true, {12, 4}, {8, 4}, {4, 4}, {0, 4}},
    {RGB565, 2, false, {11, 5}, {5, 6}, {0, 5}},
    {RGB24, 3, false, {0, 8}, {8, 8}, {16, 8}},
    {RGBA32, 4, true, {0, 8}, {8, 8}, {16, 8}, {24, 8}},
    {ARGB32, 4, true, {8, 8}, {16, 8}, {24, 8}, {0, 8}},
    Blocks(DXT1, 8, false),
    Blocks(DXT5, 16, true),
    Blocks(PVRTC_RGB2, 8, false, nullptr, 8, 2),
    Blocks(PVRTC_RGBA2, 8, true, nullptr, 8, 2),
    Blocks(PVRTC_RGB4, 8, false, DecodePvrtc4, 4, 2),
    Blocks(PVRTC_RGBA4, 8, true, DecodePvrtc4, 4, 2),
    Blocks(ETC_RGB4, 8, false),
    Blocks(ETC2_RGB, 8, false),
    Blocks(ETC2_RGBA1, 8, true),
    Blocks(ETC2_RGBA8, 16, true),
    Blocks(ASTC_4x4, 16, true),
};

const Layout* FindLayout(TextureFormat format)
{
    const Layout* layout = std::ranges::find(Layouts, format, &Layout::Format);
    return layout == std::end(Layouts) ? nullptr : layout;
}

const Layout& LayoutOf(TextureFormat format)
{
    if (const Layout* layout = FindLayout(format))
        return *layout;
    // An unknown format throws here, while IsSupported asks FindLayout and simply answers no.
    throw std::invalid_argument("Unknown texture format " + std::to_string(int(format)));
}

}

bool TextureFormats::IsSupported(TextureFormat format)
{
    const Layout* layout = FindLayout(format);
    // The driver matters only for blocks that have no decoder here.
    return layout && (layout->BlockWidth == 1 || layout->Decode || Gl::CompressedFormat(format) != 0);
}

bool TextureFormats::IsCompressed(TextureFormat format)
{
    return LayoutOf(format).BlockWidth > 1;
}

bool TextureFormats::HasAlpha(TextureFormat format)
{
    return LayoutOf(format).Alpha;
}

std::size_t TextureFormats::ByteSize(TextureFormat format, int width, int height)
{
    const Layout& layout = LayoutOf(format);
    const auto blocks = [&](int pixels, int side) {
        // Rounds up to whole blocks: DXT1 at 10 x 6 takes 3 x 2 blocks, 48 bytes. PVRTC_RGB4 at 4
        // x 4 would need one block but takes the least of 2 x 2, 32 bytes.
        return std::size_t(std::max((pixels + side - 1) / side, layout.FewestBlocks));
    };
    return blocks(width, layout.BlockWidth) * blocks(height, layout.BlockHeight) * layout.BlockBytes;
}

std::optional<Image> TextureFormats::Unpack(TextureFormat format, std::span<const std::uint8_t> data, int width,
                                            int height)
{
    const Layout& layout = LayoutOf(format);
    // Checked before the formats without a decoder return, so their callers can rely on the size
    // too. Surplus bytes are ignored.
    if (data.size() < ByteSize(format, width, height))
        throw std::invalid_argument("Not enough data for a texture of that size");
    if (layout.BlockWidth > 1 && !layout.Decode)
        return std::nullopt;

    Image image(width, height);
    if (format == RGBA32) {
        // The format's bytes lie just as Color32 keeps them, so they are copied in one go.
        std::memcpy(image.Pixels.data(), data.data(), image.Pixels.size() * 4);
    } else if (layout.Decode) {
        std::memcpy(image.Pixels.data(), layout.Decode(data, width, height).data(), image.Pixels.size() * 4);
    } else {
        const std::uint8_t* source = data.data();
        for (Color32& color : image.Pixels) {
            if (format == RGB24) {
                color = {source[0], source[1], source[2], 255};
            } else {
                // Starts at zero because the copy fills only the low bytes, two for RGB565: 0xF800
                // reads as red 255, green 0, blue 0 and alpha 255.
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, source, layout.BlockBytes);
                color = {layout.R.Read(pixel), layout.G.Read(pixel), layout.B.Read(pixel), layout.A.Read(pixel)};
            }
            source += layout.BlockBytes;
        }
    }
    return image;
}

std::vector<std::uint8_t> TextureFormats::Pack(TextureFormat format, const Image& image)
{
    const Layout& layout = LayoutOf(format);
    if (layout.BlockWidth > 1)
        throw std::invalid_argument("Pixels cannot be packed into a compressed format");
    std::vector<std::uint8_t> data(image.Pixels.size() * layout.BlockBytes);
    std::uint8_t* target = data.data();
    for (const Color32 color : image.Pixels) {
        const std::uint32_t pixel =
            layout.R.Write(color.R) | layout.G.Write(color.G) | layout.B.Write(color.B) | layout.A.Write(color.A);
        // Copies the low bytes, so it counts on a little-endian machine, as Unpack does. Narrow
        // channels lose detail: green 100 is stored as 25 in RGB565 and reads back as 101.
        std::memcpy(target, &pixel, layout.BlockBytes);
        target += layout.BlockBytes;
    }
    return data;
}
