/*
 * Makes test pictures and measures what a codec does to them, with libpng as the independent
 * judge. Photograph supplies pixels that are the same on each run, WritePng turns raw rows into a
 * file, ReadPng turns a file back into RGBA, and Psnr puts a number on the difference between two
 * pictures. Rows are written top first but read back bottom first, so a round trip comes out
 * flipped.
 */
#pragma once

#include "runtime/Bytes.h"

#include <algorithm>
#include <cmath>
#include <png.h>

/// RGBA pixels with what a photograph has: slow changes of hue, hard edges of light, texture and grain.
inline Bytes Photograph(int side)
{
    Bytes pixels;
    // A fixed seed keeps the grain the same on each run. The product wraps at 32 bits, and the top
    // three bits add 0 to 7 to the light. With all terms at their extremes a colour stays between
    // 28 and 224, so the cast to a byte never wraps.
    uint32_t noise = 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            noise = noise * 1664525 + 1013904223;
            const double edge = std::sin(x * 0.045 + 2 * std::sin(y * 0.03)) * std::cos(y * 0.05) > 0.3 ? 45 : 0;
            const double light = 100 + edge + 22 * std::sin(x * 0.31) * std::sin(y * 0.23) + (noise >> 29);
            for (int c = 0; c < 3; ++c)
                pixels.push_back(uint8_t(light + 50 * std::sin(x * 0.011 * (c + 1) + y * 0.017 * (3 - c))));
            pixels.push_back(255);
        }
    }
    return pixels;
}

/// Peak signal-to-noise ratio of the colours of two RGBA pictures, in dB.
inline double Psnr(ByteSpan a, ByteSpan b)
{
    // Alpha is left out of both the sum and the count of samples. `b` must be at least as long as
    // `a`. Colours that are all off by one give about 48.1 dB, and equal pictures give infinity,
    // as the error is zero.
    double error = 0;
    for (size_t i = 0; i < a.size(); ++i)
        error += i % 4 == 3 ? 0 : std::pow(a[i] - b[i], 2);
    return 10 * std::log10(255.0 * 255 * (a.size() / 4 * 3) / error);
}

/// Has libpng write `rows` as they are. An indexed picture gets a full palette with three translucent entries.
inline Bytes WritePng(Bytes rows, int width, int height, int colorType, int bitDepth, int filters = PNG_ALL_FILTERS)
{
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const auto append = [](png_structp writer, png_bytep data, size_t size) {
        auto& out = *static_cast<Bytes*>(png_get_io_ptr(writer));
        out.insert(out.end(), data, data + size);
    };
    png_set_write_fn(png, &file, append, [](png_structp) {});
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, 0, 0);
    png_set_filter(png, 0, filters);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette;
        for (int i = 0; i < 1 << bitDepth; ++i)
            palette.push_back({png_byte(i * 7), png_byte(255 - i), png_byte(i * 31)});
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        const png_byte alphas[] = {0, 99, 200};
        // A one-bit palette has two entries, so it gets two alphas and not three.
        png_set_tRNS(png, info, alphas, std::min<int>(3, palette.size()), nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, &rows.at(y * png_get_rowbytes(png, info)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// What libpng makes of a file: RGBA, the bottom row first.
inline Bytes ReadPng(ByteSpan file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The reader moves the start of the local span forward as libpng asks for bytes.
    png_set_read_fn(png, &file, [](png_structp reader, png_bytep data, size_t size) {
        auto& rest = *static_cast<ByteSpan*>(png_get_io_ptr(reader));
        std::copy_n(rest.begin(), size, data);
        rest = rest.subspan(size);
    });
    png_read_info(png, info);
    // Palettes, low bit depths, 16-bit samples, grey and a missing alpha are all turned into four
    // bytes a pixel, which the stride below counts on.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
    const size_t stride = png_get_image_width(png, info) * 4, height = png_get_image_height(png, info);
    Bytes pixels(stride * height);
    // Counts down so that the file's first row lands at the end of the buffer. Rows are read in
    // one pass, which suits the pictures without interlacing that WritePng makes.
    for (size_t y = height; y-- > 0;)
        png_read_row(png, &pixels[y * stride], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}
