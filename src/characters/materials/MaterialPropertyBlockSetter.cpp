/*
 * Keeps named overrides of shader properties in maps, gathers them into one property block and
 * sets that block on the listed renderers, leaving their shared materials unchanged. A change to a
 * map shows only once it is written into the block and Apply has run; the setters here do both.
 */
#include "characters/materials/MaterialPropertyBlockSetter.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Vessa::Vorn {

namespace {

std::optional<std::size_t> SlotOf(const Renderer& renderer, std::string_view materialName)
{
    for (std::size_t slot = 0; const Handle<Material>& material : renderer.SharedMaterials) {
        // An instance matches by its source's name: "Skin (Instance)" is compared as "Skin".
        if (material && Strings::TrimEnd(Strings::Replace(material->Name(), "(Instance)", "")) == materialName)
            return slot;
        // Empty slots are counted too, so that the index stays that of the renderer's own list.
        ++slot;
    }
    return std::nullopt;
}

}

void MaterialPropertyBlockSetter::UseTexture()
{
    TextureOverrides["_MainTex"] = TextureToUse;
    UpdateMaterialPropertyBlock();
    Apply();
}

void MaterialPropertyBlockSetter::SetTextureTilingAndOffset(Vector4 value)
{
    VectorOverrides["_MainTex_ST"] = value;
    UpdateMaterialPropertyBlock();
    Apply();
}

void MaterialPropertyBlockSetter::SetColor(Color color)
{
    ColorOverrides["_Color"] = color;
    // Writing over the colours is enough here, as nothing is removed; changes waiting in the other
    // maps stay out until a full rebuild.
    WriteColors();
    Apply();
}

void MaterialPropertyBlockSetter::WriteColors()
{
    for (const auto& [name, color] : ColorOverrides)
        _block.SetColor(name, color);
}

void MaterialPropertyBlockSetter::UpdateMaterialPropertyBlock()
{
    // Clearing first drops entries that have left the maps, and a texture whose override is now
    // null.
    _block.Clear();
    WriteColors();
    for (const auto& [name, vector] : VectorOverrides)
        _block.SetVector(name, vector);
    for (const auto& [name, number] : FloatOverrides)
        _block.SetFloat(name, number);
    for (const auto& [name, texture] : TextureOverrides)
        if (texture)
            _block.SetTexture(name, texture);
}

void MaterialPropertyBlockSetter::UpdateRendererList()
{
    // Only the list changes: a renderer dropped from it keeps the block it was last given, and new
    // ones wait for Apply.
    Renderers = GetComponentsInChildren<Renderer>();
    if (!MaterialName.empty())
        std::erase_if(Renderers, [&](const Handle<Renderer>& renderer) {
            // Exactly the name: unlike a target material, a listed one is not matched on its instance's name.
            return std::ranges::none_of(renderer->SharedMaterials, [&](const Handle<Material>& material) {
                return material && material->Name() == MaterialName;
            });
        });
}

void MaterialPropertyBlockSetter::Apply()
{
    SetOnRenderers(_block);
}

void MaterialPropertyBlockSetter::Reset()
{
    // The overrides and the gathered block remain, so Apply brings them back.
    SetOnRenderers({});
}

void MaterialPropertyBlockSetter::SetOnRenderers(const MaterialPropertyBlock& block) const
{
    for (const Handle<Renderer>& renderer : Renderers) {
        if (!renderer)
            continue;
        // Without a target name, or when no slot matches it, the block goes to the whole renderer.
        if (const auto slot = TargetMaterialName.empty() ? std::nullopt : SlotOf(*renderer, TargetMaterialName))
            renderer->SetPropertyBlock(block, *slot);
        else
            renderer->SetPropertyBlock(block);
    }
}

}

DESCRIBE(Vessa::Vorn::MaterialPropertyBlockSetter)
{
    Base<Component>();
    FIELDS(ColorOverrides, FloatOverrides, VectorOverrides, TextureOverrides, Renderers, MaterialName,
           TargetMaterialName, TextureToUse);
}
