#include "assets/imaging/VantorTextureDecoder.h"

#include "assets/imaging/ImagingWrapper.h"
#include "engine/render/Texture2D.h"
#include "runtime/io/File.h"
#include "runtime/io/Stream.h"

namespace Vessa::Imaging {
namespace {

/// A picture smaller than this keeps level 0 whatever is made of it: its file would save little.
constexpr int SmallestWorthReleasing = 256;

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

VantorTextureDecoder::Level VantorTextureDecoder::LevelOf(Image image)
{
    const bool opaque = image.IsOpaque();
    return {New<const Image>(std::move(image)), opaque};
}

void VantorTextureDecoder::Decode(Stream& stream, const OnHeaderReady&)
{
    Format = TextureFormat::RGBA32;
    RawDataList.assign(1, std::vector<Bytes>(1));
    _levels.clear();
    _file.clear();
    _lentFullSize.reset();
    _wantedLevels = 0;
    _fullWidth = _fullHeight = 0;
    Bytes file = stream.ReadToEnd();
    if (auto image = Image::Decode(file)) {
        _fullWidth = image->Width;
        _fullHeight = image->Height;
        _levels.push_back(LevelOf(std::move(*image)));
        if (std::max(_fullWidth, _fullHeight) >= SmallestWorthReleasing)
            _file = std::move(file);
    }
}

bool VantorTextureDecoder::RestoreFullSize()
{
    if (_levels[0].Pixels)
        return true;
    if ((_levels[0].Pixels = _lentFullSize.lock()))
        return true;
    auto image = Image::Decode(_file);
    if (!image || image->Width != _fullWidth || image->Height != _fullHeight)
        return false;
    _levels[0] = LevelOf(std::move(*image));
    return true;
}

int VantorTextureDecoder::LevelFor(int mipLevel, int minTextureRes) const
{
    int level = 0;
    while (level < mipLevel && std::max(_fullWidth >> level, 1) > std::max(minTextureRes, 1) &&
           (_fullHeight >> level) > 1)
        ++level;
    return level;
}

bool VantorTextureDecoder::Want(int level)
{
    // The levels that are missing come from the largest one kept below them, or from the file.
    int from = std::min(level, int(_levels.size()) - 1);
    while (from > 0 && !_levels[from].Pixels)
        --from;
    if ((from == 0 && !RestoreFullSize()) || !_levels[from].Pixels)
        return false;
    for (; from < level; ++from) {
        if (from + 1 == std::ssize(_levels))
            _levels.emplace_back();
        if (!_levels[from + 1].Pixels)
            _levels[from + 1] = LevelOf(Halved(*_levels[from].Pixels));
    }
    _wantedLevels |= 1u << level;
    // Only the levels that textures were made of stay. Level 0 stays while there is no file to decode it from, and
    // else only for the texture that wants it now, which is then its keeper.
    for (std::size_t other = 0; other < _levels.size(); ++other) {
        const bool kept = other == 0 ? _file.empty() || level == 0 : (_wantedLevels & (1u << other)) != 0;
        if (!kept)
            Release(other);
    }
    return true;
}

void VantorTextureDecoder::Release(std::size_t level)
{
    if (level == 0 && _levels[0].Pixels) {
        _lentFullSize = _levels[0].Pixels;
        _levels[0].Pixels = nullptr;
    } else if (level > 0) {
        _levels[level] = {};
    }
}

std::size_t VantorTextureDecoder::KeptBytes() const
{
    std::size_t bytes = 0;
    for (const Level& kept : _levels)
        if (kept.Pixels)
            bytes += kept.Pixels->Pixels.size() * sizeof(Color32);
    return bytes;
}

void VantorTextureDecoder::PrepareLevel(int mipLevel, int minTextureRes)
{
    if (!_levels.empty())
        Want(LevelFor(mipLevel, minTextureRes));
}

Handle<Texture2D> VantorTextureDecoder::CreateTexture(bool mipmap, bool markNonReadable, int, int mipLevel,
                                                      int minTextureRes)
{
    const int level = LevelFor(mipLevel, minTextureRes);
    if (_levels.empty() || !Want(level))
        return NewThing<Texture2D>(2, 2, Format, mipmap);
    const Handle<Texture2D> texture = NewThing<Texture2D>(_levels[level].Pixels, _levels[level].Opaque, mipmap);
    // A texture that nobody reads lets go of the pixels once the driver has them.
    texture->Apply(markNonReadable);
    if (level == 0 && !_file.empty())
        Release(0);
    return texture;
}

Bytes VantorTextureDecoder::GetStreamingTextureData(int, int) const
{
    return File::ReadAllBytes(Filename);
}

} // namespace Vessa::Imaging
