#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// RGBA pixels in memory, the bottom row first; only the file codecs turn the rows. Usable on any thread.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;

    Image() = default;
    Image(int width, int height, Color32 fill = {});

    /// Reads a PNG or JPEG file; anything else, or a damaged file, gives none.
    static std::optional<Image> Decode(std::span<const std::uint8_t> file);
    /// Reads a plain PNG (8-bit RGB or RGBA, not interlaced, no colour space of its own) a band of at most `band`
    /// rows at a time from the top, for a picture too large to be held whole beside its copy in the driver. `begin`
    /// has the size before the first band; each band comes as an image, the bottom row first as in any, with the
    /// number of rows above it. None for another kind of file, which Decode reads; false for a damaged one, whose
    /// first bands may have come.
    static std::optional<bool> DecodePngInBands(std::span<const std::uint8_t> file, int band,
                                                const std::function<void(int width, int height)>& begin,
                                                const std::function<void(int above, const Image& rows)>& each);
    std::vector<std::uint8_t> EncodePng() const;
    /// The same PNG, written row by row into the file, which is replaced in one step; throws on failure.
    void SavePng(const std::string& path) const;
    /// The same PNG of a picture of `width` x `height` that is never held whole: `rows(above, count)` gives it a band
    /// at a time from the top, `count` rows with `above` rows above them, the bottom row first as in any image.
    static void SavePngInBands(const std::string& path, int width, int height, int band,
                               const std::function<Image(int above, int count)>& rows);
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;

    /// Throws outside the image.
    Color32& At(int x, int y) { return Pixels[IndexOf(x, y)]; }
    Color32 At(int x, int y) const { return Pixels[IndexOf(x, y)]; }
    bool IsOpaque() const;
    /// Copies `source` so that its lower left corner lies at (x, y); what falls outside is dropped.
    void Paste(const Image& source, int x, int y);
    /// The part `uv` of the image (0 to 1 across, y up) stretched over `width` x `height` pixels, filtered between
    /// the four nearest pixels and clamped at the edges, as a driver samples a picture drawn without mips.
    Image Resampled(Rect uv, int width, int height) const;

private:
    std::size_t IndexOf(int x, int y) const;
};
