#pragma once

#include "characters/materials/RenderQuality.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class Texture2D;

struct LayerProperties {
    Handle<::Texture> Texture;
    /// Coverage is the texture's own alpha times this.
    Handle<::Texture> TextureAlpha;
    ::Color Color = ::Color::White;
    Vector2 Tiling = Vector2::One;
    Vector2 Offset;
    float RotDegrees = 0;
};

/// The compositor that all characters share: it draws a stack of layers on the graphics card and reads the result
/// back. It sits on the object tagged "TattooRenderer", which the package service puts into the scene.
class TattooRenderer : public Component {
public:
    Handle<Material> PreviewMaterial;

    /// None when the scene has none.
    static Handle<TattooRenderer> Find();
    static int RTTargetHeight(ShaderBinaryBlend::Quality quality) { return 64 << int(quality); }
    static int RTTargetWidth(ShaderBinaryBlend::Quality quality, bool square)
    {
        return RTTargetHeight(quality) * (square ? 1 : 2);
    }

    /// The first layer is the base. The result is opaque, twice as wide as high unless `square`, and the caller's.
    Handle<Texture2D> Compose(std::span<const LayerProperties> layers, const RenderQuality& quality, bool square);

private:
    void SetLayerParameters(const LayerProperties& layer);
};
