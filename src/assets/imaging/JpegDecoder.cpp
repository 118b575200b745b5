/*
 * Runs a JPEG backend through three callbacks and stores the rows bottom up, either in a buffer of
 * its own or straight in a caller's atlas. FillBuffer supplies input, OnHeader settles sizes and
 * format and allocates, and WriteScanline converts the rows, so the header has to arrive before
 * the first row. Exact halving happens while rows come in; other scaling waits until the picture
 * is complete. Decode finishes by compressing the buffer if the size allows it, whereas DecodeInto
 * leaves plain RGBA in the atlas.
 */
#include "assets/imaging/JpegDecoder.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/codecs/TextureEncoder.h"
#include "assets/imaging/ImagingWrapper.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/Stream.h"

#include <cstring>

namespace Vessa::Imaging {

void JpegDecoder::Decode(Stream& stream, const OnHeaderReady& onHeaderReady)
{
    _inputStream = &stream;
    // Only a starting value: OnHeader raises it to RGBA32 when the picture is going to be
    // compressed.
    Format = TextureFormat::RGB24;
    Decompress(onHeaderReady);
    _inputStream = nullptr;
    MaxMipLevel = 0;
    CompressTexture();
}

void JpegDecoder::DecodeInto(Stream& stream, PixelRegion atlas, const OnHeaderReady& onHeaderReady)
{
    _inputStream = &stream;
    _atlas = atlas;
    Format = TextureFormat::RGBA32;
    // Clears the stream and the atlas even if decoding throws, so that a later Decode does not
    // write into this caller's pixels.
    const ScopeExit done([this] {
        _inputStream = nullptr;
        _atlas.reset();
    });
    Decompress(onHeaderReady);
}

void JpegDecoder::Decompress(const OnHeaderReady& onHeaderReady)
{
    // Borrowed from the caller for the length of this call, hence the reset below.
    _onHeaderReady = &onHeaderReady;
    _y = 0;
    Log::Error("Decompress jpeg turbo");
    Backend([this](std::span<uint8_t> buffer) { return FillBuffer(buffer); }, BufferSize,
            [this](ByteSpan row) { WriteScanline(row); },
            [this](int width, int height, int depth, int samples) { OnHeader(width, height, depth, samples); });
    _onHeaderReady = nullptr;
    _inputBuffer = {};
    _bilinearCache = {};
    if (_needScaling && !_scanlineScaling)
        ResizeBilinear(_tempbuffer);
}

void JpegDecoder::OnHeader(int width, int height, int depth, int samples)
{
    // Checked before anything is allocated. The area is computed in 64 bits because the product of
    // two int sides can overflow.
    if (width <= 0 || height <= 0 || std::max(width, height) > MaxSide || int64_t(width) * height > 8192 * 8192)
        throw FormatError("A picture cannot be {} x {}", width, height);
    SourceWidth = width;
    SourceHeight = height;
    _samples = samples;
    if (OutputPowerOfTwo)
        SetTargetSize(std::max(NextPowerOfTwo(width) / 2, 1), std::max(NextPowerOfTwo(height) / 2, 1));
    if (_onHeaderReady && *_onHeaderReady)
        (*_onHeaderReady)(TargetWidth(), TargetHeight(), depth, std::vector(samples == 1 ? 1 : 3, 8));
    // Compared after the callback has run, so a target size set from within it still counts.
    _needScaling = TargetWidth() != width || TargetHeight() != height;
    // Rows can be halved as they arrive only if both sides are exactly twice the target: 640 x 480
    // to 320 x 240 qualifies, 641 x 480 does not.
    _scanlineScaling =
        ScanlineResizeIfPossible && _needScaling && TargetWidth() * 2 == width && TargetHeight() * 2 == height;
    if (_atlas) {
        if (_needScaling)
            throw NotSupportedError("Not supporting load into atlas if scaling is needed");
        Width = width;
        Height = height;
        // The last row needs its pixels but not a full stride: 10 x 3 pixels with a stride of 64
        // end at 2 * 64 + 40 = 168 bytes.
        if (_atlas->RowStride < size_t(Width) * 4 ||
            _atlas->BufferStart + (Height - 1) * _atlas->RowStride + Width * 4 > _atlas->Pixels.size())
            throw ArgumentError("The image does not fit into the atlas");
        return;
    }
    Width = _scanlineScaling ? TargetWidth() : width;
    Height = _scanlineScaling ? TargetHeight() : height;
    // The compressors take four bytes a pixel, so this has to be decided before the buffer and the
    // cache rows are sized.
    if (CanConvertToEtc1(Width, Height) || CanConvertToPvrtc(Width, Height))
        Format = TextureFormat::RGBA32;
    const size_t pixelBytes = Format == TextureFormat::RGBA32 ? 4 : 3;
    _tempbuffer.assign(size_t(Width) * Height * pixelBytes, 0);
    if (_scanlineScaling)
        _bilinearCache.fill(Bytes(size_t(width) * pixelBytes));
}

size_t JpegDecoder::FillBuffer(std::span<uint8_t> buffer)
{
    _inputBuffer.resize(BufferSize);
    const size_t count =
        _inputStream ? _inputStream->Read(std::span(_inputBuffer).first(std::min(buffer.size(), BufferSize))) : 0;
    std::memcpy(buffer.data(), _inputBuffer.data(), count);
    return count;
}

std::span<uint8_t> JpegDecoder::OutputRow(int y)
{
    // Row 0 goes to the end of the region, since the picture is stored bottom up. With a height of
    // 4, y = 0 selects row 3.
    if (_atlas)
        return _atlas->Pixels.subspan(_atlas->BufferStart + (Height - 1 - y) * _atlas->RowStride, size_t(Width) * 4);
    const size_t stride = _tempbuffer.size() / Height;
    return std::span(_tempbuffer).subspan((Height - 1 - y) * stride, stride);
}

void JpegDecoder::WriteScanline(ByteSpan row)
{
    if ((_tempbuffer.empty() && !_atlas) || _y >= SourceHeight)
        return;
    if (!_scanlineScaling) {
        ConvertRow(row, OutputRow(_y++));
        return;
    }
    // Even rows go to the first cache row and odd ones to the second. An odd row completes the
    // pair: source rows 6 and 7 become output row 3.
    ConvertRow(row, _bilinearCache[_y % 2]);
    if (_y++ % 2 == 1 && _targetLine < Height) {
        const auto halve = Format == TextureFormat::RGBA32 ? ImagingWrapper::ResizeBilinearRGBA32CacheLine
                                                           : ImagingWrapper::ResizeBilinearRGB24CacheLine;
        halve(_bilinearCache[0], _bilinearCache[1], OutputRow(_targetLine++));
    }
}

void JpegDecoder::ConvertRow(ByteSpan row, std::span<uint8_t> pixels) const
{
    const bool rgba = Format == TextureFormat::RGBA32;
    // Limits the work to the pixels that both sides hold, so a short row is converted as far as it
    // goes instead of throwing. Sample counts other than 1 and 3 write nothing.
    const size_t count = std::min(row.size() / std::max(_samples, 1), pixels.size() / (rgba ? 4 : 3));
    if (_samples == 1 && rgba)
        return ImagingWrapper::TransformGrey8_32(row, pixels.first(count * 4));
    if (_samples == 3 && rgba)
        return ImagingWrapper::TransformColor24_32(row, pixels.first(count * 4));
    if (_samples == 3)
        return static_cast<void>(std::memcpy(pixels.data(), row.data(), count * 3));
    if (_samples == 1)
        for (size_t i = 0; i < count; ++i)
            std::memset(&pixels[i * 3], row[i], 3);
}

void JpegDecoder::CompressTexture()
{
    RawDataList.assign(1, {});
    // Format is tested too because it tells whether the buffer really has four bytes a pixel. ETC1
    // wins where both compressions are possible.
    if (Format == TextureFormat::RGBA32 && CanConvertToEtc1(Width, Height)) {
        RawDataList[0].push_back(ETC1Encoder::EncodeETC1(_tempbuffer, Width, Height));
        Format = TextureFormat::ETC_RGB4;
        MipMap = false;
    } else if (Format == TextureFormat::RGBA32 && CanConvertToPvrtc(Width, Height)) {
        RawDataList[0].push_back(PVRTCEncoder::EncodeToPVRTC(_tempbuffer, Width, Height));
        Format = TextureFormat::PVRTC_RGBA4;
    } else {
        RawDataList[0].push_back(std::move(_tempbuffer));
    }
    _tempbuffer = {};
}

} // namespace Vessa::Imaging
