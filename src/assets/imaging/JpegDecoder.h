#pragma once

#include "assets/imaging/JpegTurboWrapper.h"
#include "assets/imaging/TextureDecoder.h"

namespace Vessa::Imaging {

/// Decodes a JPEG file row by row through a decompressor, to RGB, or to RGBA when the result is to be
/// encoded for the device, and can halve the picture as the rows come. Nothing chooses it: the engine
/// decodes JPEG files itself, and this build has no decompressor, so it decodes nothing by default.
class JpegDecoder : public TextureDecoder {
public:
    static constexpr size_t BufferSize = 4096;

    using Decompressor = std::function<void(const JpegTurboWrapper::FillBuffer&, size_t,
                                            const JpegTurboWrapper::WriteScanline&, const JpegTurboWrapper::Header&)>;
    /// What drives the callbacks below.
    Decompressor Backend = JpegTurboWrapper::Decompress;

    using TextureDecoder::Decode;
    void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) override;
    /// Writes RGBA rows into the caller's atlas and keeps nothing; a picture that would need scaling is refused.
    void DecodeInto(Stream& stream, PixelRegion atlas, const OnHeaderReady& onHeaderReady = {});

    // What the decompressor calls.
    void OnHeader(int width, int height, int depth, int samples);
    size_t FillBuffer(std::span<uint8_t> buffer);
    void WriteScanline(ByteSpan row);

private:
    void Decompress(const OnHeaderReady& onHeaderReady);
    /// Turns a row of `_samples` bytes a pixel into the output's format; other sample counts write nothing.
    void ConvertRow(ByteSpan row, std::span<uint8_t> pixels) const;
    std::span<uint8_t> OutputRow(int y);
    void CompressTexture();

    Stream* _inputStream = nullptr;
    const OnHeaderReady* _onHeaderReady = nullptr;
    Bytes _tempbuffer;
    std::optional<PixelRegion> _atlas;
    bool _needScaling = false;
    bool _scanlineScaling = false;
    int _y = 0;
    int _targetLine = 0;
    int _samples = 0;
    Bytes _inputBuffer;
    std::array<Bytes, 2> _bilinearCache;
};

} // namespace Vessa::Imaging
