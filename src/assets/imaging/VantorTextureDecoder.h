#pragma once

#include "assets/imaging/TextureDecoder.h"

namespace Vessa::Imaging {

/// Hands PNG and JPEG files to the engine's own image loader. It does so while decoding, so that making
/// a texture costs the main thread only a copy. It has one surface, no raw data and a size of 0. Its textures share
/// the decoded pixels with it until they are drawn or changed. A large picture keeps its file and lets go of its full
/// size once a texture has it: a close-up drawn once holds its pixels in the driver alone.
class VantorTextureDecoder : public TextureDecoder {
public:
    using TextureDecoder::Decode;
    void Decode(Stream& stream, const OnHeaderReady& onHeaderReady = {}) override;
    /// A damaged file gives a blank texture.
    Handle<Texture2D> CreateTexture(bool mipmap, bool markNonReadable, int index, int mipLevel,
                                    int minTextureRes) override;
    /// Makes the level that a texture of that detail shows, as CreateTexture would.
    void PrepareLevel(int mipLevel, int minTextureRes) override;
    /// The bytes of the pixels kept here, not those that only its textures hold.
    std::size_t KeptBytes() const;

protected:
    Bytes GetStreamingTextureData(int textureIndex, int mipLevel) const override;

private:
    struct Level {
        Ptr<const Image> Pixels; ///< None while not kept.
        bool Opaque = false;
    };

    static Level LevelOf(Image image);
    /// Decodes the file into level 0 again, unless a texture still holds it; false when there is no file.
    bool RestoreFullSize();
    /// Drops a level; level 0 is only lent, to whichever textures hold it.
    void Release(std::size_t level);
    /// The level that a texture of that detail shows.
    int LevelFor(int mipLevel, int minTextureRes) const;
    /// Makes the level, if it is missing, and marks it wanted; false when it cannot be made.
    bool Want(int level);

    std::vector<Level> _levels; ///< The smaller ones are made when first asked for.
    /// Level 0's size, which stays known while its pixels are not kept.
    int _fullWidth = 0, _fullHeight = 0;
    /// A large picture keeps its file, so that level 0 can go while no texture holds it: a figure drawn small is
    /// dressed from the small levels alone, and a close-up's full size lives in its textures until the driver has it.
    Bytes _file;
    /// Level 0 as its textures hold it, found again while any of them has not been drawn.
    std::weak_ptr<const Image> _lentFullSize;
    /// A bit for each level that a texture was made of; the others go once the wanted one has been made.
    unsigned _wantedLevels = 0;
};

} // namespace Vessa::Imaging
