#pragma once

#include "assets/imaging/TextureDecoder.h"

#include <array>

namespace Vessa::Imaging {

/// Decodes a PNG file from a stream that can seek to RGBA, bottom row first, holding only two rows of
/// the inflated data. It can scale to the target size and encode the result for the device.
/// A header that it cannot serve throws; damaged image data leaves the remaining rows transparent.
/// TextureDecoder::Create does not choose it: make it directly.
class PngDecoder : public TextureDecoder {
public:
    enum class ColorType : uint8_t {
        Greyscale = 0,
        Truecolor = 2,
        IndexedColor = 3,
        GreyscaleWithAlpha = 4,
        TruecolorWithAlpha = 6
    };

    using Region = PixelRegion;

    using TextureDecoder::Decode;
    void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) override;
    /// Writes into the caller's atlas and keeps nothing. The only scaling that it can do is halving.
    void DecodeInto(Stream& stream, Region atlas, const OnHeaderReady& onHeaderReady = {});

private:
    struct Chunk {
        int64_t Position;
        size_t Length;
    };
    class RowAssembler;

    void Prepass(Stream& stream, const OnHeaderReady& onHeaderReady);
    void DecodeHeader(Stream& stream, const OnHeaderReady& onHeaderReady);
    void ReadPalette(ByteSpan colors);
    void ReadTransparency(ByteSpan alphas);
    bool NeedsScaling() const { return TargetWidth() != SourceWidth || TargetHeight() != SourceHeight; }
    bool HalvesRows() const;
    void Decompress(Stream& stream, Region output);
    void ConvertRow(ByteSpan row, std::span<uint8_t> rgba) const;
    void CompressTexture(Bytes pixels);

    ColorType _colorType{};
    int _bitDepth = 0;
    int _samples = 0;
    std::optional<std::array<uint8_t, 1024>> _palette;
    std::vector<Chunk> _imageChunks;
};

} // namespace Vessa::Imaging
