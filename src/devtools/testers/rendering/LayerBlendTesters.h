#pragma once

#include "characters/materials/RenderQuality.h"
#include "devtools/testers/DevTester.h"
#include "engine/math/Color.h"

class Camera;
class Material;
class RenderTexture;
class Texture2D;
class ThreadPool;
namespace Ui {
class Picture;
}
namespace Vessa::Imaging {
class TextureDecoder;
}

/// Renders a list of decoded textures a few layers at a time through a camera into a render texture, flattens each
/// pass into a texture and feeds that back as the base layer of the next pass, then shows the final texture.
class CascadeRTTester : public DevTester {
public:
    using Decoder = Ptr<Vessa::Imaging::TextureDecoder>;

    CascadeRTTester() : DevTester("CascadeRTTester") {}

    /// ARGB and RGB565 targets of 64 to 1024 pixels; one the scene leaves empty is made when it is chosen.
    Handle<RenderTexture> RTTexture64, RTTexture128, RTTexture256, RTTexture512, RTTexture1024;
    Handle<RenderTexture> RTTexture64_565, RTTexture128_565, RTTexture256_565, RTTexture512_565, RTTexture1024_565;
    /// Renders the quad that carries `SourceMaterial`.
    Handle<Camera> TheCamera;
    Handle<Texture2D> Layer0, Layer1, Layer2, Layer3, Layer4, Layer5, Layer6, Layer7;
    /// Shows the result, in place of a target material.
    Handle<Ui::Picture> TargetMaterial;
    Handle<Material> SourceMaterial;
    bool isETC1 = false;
    int maxLayer = 3;
    std::vector<Decoder> LoadedDecoders;
    Color BaseColor = Color::White;
    Handle<Texture2D> TempTex;
    TextureFormat TempTexFormat = TextureFormat::RGB24;
    bool RenderHQ = true;
    ShaderBinaryBlend::Quality RTQualitySetting = ShaderBinaryBlend::Quality::R128;
    ShaderBinaryBlend::Colorbits RTColorType = ShaderBinaryBlend::Colorbits::ARGB;
    Handle<RenderTexture> ActiveRT;
    bool Log = false;
    bool DebugTexture = false;
    std::array<Handle<Texture2D>, 8> DebugTemp;
    /// The passes of the last cascade.
    int Passes = 0;

    void SetRTQuality(ShaderBinaryBlend::Quality quality, ShaderBinaryBlend::Colorbits colorType);
    void ReSetRTQuality() { SetRTQuality(RTQualitySetting, RTColorType); }
    void SetTempTexFormat(TextureFormat format) { TempTexFormat = format; }
    void AssignTheList(std::vector<Decoder> decoders, Color baseColor);
    void RenderAndAssign();
    void RenderAndAssignRGB_A();
    void RenderAndAssignRGBA();
    void RenderAndAssignRGBA_Old();
    void SetSourceLayer(int layer, const Handle<Texture2D>& texture, const Handle<Texture2D>& alpha);
    void SetSourceColor(Color color);
    void SetSourceScaling(int /*layer*/) {}
    void PopulateAllLayers();
    void SetDefaultSkinLayer();
    void ClearSourceMaterial(bool /*flag*/ = false);
    void ClearSource() { ClearSourceMaterial(); }
    void ClearTarget();
    void ClearBoth();
    Handle<Texture2D> GetTargetTexture() const { return TempTex; }
    Handle<Texture2D> GetClonedTexture(bool compressed);

protected:
    void OnFirstFrame() override;
    /// "ExpectResult" checks the passes and the texture shown; "UseAlphaLayers" takes the path with alpha layers.
    bool RunCommand(const std::string& command) override;
    /// "WaitForList" waits, 60 s at most, until a loader has handed over its textures.
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    static Routine WaitForList(Handle<CascadeRTTester> self);
    void Cascade(bool withAlpha);
    void ReadBack();
    void FinishPass(std::vector<Handle<Texture2D>>& made, bool debugCopy);
    Handle<RenderTexture>& Slot(ShaderBinaryBlend::Quality quality, ShaderBinaryBlend::Colorbits colorType);
};

/// Loads material packages on its own pool, gathers their decoded textures, and hands them to a cascade tester.
class VORNLoaderTester : public DevTester {
public:
    struct WaitStruct;

    VORNLoaderTester() : DevTester("VORNLoaderTester") {}

    int MaterialID = 0;
    std::vector<int> LayeredVornIDs;
    bool asyncLoad = false;
    bool threaded = false;
    Handle<CascadeRTTester> crrt;

    ThreadPool& STP();
    void LoadAllMaterialThreaded();
    void LoadMaterialVorn();
    void RenderAndAssign();
    void WaitCount(const std::shared_ptr<WaitStruct>& wait);

    static std::string PackagePath(int id);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    static Routine WaitForHandOver(Handle<VORNLoaderTester> self);

    std::shared_ptr<ThreadPool> _stp;
    int _outstanding = 0;
};

/// Parses and imports one package at once.
class VORNImporterTester : public DevTester {
public:
    VORNImporterTester() : DevTester("VORNImporterTester") {}

    std::string VORNFilename;
    void TestVORNImport();
};
