/*
 * Chooses a decoder by a file's first bytes and holds what the decoders share: the source stream,
 * raw and compressed levels, target size and device checks. Create attaches the stream, Decode
 * fills RawDataList through the derived class, and CreateTexture uploads a level that
 * GetTextureData supplies. In streaming mode that level comes from the derived class on demand
 * instead.
 */
#include "assets/imaging/TextureDecoder.h"

#include "assets/imaging/ImagingWrapper.h"
#include "assets/imaging/PvrDecoder.h"
#include "assets/imaging/Texture2DExtensions.h"
#include "assets/imaging/VantorTextureDecoder.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/BuildPlatform.h"
#include "runtime/Log.h"
#include "runtime/formats/Gzip.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/MemoryStream.h"

#include <bit>

namespace Vessa::Imaging {
namespace {

constexpr int SignatureLength = 8;
constexpr int SmallestWorthEncoding = 256;
constexpr int SmallestWorthCompressing = 512;

constexpr bool IsAndroid()
{
    using enum BuildPlatform::Platform;
    return BuildPlatform::GetCurrentPlatform() == ggl || BuildPlatform::GetCurrentPlatform() == amz;
}

// PNG needs all eight signature bytes to match, while JPEG is known by two; both go to the same
// decoder.
Ptr<TextureDecoder> DecoderFor(std::string_view start)
{
    if (start.starts_with("\x89PNG\r\n\x1A\n") || start.starts_with("\xFF\xD8"))
        return New<VantorTextureDecoder>();
    if (start.starts_with("\x13\xAB\xA1\x5C"))
        throw NotSupportedError("astc format");
    if (start.starts_with("PVR\x03"))
        return New<PvrDecoder>();
    throw NotSupportedError("Not supported format");
}

} // namespace

TextureDecoder::~TextureDecoder() = default;

// Looks at the signature and steps back, so the decoder starts at the first byte of the file. That
// is why the stream must be able to seek. Fewer than 8 remaining bytes are refused, even for
// formats with shorter signatures.
Ptr<TextureDecoder> TextureDecoder::Create(Ptr<Stream> stream)
{
    if (!stream->CanSeek())
        throw StateError("Stream is nonseekable");
    if (stream->Length() - stream->Position() < SignatureLength)
        throw StateError("Not enough data to determine image format, length < {}", SignatureLength);
    const Bytes start = stream->ReadBytes(SignatureLength);
    stream->Seek(-SignatureLength, SeekOrigin::Current);
    auto decoder = DecoderFor(AsText(start));
    decoder->_stream = std::move(stream);
    return decoder;
}

Ptr<TextureDecoder> TextureDecoder::Create(const std::string& filename, bool streamMode)
{
    auto decoder = Create(New<FileStream>(filename));
    // Kept because a streaming decoder closes its stream and opens the file again by this name.
    decoder->Filename = filename;
    decoder->StreamingMode = streamMode;
    return decoder;
}

// Decodes at once and drops the stream, so the result no longer needs the file's bytes.
Ptr<TextureDecoder> TextureDecoder::FromBytes(Bytes file)
{
    auto decoder = Create(New<MemoryStream>(std::move(file)));
    decoder->Decode();
    decoder->CloseStream();
    return decoder;
}

void TextureDecoder::Decode()
{
    const Ptr<Stream> stream = _stream; // A streaming decoder lets go of it meanwhile.
    Decode(*stream);
}

void TextureDecoder::SetTargetSize(int width, int height)
{
    _targetWidth = width;
    _targetHeight = height;
}

int TextureDecoder::GetMipLevel(int targetWidth) const
{
    if (targetWidth >= Width || Width <= 0 || TargetWidth() >= Width)
        return 0;
    int level = 0;
    // Goes down while the next level would still be wider than the target. From 1024 with a target
    // of 200 it passes 512 and stops at 256, level 2, because 128 would be too narrow.
    for (int width = Width; width > 1 && TargetWidth() < width / 2; width /= 2)
        ++level;
    return level;
}

Bytes TextureDecoder::GetTextureData(int textureIndex, int mipLevel) const
{
    // An empty entry means that the surface was not compressed, and the lookup falls through. Bad
    // indices into RawDataList throw from `at`.
    if (size_t(textureIndex) < _compressedRawData.size() && !_compressedRawData[textureIndex].empty())
        return Gzip::Decompress(_compressedRawData[textureIndex]);
    return StreamingMode ? GetStreamingTextureData(textureIndex, mipLevel) : RawDataList.at(textureIndex).at(mipLevel);
}

Bytes TextureDecoder::GetStreamingTextureData(int, int) const
{
    throw NotSupportedError("Operation Unsupported:");
}

Handle<Texture2D> TextureDecoder::CreateTexture(bool mipmap, bool markNonReadable, int index, int mipLevel,
                                                int minTextureRes)
{
    // Caps the request at the last level: 5 of 3 levels becomes 2. A negative level turns huge as
    // unsigned and is capped too, and the inner maximum keeps a level count of 0 from wrapping.
    const int wanted = static_cast<int>(std::min(unsigned(mipLevel), std::max(MaxMipLevel, 1u) - 1));
    int level = 0;
    // Stops early at the first level no wider than `minTextureRes`; 0 lifts that limit.
    while (level < wanted && (minTextureRes == 0 || GetWidth(level) > minTextureRes))
        ++level;
    const auto texture =
        NewThing<Texture2D>(std::max(GetWidth(level), 1), std::max(GetHeight(level), 1), Format, mipmap);
    Texture2DExtensions::LoadImageRaw(texture, *this, index, markNonReadable, level);
    texture->SetName("NewlyCreated");
    return texture;
}

// Expects the pixels at source size, and leaves formats other than RGB24 and RGBA32 untouched.
// Width and Height change last, to match the new buffer.
void TextureDecoder::ResizeBilinear(Bytes& pixels)
{
    if (Format != TextureFormat::RGB24 && Format != TextureFormat::RGBA32)
        return;
    const int channels = Format == TextureFormat::RGB24 ? 3 : 4;
    Bytes resized(size_t(TargetWidth()) * TargetHeight() * channels);
    const auto resize = channels == 3 ? ImagingWrapper::ResizeBilinearRGB24 : ImagingWrapper::ResizeBilinearRGBA32;
    resize(pixels, SourceWidth, SourceHeight, resized, TargetWidth(), TargetHeight());
    pixels = std::move(resized);
    Width = TargetWidth();
    Height = TargetHeight();
}

void TextureDecoder::CompressRawData()
{
    Log::Info("Compressing raw data");
    // Sized before the early return, so that old entries are dropped and small pictures are served
    // from RawDataList. The larger side decides, so 512 x 16 is compressed.
    _compressedRawData.assign(RawDataList.size(), {});
    if (std::max(Width, Height) < SmallestWorthCompressing)
        return;
    for (size_t surface = 0; surface < RawDataList.size(); ++surface)
        if (!RawDataList[surface].empty())
            _compressedRawData[surface] = Gzip::Compress(RawDataList[surface].front());
}

void TextureDecoder::ClearTemporaries()
{
    RawDataList.clear();
    _compressedRawData.clear();
}

// May be called repeatedly, since the pointer is cleared after the first close.
void TextureDecoder::CloseStream()
{
    if (_stream)
        _stream->Close();
    _stream = nullptr;
}

void TextureDecoder::FreeResources()
{
    CloseStream();
    ClearTemporaries();
}

// ETC1 works in blocks of 4 x 4, so both sides must be multiples of 4. The larger side is held
// against the minimum, so 256 x 4 passes.
bool TextureDecoder::CanConvertToEtc1(int width, int height) const
{
    return ConvertToEtc1IfPossible && width % 4 == 0 && height % 4 == 0 &&
           std::max(width, height) >= SmallestWorthEncoding && IsAndroid() &&
           TextureFormats::IsSupported(TextureFormat::ETC_RGB4);
}

// Stricter than the ETC1 test: 512 x 512 passes, while 512 x 256 and 600 x 600 do not.
bool TextureDecoder::CanConvertToPvrtc(int width, int height) const
{
    return ConvertToPvrtcIfPossible && width == height && IsPowerOfTwo(width) && width >= SmallestWorthEncoding &&
           BuildPlatform::GetCurrentPlatform() == BuildPlatform::Platform::ios &&
           TextureFormats::IsSupported(TextureFormat::PVRTC_RGBA4);
}

// A power of two stays as it is: 512 gives 512 and 600 gives 1024. Zero and negative sizes give 0.
int TextureDecoder::NextPowerOfTwo(int x)
{
    return x <= 0 ? 0 : static_cast<int>(std::bit_ceil(unsigned(x)));
}

} // namespace Vessa::Imaging
