/*
 * Draws a stack of layers into pooled render targets through materials and copies the outcome into
 * textures. In ping-pong mode PreRenderSetup clears one target, RenderLayer blends onto it and
 * GetClonedTexture reads it once; otherwise RenderLayer reads its target back into
 * RenderedTexture, which the preview then shows and the next layer is mixed with. Both modes share
 * the preview material and the target slots, so a pass must run from reset to teardown before
 * another starts. The camera passes use the same scratch target and RenderedTexture, but draw
 * through a camera.
 */
#include "characters/materials/TattooRenderer.h"

#include "assets/codecs/ETC1Encoder.h"
#include "device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <chrono>

namespace {

Handle<Texture2D> NewResult(int width, int height, const std::string& name)
{
    const auto texture = NewThing<Texture2D>(width, height, TextureFormat::RGB24, false);
    texture->SetName(name);
    texture->WrapMode = TextureWrapMode::Clamp;
    return texture;
}

}

// The handle outlives the call, so the scene is searched by tag only while it is empty; a failed
// search is repeated by the next call.
Handle<TattooRenderer> TattooRenderer::Find()
{
    static Handle<TattooRenderer> known;
    if (!known)
        if (const Handle<SceneObject> object = Scene::FindWithTag("TattooRenderer"))
            known = object->GetComponent<TattooRenderer>();
    return known;
}

void TattooRenderer::OnCreate()
{
    GetDefaultOpaque();
    if (RGB_A_Shader && PreviewMaterial)
        PreviewMaterial->SetShader(RGB_A_Shader);
}

void TattooRenderer::OnDestroy()
{
    PostRenderTeardown();
    ReleaseActiveRT();
    DestroyNow(RenderedTexture);
    DestroyNow(_defaultOpaque);
    DestroyNow(_overMaterial);
}

RenderTextureFormat TattooRenderer::RTFormat() const
{
    switch (RTColortype) {
    case ShaderBinaryBlend::Colorbits::ARGB: return RenderTextureFormat::ARGB32;
    case ShaderBinaryBlend::Colorbits::RGB565: return RenderTextureFormat::RGB565;
    default: return RenderTextureFormat::Default;
    }
}

// The values are read when a target is taken, and TakeTarget hands back a held target unchanged,
// so set them before PreRenderSetup or ActiveRT. R512 is 3, so the height is 64 << 3 = 512, and
// the width 512 when square or 1024 when not.
void TattooRenderer::SetRTQuality(ShaderBinaryBlend::Quality quality, ShaderBinaryBlend::Colorbits colorType,
                                  bool square)
{
    RTQuality = quality;
    RTColortype = colorType;
    SquareRT = square;
}

Handle<Texture2D> TattooRenderer::GetDefaultOpaque()
{
    if (!_defaultOpaque) {
        _defaultOpaque = NewThing<Texture2D>(2, 2, TextureFormat::RGBA32, false);
        _defaultOpaque->SetName("DefaultOne");
        _defaultOpaque->SetPixels(std::vector<Color32>(4, Color32{255, 255, 255, 255}));
        _defaultOpaque->Apply();
    }
    return _defaultOpaque;
}

Handle<RenderTexture> TattooRenderer::TakeTarget(Handle<RenderTexture>& slot)
{
    if (!slot)
        slot = RenderTexture::GetTemporary(RTTargetWidth(), RTTargetHeight(), 0, RTFormat());
    return slot;
}

void TattooRenderer::ReleaseTarget(Handle<RenderTexture>& slot)
{
    // The slot is emptied as the target goes back, so a second release does nothing and the next
    // take asks the pool again.
    if (slot)
        RenderTexture::ReleaseTemporary(std::exchange(slot, {}));
}

Handle<RenderTexture> TattooRenderer::ActiveRT()
{
    return TakeTarget(_tempRT);
}

Handle<RenderTexture> TattooRenderer::RT1()
{
    return TakeTarget(_RT1);
}

Handle<RenderTexture> TattooRenderer::RT2()
{
    return TakeTarget(_RT2);
}

void TattooRenderer::ReleaseActiveRT()
{
    ReleaseTarget(_tempRT);
}

void TattooRenderer::ReleaseRT1()
{
    ReleaseTarget(_RT1);
}

void TattooRenderer::ReleaseRT2()
{
    ReleaseTarget(_RT2);
}

void TattooRenderer::ResetRendererMaterial()
{
    Material& material = *PreviewMaterial;
    // A ping-pong pass leaves a pooled render texture here, which must not be destroyed. An
    // ordinary texture is destroyed, so nobody may still need what the preview shows when a reset
    // comes.
    if (const Handle<Texture> shown = material.MainTexture(); shown && !shown.As<RenderTexture>()) {
        DestroyNow(shown);
        RenderedTexture = nullptr;
    }
    material.SetMainTexture(nullptr);
    material.SetMainColor(Color::White);
    material.SetTexture("_Layer_1", nullptr);
    material.SetColor("_Color_1", Color::White);
    if (material.GetShader() && material.GetShader()->Name.ends_with("ETC1"))
        material.SetTexture("_Layer_1A", nullptr);
    Count = 0;
}

void TattooRenderer::PreRenderSetup(const std::string& owner, bool debug)
{
    Owner = owner;
    Count = 0;
    DebugMode = debug;
    if (!_modePingPong)
        return;
    // _baseRT is a second handle to the target in the _RT1 slot, so teardown only clears it and
    // releases the slot.
    _baseRT = RT1();
    {
        // A pooled target may still hold what an earlier user drew, and the layers are blended
        // over whatever is there, so it starts out transparent.
        const ActiveTargetScope scope(_baseRT);
        Graphics::Clear(Color::Clear);
    }
    ShowResultSoFar(_baseRT);
}

void TattooRenderer::ShowResultSoFar(Handle<Texture> texture)
{
    PreviewMaterial->SetMainTexture(texture);
    PreviewMaterial->SetTextureScale("_MainTex", Vector2::One);
    PreviewMaterial->SetTextureOffset("_MainTex", Vector2::Zero);
    PreviewMaterial->SetMainColor(Color::White);
}

void TattooRenderer::RenderLayer(const LayerProperties& layer)
{
    if (_modePingPong) {
        // Laid over the target by its blending, as the preview's shader mixes them: a layer that read the target
        // back would wait for the one before it to be drawn through.
        if (!_overMaterial)
            _overMaterial = NewThing<Material>("Custom/LayerOver");
        SetLayerParameters(*_overMaterial, layer);
        // No source is passed: the material takes the layer from "_Layer_1" and the blending adds
        // it to what _baseRT holds, so the order of calls is the order of the stack.
        Graphics::Blit(nullptr, _baseRT, _overMaterial);
        // Nothing above draws on the scratch target; this gives back one that was taken through
        // ActiveRT before the call.
        ReleaseActiveRT();
        return;
    }
    SetLayerParameters(*PreviewMaterial, layer);

    const Handle<RenderTexture> target = ActiveRT();
    const Handle<Texture> source = PreviewMaterial->MainTexture();
    Graphics::Blit(source, target, PreviewMaterial);
    // The read-back texture is kept while the size stays the same. At R512 and square, the first
    // layer makes one of 512 x 512; the second has it as source, matches, and overwrites it, which
    // works because the blit wrote to the target and not to its source.
    if (!source || source->Width() != target->Width() || source->Height() != target->Height()) {
        if (source)
            DestroyNow(RenderedTexture);
        RenderedTexture = NewResult(target->Width(), target->Height(), "TattooRenderedTemp_Preview");
    }
    {
        const ActiveTargetScope scope(target);
        RenderedTexture->ReadPixels({0, 0, float(target->Width()), float(target->Height())});
        RenderedTexture->Apply();
    }
    ShowResultSoFar(RenderedTexture);
    ReleaseActiveRT();
    ++Count;
}

// Call it before PostRenderTeardown, which lets go of the target that ping-pong mode reads here.
// The single-target branch copies RenderedTexture rather than handing it out, because the next
// reset destroys it. With no RenderedTexture in that mode, or when the encoder returns nothing,
// the result is empty.
Handle<Texture2D> TattooRenderer::GetClonedTexture(bool compressed, const std::string& owner)
{
    const bool compresses = compressed && !Device::Is64Bit;
    Handle<Texture2D> result;
    if (_modePingPong) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const auto since = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        };
        result = NewResult(_baseRT->Width(), _baseRT->Height(), "TattooRenderedPPM");
        const auto created = since();
        const ActiveTargetScope scope(_baseRT);
        result->ReadPixels({0, 0, float(result->Width()), float(result->Height())});
        const auto read = since();
        result->Apply();
        if (!compresses) {
            // The three times all count from start, not from the step before: 2, 9 and 12 mean 2
            // ms to create the texture, 7 to read and 3 to apply.
            Log::Info("NC:{}:{}:{}({},{}):{}", created, read, since(), result->Width(), result->Height(), owner);
            return result;
        }
    } else if (RenderedTexture) {
        if (!compresses) {
            result = NewResult(RenderedTexture->Width(), RenderedTexture->Height(), "TattooRenderedTemp");
            result->CopyFrom(*RenderedTexture);
            result->Apply(true);
            return result;
        }
    } else {
        return {};
    }

    const Handle<Texture2D> source = result ? result : RenderedTexture;
    const Handle<Texture2D> encoded = ETC1Encoder::Encode(source);
    if (encoded)
        encoded->SetName(_modePingPong ? "TattooRenderedTempPPM_Compressed" : "TattooRenderedTemp_Compressed");
    // In single-target mode result is empty here and the source was RenderedTexture, which lives
    // on as the preview's image; only the uncompressed ping-pong copy is destroyed.
    DestroyNow(result);
    return encoded;
}

void TattooRenderer::PostRenderTeardown()
{
    if (!_modePingPong)
        return;
    _baseRT = nullptr;
    ReleaseRT1();
    ReleaseRT2();
}

Handle<Camera> TattooRenderer::OwnCamera()
{
    if (!TheCamera)
        TheCamera = GetComponent<Camera>();
    return TheCamera;
}

// Reads the active target, so the caller must have made the camera's target active and rendered
// before calling.
Handle<Texture2D> TattooRenderer::ReadBack(const Camera& camera, const std::string& name)
{
    const Handle<Texture2D> texture = NewResult(camera.PixelWidth(), camera.PixelHeight(), name);
    texture->ReadPixels({0, 0, float(texture->Width()), float(texture->Height())});
    texture->Apply();
    return texture;
}

void TattooRenderer::RenderAndAssignAsBase()
{
    const Handle<Camera> camera = OwnCamera();
    // The camera's own target is kept and put back at the end. The scratch target stays taken
    // after the pass, so CopyBlit can still read it.
    const Handle<RenderTexture> earlier = std::exchange(camera->TargetTexture, ActiveRT());
    PreviewMaterial->SetMainTexture(BaseTexture);
    PreviewMaterial->SetTexture("_Layer_0", Layer);
    {
        const ActiveTargetScope scope(camera->TargetTexture);
        camera->Render();
        DestroyNow(RenderedTexture);
        RenderedTexture = ReadBack(*camera, "TattooRenderedTemp_Preview");
    }
    camera->TargetTexture = earlier;
}

// Starts from an empty preview and lets the layers build up: after each render the read-back
// becomes the main texture, and the next layer is drawn over it. Without layers nothing is
// rendered, and AssignToTarget hands on RenderedTexture as it stood.
void TattooRenderer::RenderAndAssign()
{
    const Handle<Camera> camera = OwnCamera();
    const Handle<RenderTexture> earlier = std::exchange(camera->TargetTexture, ActiveRT());
    {
        const ActiveTargetScope scope(camera->TargetTexture);
        PreviewMaterial->SetMainTexture(nullptr);
        PreviewMaterial->SetMainColor(Color::White);
        PreviewMaterial->SetTexture("_Layer_1", nullptr);
        PreviewMaterial->SetColor("_Color_1", Color::White);
        if (RendererObject)
            RendererObject->SetActive(true);
        const Handle<LayerRenderer> layers = GetComponent<LayerRenderer>();
        for (size_t index = 0; layers && index < layers->Layers.size(); ++index) {
            const LayerProperties& layer = layers->Layers[index];
            Log::Info("Doing layer :{}", index);
            // This pass leaves the preview's alpha image as it is.
            SetLayerParameters(*PreviewMaterial, layer, false);
            camera->Render();
            // The preview shows the newest read-back; the one before goes once it is replaced.
            const Handle<Texture2D> previous = std::exchange(RenderedTexture, ReadBack(*camera, "TattooRenderedTemp"));
            ShowResultSoFar(RenderedTexture);
            DestroyNow(previous);
        }
        if (RendererObject)
            RendererObject->SetActive(false);
    }
    camera->TargetTexture = earlier;
    AssignToTarget();
}

void TattooRenderer::RenderLayer_Camera(const LayerProperties& layer)
{
    const Handle<Camera> camera = OwnCamera();
    if (RendererObject)
        RendererObject->SetActive(true);
    const Handle<RenderTexture> earlier = std::exchange(camera->TargetTexture, ActiveRT());
    {
        const ActiveTargetScope scope(camera->TargetTexture);
        SetLayerParameters(*PreviewMaterial, layer);
        camera->Render();
        const Handle<Texture> shown = PreviewMaterial->MainTexture();
        RenderedTexture = shown.As<Texture2D>();
        // The texture on show is reused when it is a Texture2D as wide as the camera's picture;
        // otherwise it is destroyed, unless it is a render texture, which is not this pass's to
        // destroy.
        if (!RenderedTexture || RenderedTexture->Width() != camera->PixelWidth()) {
            if (shown && !shown.As<RenderTexture>())
                DestroyNow(shown);
            RenderedTexture = NewResult(camera->PixelWidth(), camera->PixelHeight(), "TattooRenderedTemp_Preview");
        }
        RenderedTexture->ReadPixels({0, 0, float(RenderedTexture->Width()), float(RenderedTexture->Height())});
        RenderedTexture->Apply();
        ShowResultSoFar(RenderedTexture);
    }
    camera->TargetTexture = earlier;
    if (RendererObject)
        RendererObject->SetActive(false);
    ReleaseActiveRT();
    ++Count;
}

void TattooRenderer::AssignToTarget()
{
    if (TargetRenderer && TargetRenderer->SharedMaterial())
        TargetRenderer->SharedMaterial()->SetMainTexture(RenderedTexture);
}

void TattooRenderer::TestCurrentBlit()
{
    Graphics::Blit(GetDefaultOpaque(), ActiveRT(), PreviewMaterial);
}

void TattooRenderer::CopyBlit()
{
    const Handle<RenderTexture> target = ActiveRT();
    const ActiveTargetScope scope(target);
    DestroyNow(RenderedTexture);
    RenderedTexture = NewResult(target->Width(), target->Height(), "CopyBlit");
    RenderedTexture->ReadPixels({0, 0, float(target->Width()), float(target->Height())});
    RenderedTexture->Apply();
}

void TattooRenderer::SetLayerParameters(Material& material, const LayerProperties& layer, bool withAlpha)
{
    material.SetTexture("_Layer_1", layer.Texture);
    material.SetTextureScale("_Layer_1", layer.Tiling);
    material.SetTextureOffset("_Layer_1", layer.Offset);
    material.SetColor("_Color_1", layer.Color);
    // The shader is given radians: 90 degrees becomes 90 * 3.1415927 / 180, about 1.5708.
    material.SetFloat("_Rotation", layer.RotDegrees * 3.1415927f / 180);
    if (withAlpha && material.HasProperty("_Layer_1A"))
        material.SetTexture("_Layer_1A", layer.TextureAlpha);
}

DESCRIBE(LayerRenderer)
{
    Base<Component>();
}

DESCRIBE(TattooRenderer)
{
    Base<Component>();
    FIELDS(PreviewMaterial, BaseColor, BaseTexture, LayerColor, Layer, TargetRenderer, RendererObject, TheCamera);
}
