#pragma once

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"

class Renderer;

namespace Vessa::Vorn {

/// Overrides shader properties of the renderers below it without changing their materials.
class MaterialPropertyBlockSetter : public Component {
public:
    OrderedMap<std::string, Color> ColorOverrides;
    OrderedMap<std::string, float> FloatOverrides;
    OrderedMap<std::string, Vector4> VectorOverrides;
    OrderedMap<std::string, Handle<Texture>> TextureOverrides;
    std::vector<Handle<Renderer>> Renderers;
    /// When set, UpdateRendererList takes only renderers that have a material of this name.
    std::string MaterialName;
    /// When set, Apply overrides only that material of a renderer that has it.
    std::string TargetMaterialName;
    Handle<Texture> TextureToUse;

    /// The three setters apply at once.
    void UseTexture();
    /// Tiling x and y, offset x and y.
    Vector4 GetTextureTilingAndOffset() const { return VectorOverrides.ValueOr("_MainTex_ST", {1, 1, 0, 0}); }
    void SetTextureTilingAndOffset(Vector4 value);
    Color GetColor() const { return ColorOverrides.ValueOr("_Color", Color::Clear); }
    void SetColor(Color color);

    void UpdateMaterialPropertyBlock();
    /// From the active objects at and below this one.
    void UpdateRendererList();
    void Apply();
    /// Shows the materials as they are, until the next Apply.
    void Reset();

private:
    void WriteColors();
    void SetOnRenderers(const MaterialPropertyBlock& block) const;

    MaterialPropertyBlock _block;
};

}
