// Everything of the encoders that touches the engine's textures.

#include "assets/codecs/TextureEncoder.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/codecs/PvrtcCompress.h"
#include "assets/imaging/ImagingWrapper.h"
#include "engine/render/Texture2D.h"
#include "runtime/Bytes.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"

namespace {

// The encoders read four bytes a pixel, so an RGB24 source has to be widened first.
Bytes RgbaOf(Texture2D& texture)
{
    return TextureFormats::Pack(TextureFormat::RGBA32, texture.Pixels());
}

// The size comes from the source, so `data` must be the encoding in `format` of a picture with
// exactly those dimensions.
Handle<Texture2D> CompressedTexture(const Texture2D& source, TextureFormat format, ByteSpan data, std::string name)
{
    const auto texture = NewThing<Texture2D>(source.Width(), source.Height(), format, false);
    texture->LoadRawTextureData(data);
    texture->Apply(true);
    texture->SetName(std::move(name));
    return texture;
}

} // namespace

// Returns the mip levels one after another, largest first, or nothing if the pixels cannot be
// read. The levels below the first are scaled here and not taken from the source.
std::optional<Bytes> ETC1Encoder::EncodeBytes(Handle<Texture2D> source)
{
    if (!source->IsReadable())
        return std::nullopt;
    Bytes pixels = RgbaOf(*source);
    int width = source->Width(), height = source->Height();
    Bytes data = EncodeETC1(pixels, width, height);
    for (int level = 1; level < source->MipCount(); ++level) {
        // A side stops shrinking at 1 while the other goes on: 8 x 2 is followed by 4 x 1, 2 x 1
        // and 1 x 1.
        const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
        Bytes half(size_t(halfWidth) * halfHeight * 4);
        Vessa::Imaging::ImagingWrapper::ResizeBilinearRGBA32(pixels, width, height, half, halfWidth, halfHeight);
        // Pixels and size change together, since the next round scales from this level and not
        // from the full picture. The old pixels may go only now that the resize has read them.
        std::tie(pixels, width, height) = std::tuple(std::move(half), halfWidth, halfHeight);
        Append(data, EncodeETC1(pixels, width, height));
    }
    return data;
}

// Encodes the top level alone. The name is a placeholder that TextureEncoder::Compress replaces.
Handle<Texture2D> ETC1Encoder::Encode(Handle<Texture2D> source)
{
    if (!source->IsReadable())
        return nullptr;
    return CompressedTexture(*source, TextureFormat::ETC_RGB4,
                             EncodeETC1(RgbaOf(*source), source->Width(), source->Height()), "ETC1Encoder Default");
}

std::vector<uint8_t> PVRTCEncoder::EncodeToPVRTC(std::span<const uint8_t> rgba, int width, int height)
{
    return EncodeToPVRTC_software(rgba, width, height);
}

std::vector<uint8_t> PVRTCEncoder::EncodeToPVRTC_software(std::span<const uint8_t> rgba, int width, int height)
{
    return PvrtcCompress::EncodeRgba4Bpp(rgba, width, height);
}

// Sizes that EncodeRgb4Bpp refuses end in its exception, before a texture is created; Compress
// lets that exception through.
Handle<Texture2D> PVRTCEncoder::Encode(Handle<Texture2D> source)
{
    return CompressedTexture(*source, TextureFormat::PVRTC_RGB4,
                             PvrtcCompress::EncodeRgb4Bpp(RgbaOf(*source), source->Width(), source->Height()),
                             "PVRTCEncoder Default");
}

Handle<Texture2D> TextureEncoder::Compress(Handle<Texture2D> source, CompFormat target)
{
    if (!source) {
        Log::Info("Trying to compress a null texture?!?");
        return nullptr;
    }
    // Turns away sources in other formats, including ones that are compressed already.
    if (source->Format() != TextureFormat::RGB24 && source->Format() != TextureFormat::RGBA32)
        return nullptr;
    Handle<Texture2D> result;
    std::string_view suffix;
    switch (target) {
    case CompFormat::PVRTC:
        result = PVRTCEncoder::Encode(source);
        suffix = "_PVRTC_RT";
        break;
    case CompFormat::ETC1:
        result = ETC1Encoder::Encode(source);
        suffix = "_ETC1_RT";
        break;
    // Takes the same path as ETC1 but logs a failed encoding and an empty name; neither stops the
    // call.
    case CompFormat::Default:
        result = ETC1Encoder::Encode(source);
        if (!result)
            Log::Info("Compress tex is null");
        if (source->Name().empty())
            Log::Info("Name is null or empty!!");
        suffix = "_ETC1_RT";
        break;
    default: return nullptr; // a format of no name
    }
    // The ETC1 encoder returns null for an unreadable source. Otherwise a texture named "rock"
    // yields "rock_ETC1_RT" or "rock_PVRTC_RT".
    if (result)
        result->SetName(source->Name() + std::string(suffix));
    return result;
}
