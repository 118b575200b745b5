/*
 * Reads a PVR header, works out the size of each level and then either loads all levels or leaves
 * them in the file. DecodeHeader fills `_dataOffset`, `_surfaceCount` and `_levelSizes`, on which
 * both ways depend. In streaming mode GetStreamingTextureData later opens the file by name and
 * finds a level through LevelOffset. The alpha methods rework levels that are already loaded.
 */
#include "assets/imaging/PvrDecoder.h"

#include "assets/codecs/ETCTranscoder.h"
#include "runtime/Log.h"
#include "runtime/io/Binary.h"
#include "runtime/io/FileStream.h"

#include <numeric>

namespace Vessa::Imaging {
namespace {

constexpr unsigned MaxLevels = 32;

struct PixelFormat {
    uint64_t Code;
    TextureFormat Format;
    size_t BlockWidth; // a block is always 4 high
    size_t BlockBytes;
    size_t MinBlocks; // along each side

    // Rounds each side up to whole blocks, then applies the minimum. A 1 x 1 level takes 1 * 1 * 8
    // = 8 bytes in ETC_RGB4, but 2 * 2 * 8 = 32 in PVRTC_RGB4.
    size_t LevelSize(size_t width, size_t height) const
    {
        return std::max((width + BlockWidth - 1) / BlockWidth, MinBlocks) * std::max((height + 3) / 4, MinBlocks) *
               BlockBytes;
    }
};

constexpr PixelFormat PixelFormats[] = {
    {0, TextureFormat::PVRTC_RGB2, 8, 8, 2},   {1, TextureFormat::PVRTC_RGBA2, 8, 8, 2},
    {2, TextureFormat::PVRTC_RGB4, 4, 8, 2},   {3, TextureFormat::PVRTC_RGBA4, 4, 8, 2},
    {6, TextureFormat::ETC_RGB4, 4, 8, 1},     {7, TextureFormat::DXT1, 4, 8, 1},
    {11, TextureFormat::DXT5, 4, 16, 1},       {22, TextureFormat::ETC2_RGB, 4, 8, 1},
    {23, TextureFormat::ETC2_RGBA8, 4, 16, 1}, {24, TextureFormat::ETC2_RGBA1, 4, 8, 1},
};

const PixelFormat& FindPixelFormat(uint64_t code)
{
    const auto found = std::ranges::find(PixelFormats, code, &PixelFormat::Code);
    if (found == std::end(PixelFormats))
        throw NotSupportedError("pixelFormat={}", code);
    return *found;
}

Bytes ReadLevel(Stream& stream, size_t size)
{
    Bytes level(size);
    stream.ReadExactly(level);
    return level;
}

} // namespace

// The fields are read in file order, height before width, so no read can be moved or dropped.
void PvrDecoder::DecodeHeader(Stream& stream)
{
    Binary::Read<uint64_t>(stream); // version and flags
    const PixelFormat& pixelFormat = FindPixelFormat(Binary::Read<uint64_t>(stream));
    Binary::Read<uint64_t>(stream); // colour space and channel type
    Format = pixelFormat.Format;
    Height = SourceHeight = Binary::Read<int32_t>(stream);
    Width = SourceWidth = Binary::Read<int32_t>(stream);
    if (const auto depth = Binary::Read<uint32_t>(stream); depth != 1)
        throw NotSupportedError("depth={}", depth);
    _surfaceCount = Binary::Read<uint32_t>(stream);
    if (const auto faces = Binary::Read<uint32_t>(stream); faces != 1)
        throw NotSupportedError("numFace={}", faces);
    MaxMipLevel = Binary::Read<uint32_t>(stream);
    // A file that brings several levels turns MipMap off; one with a single level leaves it as it
    // was.
    MipMap &= MaxMipLevel == 1;
    const auto metadataSize = Binary::Read<uint32_t>(stream);
    _dataOffset = stream.Position() + metadataSize;

    // A file that ends inside its metadata counts as having no data, rather than a negative size
    // that would turn huge when unsigned.
    const size_t dataSize = std::max<int64_t>(stream.Length() - _dataOffset, 0);
    // The zero case is split off to avoid dividing by zero. Otherwise the surfaces must share the
    // data evenly.
    if (_surfaceCount == 0 ? dataSize != 0 : dataSize % _surfaceCount != 0)
        throw StateError("dataSize={} numSurface={}", dataSize, _surfaceCount);
    if (std::min(Width, Height) <= 0 || std::max(Width, Height) > MaxSide || MaxMipLevel == 0 ||
        MaxMipLevel > MaxLevels)
        throw FormatError("A texture cannot be {} x {} with {} levels", Width, Height, MaxMipLevel);

    _levelSizes.clear();
    for (unsigned level = 0; level < MaxMipLevel; ++level)
        _levelSizes.push_back(pixelFormat.LevelSize(std::max(GetWidth(level), 1), std::max(GetHeight(level), 1)));
    // Every level takes at least one block, so this also refuses a surface count too large for the
    // data before Decode makes a list for each.
    if (_surfaceCount > 0 && std::reduce(_levelSizes.begin(), _levelSizes.end()) > dataSize / _surfaceCount)
        throw FileError("The texture file ends before its last level");
}

void PvrDecoder::Decode(Stream& stream, const OnHeaderReady&)
{
    DecodeHeader(stream);
    // Nothing may touch the stream after this, as the levels are read later from a file opened
    // anew.
    if (StreamingMode)
        return CloseStream();
    stream.SetPosition(_dataOffset);
    RawDataList.assign(_surfaceCount, {});
    // The file holds level 0 of every surface, then level 1 of every surface. Looping in that
    // order reads it straight through without seeking.
    for (size_t size : _levelSizes)
        for (auto& levels : RawDataList)
            levels.push_back(ReadLevel(stream, size));
}

// Skips the larger levels of all surfaces, then the earlier surfaces within this level. With 2
// surfaces and levels of 32 and 8 bytes, surface 1 of level 1 lies at 32 * 2 + 8 = 72 past the
// data offset.
int64_t PvrDecoder::LevelOffset(size_t surface, size_t level) const
{
    return _dataOffset + surface * _levelSizes.at(level) +
           std::reduce(_levelSizes.begin(), _levelSizes.begin() + level) * _surfaceCount;
}

Bytes PvrDecoder::GetStreamingTextureData(int textureIndex, int mipLevel) const
{
    // A negative index becomes a huge unsigned number, so one comparison covers both ends.
    if (size_t(textureIndex) >= _surfaceCount || size_t(mipLevel) >= _levelSizes.size())
        throw ArgumentError("There is no level {} of surface {}", mipLevel, textureIndex);
    FileStream file(Filename);
    file.SetPosition(LevelOffset(textureIndex, mipLevel));
    return ReadLevel(file, _levelSizes.at(mipLevel));
}

// Surface 0 gives the colour and surface 1 the alpha, level by level. In streaming mode no
// surfaces are loaded, so it returns at once. A second call does nothing, since the count and
// format have changed.
void PvrDecoder::CombineAlphaIfPossible()
{
    if (TextureCount() != 2 || Format != TextureFormat::ETC_RGB4)
        return;
    Log::Info("Combining alpha");
    for (size_t level = 0; level < MaxMipLevel; ++level)
        RawDataList[0].at(level) = ETCTranscoder::TranscodeCombine(RawDataList[0].at(level), RawDataList[1].at(level));
    RawDataList.pop_back();
    Format = TextureFormat::ETC2_RGBA8;
}

void PvrDecoder::SplitAlphaIfPossible()
{
    if (TextureCount() != 1 || Format != TextureFormat::ETC2_RGBA8)
        return;
    // Added before the loop, because growing the outer list could move surface 0 while the loop
    // refers to it.
    RawDataList.emplace_back();
    for (Bytes& level : RawDataList[0]) {
        auto split = ETCTranscoder::TranscodeSplit(level);
        level = std::move(split.Rgb);
        RawDataList[1].push_back(std::move(split.Alpha));
    }
    Format = TextureFormat::ETC_RGB4;
}

} // namespace Vessa::Imaging
