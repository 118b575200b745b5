#pragma once

#include "assets/imaging/TextureDecoder.h"

namespace Vessa::Imaging {

/// Reads the PVR container, version 3, whose levels go to the graphics driver as they are.
/// In streaming mode it only notes where each level lies, and `TextureCount` stays 0.
class PvrDecoder : public TextureDecoder {
public:
    using TextureDecoder::Decode;
    void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) override;
    /// Two ETC1 surfaces become one of ETC2 RGBA.
    void CombineAlphaIfPossible() override;
    void SplitAlphaIfPossible() override;

protected:
    Bytes GetStreamingTextureData(int textureIndex, int mipLevel) const override;

private:
    void DecodeHeader(Stream& stream);
    int64_t LevelOffset(size_t surface, size_t level) const;

    int64_t _dataOffset = 0;
    size_t _surfaceCount = 0;
    std::vector<size_t> _levelSizes;
};

} // namespace Vessa::Imaging
