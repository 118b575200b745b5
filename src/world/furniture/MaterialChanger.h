#pragma once

#include "characters/materials/MaterialPropertyBlockSetter.h"

/// Shows a colour variation, and flips and shifts a sticker, without touching shared materials.
class MaterialChanger : public Vessa::Vorn::MaterialPropertyBlockSetter {
public:
    /// The variations.
    std::vector<Handle<Texture>> Textures;
    float OffsetAmount = 0.1f;
    float OffsetMin = -0.9f;
    float OffsetMax = 0.9f;

    /// A name that is not among the variations changes nothing.
    void UseTextureNamed(std::string_view name);
    void FlipTexture();
    bool IsTextureFlipped() const { return GetTextureTilingAndOffset().X < 0; }
    /// A step up, lowering the offset, which stops at `OffsetMin`; an offset above the range comes down one step at
    /// a time.
    void OffsetTextureUp();
    /// A step down, which stops at `OffsetMax`.
    void OffsetTextureDown();
};
