#include "characters/materials/TattooRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

Handle<TattooRenderer> TattooRenderer::Find()
{
    static Handle<TattooRenderer> known;
    if (!known)
        if (const Handle<SceneObject> object = Scene::FindWithTag("TattooRenderer"))
            known = object->GetComponent<TattooRenderer>();
    return known;
}

Handle<Texture2D> TattooRenderer::Compose(std::span<const LayerProperties> layers, const RenderQuality& quality,
                                          bool square)
{
    const int height = RTTargetHeight(quality.RTQuality);
    const int width = RTTargetWidth(quality.RTQuality, square);
    const auto format = quality.RTColorType == ShaderBinaryBlend::Colorbits::RGB565 ? RenderTextureFormat::RGB565
                                                                                    : RenderTextureFormat::ARGB32;
    Handle<RenderTexture> drawn = RenderTexture::GetTemporary(width, height, 0, format);
    Handle<RenderTexture> spare = RenderTexture::GetTemporary(width, height, 0, format);
    const ScopeExit release([&] {
        RenderTexture::ReleaseTemporary(drawn);
        RenderTexture::ReleaseTemporary(spare);
    });

    for (const LayerProperties& layer : layers) {
        SetLayerParameters(layer);
        Graphics::Blit(&layer == &layers.front() ? nullptr : drawn, spare, PreviewMaterial);
        std::swap(drawn, spare);
    }

    const ActiveTargetScope scope(drawn);
    const auto result = NewThing<Texture2D>(width, height, TextureFormat::RGB24, true);
    result->SetName("TattooRenderedPPM");
    result->WrapMode = TextureWrapMode::Clamp;
    result->ReadPixels({0, 0, float(width), float(height)});
    return result;
}

void TattooRenderer::SetLayerParameters(const LayerProperties& layer)
{
    Material& material = *PreviewMaterial;
    material.SetTexture("_Layer_1", layer.Texture);
    material.SetTexture("_Layer_1A", layer.TextureAlpha);
    material.SetTextureScale("_Layer_1", layer.Tiling);
    material.SetTextureOffset("_Layer_1", layer.Offset);
    material.SetColor("_Color_1", layer.Color);
    material.SetFloat("_Rotation", layer.RotDegrees * Math::DegToRad);
}

DESCRIBE(TattooRenderer)
{
    Base<Component>();
    FIELDS(PreviewMaterial);
}
