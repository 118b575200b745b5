/*
 * Picks a colour variation by texture name and edits the tiling and offset kept by the base class:
 * each edit reads the whole vector, changes its own part and writes it back.
 */
#include "world/furniture/MaterialChanger.h"

#include "engine/render/Texture.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

void MaterialChanger::UseTextureNamed(std::string_view name)
{
    for (const auto& texture : Textures)
        if (texture && texture->Name() == name) {
            TextureToUse = texture;
            UseTexture();
            return;
        }
}

void MaterialChanger::FlipTexture()
{
    Vector4 value = GetTextureTilingAndOffset();
    // Tiling 1 with offset 0 becomes -1 with offset 1, and a second flip gives 1 and 0 again.
    value.X = -value.X;
    // A flipped texture runs from its other edge.
    value.Z = 1 - value.Z;
    SetTextureTilingAndOffset(value);
}

void MaterialChanger::OffsetTextureUp()
{
    Vector4 value = GetTextureTilingAndOffset();
    // With the default step and range, -0.85 goes to -0.9 and not to -0.95.
    value.W = std::max(value.W - OffsetAmount, OffsetMin);
    SetTextureTilingAndOffset(value);
}

void MaterialChanger::OffsetTextureDown()
{
    Vector4 value = GetTextureTilingAndOffset();
    value.W = std::min(value.W + OffsetAmount, OffsetMax);
    SetTextureTilingAndOffset(value);
}

DESCRIBE(MaterialChanger)
{
    Base<Vessa::Vorn::MaterialPropertyBlockSetter>();
    FIELDS(OffsetAmount, OffsetMin, OffsetMax);
}
