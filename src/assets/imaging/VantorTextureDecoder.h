#pragma once

#include "assets/imaging/TextureDecoder.h"

namespace Vessa::Imaging {

/// Hands PNG and JPEG files to the engine's own image loader. It does so while decoding, so that making
/// a texture costs the main thread only a copy. It has one surface, no raw data and a size of 0.
class VantorTextureDecoder : public TextureDecoder {
public:
    using TextureDecoder::Decode;
    void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) override;
    /// A damaged file gives a blank texture.
    Handle<Texture2D> CreateTexture(bool mipmap, bool markNonReadable, int index, int mipLevel,
                                    int minTextureRes) override;

protected:
    Bytes GetStreamingTextureData(int textureIndex, int mipLevel) const override;

private:
    std::vector<Image> _levels; ///< The smaller ones are made when first asked for.
};

} // namespace Vessa::Imaging
