#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <cstdint>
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
    std::vector<std::uint8_t> EncodePng() const;
    /// The same PNG, written row by row into the file, which is replaced in one step; throws on failure.
    void SavePng(const std::string& path) const;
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
