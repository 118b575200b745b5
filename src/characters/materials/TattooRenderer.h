#pragma once

#include "characters/materials/RenderQuality.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class Camera;
class Renderer;
class RenderTexture;
enum class RenderTextureFormat;
class Shader;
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

/// A list of layers kept beside the compositor for the scene's own use.
class LayerRenderer : public Component {
public:
    std::vector<LayerProperties> Layers;

    void ClearAllLayers() { Layers.clear(); }
};

/// The compositor that all characters share: it draws a stack of layers on the graphics card through its preview
/// material and reads the result back. It sits on the object tagged "TattooRenderer", which the package service puts
/// into the scene. Main thread only.
///
/// A pass is ResetRendererMaterial, SetRTQuality, PreRenderSetup, RenderLayer for each layer with the base first,
/// GetClonedTexture, PostRenderTeardown; passes never overlap. In ping-pong mode the result stays on the graphics card
/// until the end, the layers blended over one target; otherwise it is read back after every layer.
class TattooRenderer : public Component {
public:
    Handle<Material> PreviewMaterial;
    /// The blend for layers with their own alpha, and that for colour and alpha apart, which the preview takes when
    /// the compositor is made. Shaders live as long as the program.
    const Shader* RGBA_Shader = nullptr;
    const Shader* RGB_A_Shader = nullptr;
    /// The camera passes' inputs and output; the colours are kept for the scene and not read.
    Color BaseColor = Color::White;
    Handle<Texture> BaseTexture;
    Color LayerColor = Color::White;
    Handle<Texture> Layer;
    Handle<::Renderer> TargetRenderer;
    /// Shown only while a camera pass draws.
    Handle<SceneObject> RendererObject;
    /// The object's own camera, found by the camera passes.
    Handle<Camera> TheCamera;
    /// The last read-back of a single-target pass. It is the preview's "_MainTex" until the next reset destroys it.
    Handle<Texture2D> RenderedTexture;
    /// Set by callers for the scratch textures of their layers.
    TextureFormat TempTexFormat = TextureFormat::RGB24;
    /// Who is rendering, for the log.
    std::string Owner;
    bool DebugMode = false;
    ShaderBinaryBlend::Quality RTQuality = ShaderBinaryBlend::Quality::R1024;
    ShaderBinaryBlend::Colorbits RTColortype = ShaderBinaryBlend::Colorbits::RGB565;
    bool SquareRT = true;
    /// Layers drawn since the last reset.
    int Count = 0;

    /// None when the scene has none.
    static Handle<TattooRenderer> Find();
    static int RTTargetHeight(ShaderBinaryBlend::Quality quality) { return 64 << int(quality); }
    static int RTTargetWidth(ShaderBinaryBlend::Quality quality, bool square)
    {
        return RTTargetHeight(quality) * (square ? 1 : 2);
    }
    int RTTargetWidth() const { return RTTargetWidth(RTQuality, SquareRT); }
    int RTTargetHeight() const { return RTTargetHeight(RTQuality); }
    RenderTextureFormat RTFormat() const;
    static constexpr bool SupportETC2 = false;

    bool UsePingPong() const { return _modePingPong; }
    void SetUsePingPong(bool value) { _modePingPong = value; }
    void SetTempTexFormat(TextureFormat format) { TempTexFormat = format; }
    void SetRTQuality(ShaderBinaryBlend::Quality quality, ShaderBinaryBlend::Colorbits colorType, bool square);
    /// An opaque white 2 x 2 texture, "DefaultOne": the alpha of a layer that covers all.
    Handle<Texture2D> GetDefaultOpaque();
    Handle<Texture2D> GetTargetTexture() const { return RenderedTexture; }

    /// The targets, taken from the engine's pool when first asked for; releasing gives them back.
    Handle<RenderTexture> ActiveRT();
    void ReleaseActiveRT();
    Handle<RenderTexture> RT1();
    Handle<RenderTexture> RT2();
    void ReleaseRT1();
    void ReleaseRT2();

    void ResetRendererMaterial();
    void PreRenderSetup(const std::string& owner, bool debug);
    void RenderLayer(const LayerProperties& layer);
    /// A new opaque texture of the result, which the caller owns. Compression counts on 32-bit systems only.
    Handle<Texture2D> GetClonedTexture(bool compressed, const std::string& owner);
    void PostRenderTeardown();

    /// Passes that draw through the object's own camera rather than by blits. The base pass draws BaseTexture and
    /// Layer; the next draws each layer of the object's LayerRenderer over the result and hands it to TargetRenderer.
    void RenderAndAssignAsBase();
    void RenderAndAssign();
    void RenderLayer_Camera(const LayerProperties& layer);
    /// The result becomes the "_MainTex" of TargetRenderer's material.
    void AssignToTarget();
    /// The preview shows the result already.
    void AssignToPreview() {}
    /// Blits the opaque white texture through the preview into the temporary target.
    void TestCurrentBlit();
    /// Reads the temporary target back into RenderedTexture, "CopyBlit".
    void CopyBlit();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void SetLayerParameters(Material& material, const LayerProperties& layer, bool withAlpha = true);
    Handle<Camera> OwnCamera();
    /// A new texture of the camera's size with what it has just drawn.
    Handle<Texture2D> ReadBack(const Camera& camera, const std::string& name);
    void ShowResultSoFar(Handle<Texture> texture);
    Handle<RenderTexture> TakeTarget(Handle<RenderTexture>& slot);
    static void ReleaseTarget(Handle<RenderTexture>& slot);

    Handle<RenderTexture> _tempRT, _RT1, _RT2;
    Handle<RenderTexture> _baseRT;
    /// Lays each layer of a ping-pong pass over the one target.
    Handle<Material> _overMaterial;
    Handle<Texture2D> _defaultOpaque;
    bool _modePingPong = false;
};
