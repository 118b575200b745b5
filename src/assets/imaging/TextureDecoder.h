#pragma once

#include "engine/render/TextureFormat.h"
#include "runtime/Bytes.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"

#include <functional>
#include <optional>

class Stream;
class Texture2D;

namespace Vessa::Imaging {

/// The size of the output, its depth (1) and the bits of each channel.
using OnHeaderReady = std::function<void(int width, int height, int depth, const std::vector<int>& bits)>;

/// A place in a larger RGBA picture, such as an atlas, that a decoder can write into.
struct PixelRegion {
    std::span<uint8_t> Pixels;
    size_t BufferStart = 0;
    size_t RowStride = 0;
};

/// Turns an image file into textures. Create it, set its options and decode once, on any one thread;
/// then make as many textures as needed on the main thread. Failures throw.
class TextureDecoder {
public:
    virtual ~TextureDecoder();

    /// Chooses by the first bytes of a stream that can seek, and leaves its position as it was.
    static Ptr<TextureDecoder> Create(Ptr<Stream> stream);
    /// In streaming mode a PVR file's levels stay on the disk until they are asked for.
    static Ptr<TextureDecoder> Create(const std::string& filename, bool streamMode);
    /// Creates and decodes in one call.
    static Ptr<TextureDecoder> FromBytes(Bytes file);

    bool ConvertToEtc1IfPossible = false;
    bool ConvertToPvrtcIfPossible = false;
    bool OutputPowerOfTwo = false;
    bool ScanlineResizeIfPossible = true;
    bool MipMap = false; ///< Whether callers may give the texture a mip chain.

    int SourceWidth = 0, SourceHeight = 0; ///< As in the file.
    int Width = 0, Height = 0; ///< Of level 0 of the raw data; 0 for a file that the engine decodes.
    TextureFormat Format = TextureFormat::RGBA32;
    unsigned MaxMipLevel = 0; ///< The number of levels.
    std::vector<std::vector<Bytes>> RawDataList; ///< By surface, then by level. Surface 1 is the alpha of surface 0.

    int TargetWidth() const { return _targetWidth.value_or(SourceWidth); }
    int TargetHeight() const { return _targetHeight.value_or(SourceHeight); }
    void SetTargetSize(int width, int height);
    int TextureCount() const { return static_cast<int>(RawDataList.size()); }
    int GetWidth(int mipLevel) const { return Width >> mipLevel; }
    int GetHeight(int mipLevel) const { return Height >> mipLevel; }
    int GetMipLevel(int targetWidth) const;

    /// Decodes the stream that the decoder was created on.
    void Decode();
    virtual void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) = 0;
    virtual void CombineAlphaIfPossible() {}
    virtual void SplitAlphaIfPossible() {}

    Bytes GetTextureData(int textureIndex, int mipLevel) const;
    /// A new texture of level `mipLevel`, or of an earlier one that is no wider than `minTextureRes` (unless 0).
    virtual Handle<Texture2D> CreateTexture(bool mipmap = false, bool markNonReadable = false, int index = 0,
                                            int mipLevel = 0, int minTextureRes = 0);
    /// Does now, on the thread that decoded, what CreateTexture with that detail would have to do before it makes
    /// the texture, so that the main thread then only makes it.
    virtual void PrepareLevel(int /*mipLevel*/, int /*minTextureRes*/) {}

    /// Also keeps level 0 of each surface of a large image gzipped, and serves it from there.
    void CompressRawData();
    void ClearTemporaries();
    /// Closes the stream as well.
    void FreeResources();

    bool CanConvertToEtc1(int width, int height) const;
    bool CanConvertToPvrtc(int width, int height) const;
    static bool IsPowerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }
    static int NextPowerOfTwo(int x);

protected:
    /// No file may ask for more than this, whatever its header says.
    static constexpr int MaxSide = 16384;

    virtual Bytes GetStreamingTextureData(int textureIndex, int mipLevel) const;
    /// Scales RGB or RGBA pixels from the source size to the target size, which becomes the decoder's.
    void ResizeBilinear(Bytes& pixels);
    void CloseStream();

    std::string Filename;
    bool StreamingMode = false;

private:
    Ptr<Stream> _stream;
    std::vector<Bytes> _compressedRawData;
    std::optional<int> _targetWidth, _targetHeight;
};

/// The images of a package, by name without extension.
using DecodedTextures = CaseBlindMap<Ptr<TextureDecoder>>;

} // namespace Vessa::Imaging
