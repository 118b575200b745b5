/*
 * Widens rows of decoded pixels to RGBA and scales pictures, working on the caller's buffers
 * without keeping state. The fixed layouts share Transform, which takes the pixel conversion as a
 * function; palette rows have a loop of their own because several indices may share a byte.
 * Scaling comes in two forms: HalveRow averages squares of four pixels for callers that hold two
 * rows at a time, and ResizeBilinear handles arbitrary sizes but needs the whole picture.
 */
#include "assets/imaging/ImagingWrapper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace Vessa::Imaging::ImagingWrapper {
namespace {

void RequireSize(size_t available, size_t needed)
{
    if (available < needed)
        throw std::invalid_argument("The row is too short");
}

using Pixel = std::array<uint8_t, 4>;

template <size_t SourceBytes, class Convert> void Transform(Source row, Dest dest, Convert convert)
{
    // The destination sets the number of pixels. A row too short for them throws before anything
    // is written.
    const size_t count = dest.size() / 4;
    RequireSize(row.size(), count * SourceBytes);
    // The restrict qualifiers promise the compiler that the buffers do not overlap, so a row
    // cannot be widened in place.
    const uint8_t* __restrict in = row.data();
    uint8_t* __restrict out = dest.data();
    for (size_t i = 0; i < count; ++i) {
        const Pixel pixel = convert(in + i * SourceBytes);
        std::memcpy(out + i * 4, pixel.data(), 4);
    }
}

/// The two source pixels between which a destination pixel's centre falls.
struct Tap {
    size_t First, Second;
    float Blend;
};

Tap TapAt(int position, int size, int destSize)
{
    // Maps pixel centres and not corners, which keeps the scaled picture from shifting. From 4
    // pixels to 2, position 0 gives 0.5 * 4 / 2 - 0.5 = 0.5, halfway between pixels 0 and 1. From
    // 2 to 4 it gives -0.25, which the clamp turns into the edge pixel.
    const float centre = std::clamp((position + 0.5f) * size / destSize - 0.5f, 0.0f, size - 1.0f);
    const int first = std::min(static_cast<int>(centre), size - 1);
    // At the last pixel both taps are the same one, so nothing past the edge is read.
    return {size_t(first), size_t(std::min(first + 1, size - 1)), centre - first};
}

template <size_t Channels> void HalveRow(Source upper, Source lower, Dest dest)
{
    RequireSize(std::min(upper.size(), lower.size()), dest.size() * 2);
    for (size_t i = 0; i < dest.size(); ++i) {
        // Finds the same channel in the left pixel of the source pair. With three channels, i = 4
        // is channel 1 of pixel 1 and reads bytes 7 and 10, in pixels 2 and 3. The 2 added below
        // rounds the average to nearest.
        const size_t left = i / Channels * Channels * 2 + i % Channels;
        dest[i] =
            static_cast<uint8_t>((upper[left] + upper[left + Channels] + lower[left] + lower[left + Channels] + 2) / 4);
    }
}

template <int channels>
void ResizeBilinear(Source source, int width, int height, Dest dest, int destWidth, int destHeight)
{
    RequireSize(source.size(), size_t(width) * height * channels);
    RequireSize(dest.size(), size_t(destWidth) * destHeight * channels);
    auto out = dest.begin();
    for (int y = 0; y < destHeight; ++y) {
        const Tap rows = TapAt(y, height, destHeight);
        for (int x = 0; x < destWidth; ++x) {
            const Tap columns = TapAt(x, width, destWidth);
            for (int c = 0; c < channels; ++c) {
                // Blends along one source row; the two results are then blended down the column.
                // They stay in floating point until the end, where 0.5 is added because the cast
                // cuts off the fraction.
                const auto along = [&](size_t row) {
                    const float left = source[(row * width + columns.First) * channels + c];
                    return left + (source[(row * width + columns.Second) * channels + c] - left) * columns.Blend;
                };
                const float first = along(rows.First);
                *out++ = static_cast<uint8_t>(first + (along(rows.Second) - first) * rows.Blend + 0.5f);
            }
        }
    }
}

} // namespace

void TransformColor8_bpp_32(Source row, Dest dest, Palette palette, int bitDepth)
{
    const size_t pixels = dest.size() / 4;
    // Unusable arguments leave `dest` untouched, where Transform would throw for a row too short.
    if (pixels < 1 || row.empty() || bitDepth < 1 || bitDepth > 8)
        return;
    // Each byte holds 8 / depth indices, the last in its lowest bits.
    const int perByte = 8 / bitDepth;
    // At depth 2 the shifts are 6, 4, 2 and 0, so the byte 0xE4 gives the indices 3, 2, 1, 0. At
    // depth 3 a byte holds two indices and its top two bits are skipped.
    const int mask = (1 << bitDepth) - 1;
    size_t written = 0;
    for (size_t byte = 0; byte < row.size() && written < pixels; ++byte)
        for (int shift = bitDepth * (perByte - 1); shift >= 0 && written < pixels; shift -= bitDepth, ++written) {
            // An index is at most 255, so its four bytes always lie within the 1024 of the
            // palette.
            const int index = row[byte] >> shift & mask;
            std::memcpy(dest.data() + written * 4, palette.data() + index * 4, 4);
        }
}

void TransformColor8_32(Source row, Dest dest, Palette palette)
{
    TransformColor8_bpp_32(row, dest, palette, 8);
}

void TransformGrey8_32(Source row, Dest dest)
{
    Transform<1>(row, dest, [](const uint8_t* p) { return Pixel{p[0], p[0], p[0], 255}; });
}

void TransformLA16_32(Source row, Dest dest)
{
    Transform<2>(row, dest, [](const uint8_t* p) { return Pixel{p[0], p[0], p[0], p[1]}; });
}

void TransformColor24_32(Source row, Dest dest)
{
    Transform<3>(row, dest, [](const uint8_t* p) { return Pixel{p[0], p[1], p[2], 255}; });
}

void TransformColor32_16bpp_32(Source row, Dest dest)
{
    // Keeps the high byte of each channel, which comes first, and drops the low one: 0x12 0x34
    // becomes 0x12.
    Transform<8>(row, dest, [](const uint8_t* p) { return Pixel{p[0], p[2], p[4], p[6]}; });
}

void ResizeBilinearRGBA32CacheLine(Source upper, Source lower, Dest dest)
{
    HalveRow<4>(upper, lower, dest);
}

void ResizeBilinearRGB24CacheLine(Source upper, Source lower, Dest dest)
{
    HalveRow<3>(upper, lower, dest);
}

void ResizeBilinearRGBA32(Source source, int width, int height, Dest dest, int destWidth, int destHeight)
{
    ResizeBilinear<4>(source, width, height, dest, destWidth, destHeight);
}

void ResizeBilinearRGB24(Source source, int width, int height, Dest dest, int destWidth, int destHeight)
{
    ResizeBilinear<3>(source, width, height, dest, destWidth, destHeight);
}

} // namespace Vessa::Imaging::ImagingWrapper
