#include "assets/imaging/VantorTextureDecoder.h"

#include "assets/imaging/ImagingWrapper.h"
#include "engine/render/Texture2D.h"
#include "runtime/io/File.h"
#include "runtime/io/Stream.h"

namespace Vessa::Imaging {
namespace {

Image Halved(const Image& image)
{
    Image half(image.Width / 2, image.Height / 2);
    const auto rowOf = [&](int y) {
        return ByteSpan(&image.Pixels[size_t(y) * image.Width].R, size_t(image.Width) * 4);
    };
    for (int y = 0; y < half.Height; ++y)
        ImagingWrapper::ResizeBilinearRGBA32CacheLine(rowOf(2 * y), rowOf(2 * y + 1),
                                                      {&half.At(0, y).R, size_t(half.Width) * 4});
    return half;
}

} // namespace

void VantorTextureDecoder::Decode(Stream& stream, const OnHeaderReady&)
{
    Format = TextureFormat::RGBA32;
    RawDataList.assign(1, std::vector<Bytes>(1));
    _levels.clear();
    if (auto image = Image::Decode(stream.ReadToEnd()))
        _levels.push_back(std::move(*image));
}

Handle<Texture2D> VantorTextureDecoder::CreateTexture(bool mipmap, bool markNonReadable, int, int mipLevel,
                                                      int minTextureRes)
{
    if (_levels.empty())
        return NewThing<Texture2D>(2, 2, Format, mipmap);
    int level = 0;
    for (; level < mipLevel && _levels[level].Width > std::max(minTextureRes, 1) && _levels[level].Height > 1; ++level)
        if (level + 1 == std::ssize(_levels))
            _levels.push_back(Halved(_levels.back()));
    const Handle<Texture2D> texture = NewThing<Texture2D>(_levels[level], mipmap);
    // The levels stay here; a texture that nobody reads needs no copy of its own once the driver has it.
    texture->Apply(markNonReadable);
    return texture;
}

Bytes VantorTextureDecoder::GetStreamingTextureData(int, int) const
{
    return File::ReadAllBytes(Filename);
}

} // namespace Vessa::Imaging
