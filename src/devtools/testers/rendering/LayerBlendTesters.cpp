/*
 * Tests blending many decoded textures into one through a camera, and the loading that supplies
 * them. VORNLoaderTester queues one job per package on its pool, gathers the decoders in a shared
 * WaitStruct and, once the last package has reported, gives them to the CascadeRTTester it points
 * at. That hand-over only stores the list: RenderAndAssign must be called afterwards to draw it,
 * with TempTex carrying the result from pass to pass. VORNImporterTester stands apart and imports
 * a single package in one call. Outcomes go through Found, whose second argument marks a failure
 * when it is true.
 */
#include "devtools/testers/rendering/LayerBlendTesters.h"

#include "assets/codecs/ETC1Encoder.h"
#include "assets/imaging/TextureDecoder.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornLoader.h"
#include "characters/rig/CharacterShowcase.h"
#include "devtools/testers/TesterStartup.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/zip/RareDedoziri.h"
#include "kits/widgets/Picture.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Stopwatch.h"
#include "services/platform/VessaApplicationDetails.h"

using ShaderBinaryBlend::Colorbits;
using ShaderBinaryBlend::Quality;

namespace {
// The material's texture names follow this pattern: (2, false) gives "_Layer_2" and (2, true)
// gives "_Layer_2A".
PropertyId LayerProperty(int layer, bool alpha)
{
    return PropertyId(fmt::format("_Layer_{}{}", layer, alpha ? "A" : ""));
}

// Creates the manager only when there is none, so several testers can call this. It has to run
// before PackagePath or TestVORNImport asks for FileRequestManager::Instance().
void EnsureFileRequests()
{
    using namespace Vessa::IO;
    if (!FileRequestManager::IsInstantiated())
        FileRequestManager::Instantiate(StoragePath::Instantiate(New<VessaApplicationDetails>()),
                                        PlatformFileUtilities::Instantiate());
}
}

// The cascade

void CascadeRTTester::OnFirstFrame()
{
    SetRTQuality(RTQualitySetting, RTColorType);
    DevTester::OnFirstFrame();
}

// Returns a reference to the field itself, so SetRTQuality can fill an empty slot and find the
// same texture there on the next call.
Handle<RenderTexture>& CascadeRTTester::Slot(Quality quality, Colorbits colorType)
{
    const bool argb = colorType == Colorbits::ARGB;
    switch (quality) {
    case Quality::R64: return argb ? RTTexture64 : RTTexture64_565;
    case Quality::R128: return argb ? RTTexture128 : RTTexture128_565;
    case Quality::R256: return argb ? RTTexture256 : RTTexture256_565;
    case Quality::R512: return argb ? RTTexture512 : RTTexture512_565;
    default: return argb ? RTTexture1024 : RTTexture1024_565;
    }
}

// Selects the 256 ARGB target first and the requested one second, so a request that is refused
// still leaves a target in place. The 256 texture is therefore created even when another size is
// wanted.
void CascadeRTTester::SetRTQuality(Quality quality, Colorbits colorType)
{
    const auto use = [&](Quality size, Colorbits colour) {
        Handle<RenderTexture>& slot = Slot(size, colour);
        if (!slot) {
            // The shift relies on the enumerators counting up by one from R64 as 0: R64 gives 64
            // << 0 = 64, and R1024 as 4 gives 64 << 4 = 1024.
            const int side = 64 << static_cast<int>(size);
            slot = NewThing<RenderTexture>(side, side, 24,
                                           colour == Colorbits::RGB565 ? RenderTextureFormat::RGB565
                                                                       : RenderTextureFormat::ARGB32);
        }
        // The camera's target and ActiveRT must name the same texture, because the camera draws
        // into the one and ReadBack copies from the other.
        if (TheCamera)
            TheCamera->TargetTexture = slot;
        ActiveRT = slot;
    };
    use(Quality::R256, Colorbits::ARGB);
    if (colorType != Colorbits::ARGB && colorType != Colorbits::RGB565)
        return;
    if (quality > Quality::R1024)
        return;
    use(quality, colorType);
}

void CascadeRTTester::AssignTheList(std::vector<Decoder> decoders, Color baseColor)
{
    LoadedDecoders = std::move(decoders);
    BaseColor = baseColor;
}

void CascadeRTTester::RenderAndAssign()
{
    if (isETC1)
        RenderAndAssignRGB_A();
    else
        RenderAndAssignRGBA();
}

void CascadeRTTester::SetSourceLayer(int layer, const Handle<Texture2D>& texture, const Handle<Texture2D>& alpha)
{
    // Separate alpha textures are bound for layers 1 to 3 only, and only in isETC1 mode; elsewhere
    // the alpha argument is ignored. In that mode an empty handle clears the alpha left by an
    // earlier call.
    if (isETC1 && layer >= 1 && layer <= 3)
        SourceMaterial->SetTexture(LayerProperty(layer, true), alpha);
    SourceMaterial->SetTexture(LayerProperty(layer, false), texture);
}

void CascadeRTTester::SetSourceColor(Color color)
{
    SourceMaterial->SetColor(PropertyId::MainColor(), color);
}

void CascadeRTTester::PopulateAllLayers()
{
    const std::array<Handle<Texture2D>, 7> layers{Layer1, Layer2, Layer3, Layer4, Layer5, Layer6, Layer7};
    for (int i = 0; i < 7; ++i)
        SetSourceLayer(i + 1, layers[static_cast<size_t>(i)], {});
}

void CascadeRTTester::SetDefaultSkinLayer()
{
    SetSourceLayer(0, Layer0, {});
}

void CascadeRTTester::ClearSourceMaterial(bool)
{
    // Empties the alpha of layers 1 to 3 whatever isETC1 says, so a change of mode leaves no old
    // alpha bound. The textures are only unbound here, not destroyed.
    for (int layer = 0; layer < 8; ++layer) {
        SourceMaterial->SetTexture(LayerProperty(layer, false), {});
        if (layer >= 1 && layer <= 3)
            SourceMaterial->SetTexture(LayerProperty(layer, true), {});
    }
}

void CascadeRTTester::ClearTarget()
{
    if (TargetMaterial)
        TargetMaterial->SetMainTexture({});
}

void CascadeRTTester::ClearBoth()
{
    Log::Info("Clearing both!");
    ClearSource();
    ClearTarget();
}

void CascadeRTTester::ReadBack()
{
    // ReadPixels copies from the active render texture, so ActiveRT is made active for the copy
    // and the former one is put back. TempTex must already exist; Cascade sizes it from the camera
    // that renders into ActiveRT.
    const Handle<RenderTexture> previous = RenderTexture::Active();
    RenderTexture::SetActive(ActiveRT);
    TempTex->ReadPixels({0, 0, static_cast<float>(ActiveRT->Width()), static_cast<float>(ActiveRT->Height())});
    TempTex->Apply();
    RenderTexture::SetActive(previous);
}

void CascadeRTTester::FinishPass(std::vector<Handle<Texture2D>>& made, bool debugCopy)
{
    // Passes does not yet include the pass being finished, so it is the index for this pass's
    // copy; Cascade increments it afterwards. DebugTemp has eight places, and later passes are not
    // copied.
    if (debugCopy && DebugTexture && Passes < static_cast<int>(DebugTemp.size())) {
        DebugTemp[static_cast<size_t>(Passes)] = NewThing<Texture2D>(TempTex->Width(), TempTex->Height());
        DebugTemp[static_cast<size_t>(Passes)]->CopyFrom(*TempTex);
    }
    // Unbinding comes first so that the material does not point at destroyed textures. Layer 0 is
    // emptied as well, which is why Cascade binds TempTex there only after this method returns.
    ClearSourceMaterial();
    // At most one pass's layer textures live at a time.
    for (const Handle<Texture2D>& texture : made)
        DestroyNow(texture);
    made.clear();
}

// Draws the list in groups of maxLayer. With 7 textures and a maxLayer of 3 the slots run 0 1 2, 0
// 1 2, 0, which makes three passes: two end on a full group and the third on the last texture.
// Layer 0 is not set before the first pass, so whatever the material holds there is that pass's
// base.
void CascadeRTTester::Cascade(bool withAlpha)
{
    if (withAlpha) {
        for (Handle<Texture2D>& copy : DebugTemp)
            if (copy)
                DestroyNow(std::exchange(copy, {}));
        if (Log)
            Log::Info("Render Start");
    }
    // TempTex is reused from one cascade to the next and replaced when the camera's width changes.
    if (!TempTex || TempTex->Width() != TheCamera->PixelWidth()) {
        if (TempTex)
            DestroyNow(TempTex);
        TempTex = NewThing<Texture2D>(TheCamera->PixelWidth(), TheCamera->PixelHeight(), TextureFormat::RGB24, false);
        if (withAlpha)
            TempTex->SetName("TempTexFlatten");
    }
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    SetSourceColor(BaseColor);
    Passes = 0;
    std::vector<Handle<Texture2D>> made;
    const int count = static_cast<int>(LoadedDecoders.size());
    for (int i = 0; i < count; ++i) {
        const Handle<Texture2D> texture = LoadedDecoders[static_cast<size_t>(i)]->CreateTexture(false, true, 0, 0);
        texture->SetName(std::to_string(i));
        made.push_back(texture);
        Handle<Texture2D> alpha;
        if (withAlpha) {
            alpha = LoadedDecoders[static_cast<size_t>(i)]->CreateTexture(false, true, 0, 0);
            alpha->SetName(std::to_string(i) + "Alpha");
            made.push_back(alpha);
        }
        // With a maxLayer of 0 no group ever fills up: each texture gets a layer of its own and
        // the last one triggers a single pass.
        const int slot = maxLayer > 0 ? i % maxLayer : i;
        SetSourceLayer(slot + 1, texture, alpha);
        if (slot + 1 == maxLayer) {
            TheCamera->Render();
            ReadBack();
            FinishPass(made, withAlpha);
            // The next pass blends onto the result so far.
            SetSourceLayer(0, TempTex, {});
            // BaseColor is used for the first pass only; later passes draw with white over the
            // flattened result.
            SetSourceColor(Color::White);
            ++Passes;
        } else if (i == count - 1) {
            TheCamera->Render();
            ReadBack();
            FinishPass(made, withAlpha);
            ++Passes;
        }
    }
    // An empty list never enters the loop, so the base is rendered alone. Passes becomes 1, the
    // least that ExpectResult accepts.
    if (count == 0) {
        if (Log && withAlpha)
            Log::Info("Doing special!!!!");
        TheCamera->Render();
        ++Passes;
        ReadBack();
        ClearSourceMaterial();
    }
    watch.Stop();
    // The picture shows TempTex itself, not a copy, so the next cascade changes what it displays.
    // GetClonedTexture gives a texture that is independent of it.
    if (TargetMaterial)
        TargetMaterial->SetMainTexture(TempTex);
    if (Log && withAlpha)
        Log::Info("Elapsed:{}:{}:{}", watch.ElapsedMilliseconds(), Passes, count);
}

void CascadeRTTester::RenderAndAssignRGB_A()
{
    Cascade(true);
}

void CascadeRTTester::RenderAndAssignRGBA()
{
    Cascade(false);
}

// Draws Layer0 to Layer7 in a single pass without any decoders. The result is a new texture on
// each call, while TempTex and Passes stay as the last cascade left them, so ExpectResult does not
// describe this path.
void CascadeRTTester::RenderAndAssignRGBA_Old()
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    ClearSourceMaterial();
    SetSourceLayer(0, Layer0, {});
    PopulateAllLayers();
    TheCamera->Render();
    Log::Info("{}:{}", TheCamera->PixelWidth(), TheCamera->PixelHeight());
    const auto result =
        NewThing<Texture2D>(TheCamera->PixelWidth(), TheCamera->PixelHeight(), TextureFormat::RGB24, false);
    RenderTexture::SetActive(ActiveRT);
    result->ReadPixels({0, 0, static_cast<float>(ActiveRT->Width()), static_cast<float>(ActiveRT->Height())});
    result->Apply();
    watch.Stop();
    if (TargetMaterial)
        TargetMaterial->SetMainTexture(result);
    Log::Info("Elapsed:{}", watch.ElapsedMilliseconds());
}

Handle<Texture2D> CascadeRTTester::GetClonedTexture(bool compressed)
{
    // Both branches read TempTex, so a cascade must have run before a clone is asked for.
    if (compressed) {
        const Handle<Texture2D> encoded = ETC1Encoder::Encode(TempTex);
        encoded->SetName("RenderedTempCompressed");
        return encoded;
    }
    const auto copy = NewThing<Texture2D>(TempTex->Width(), TempTex->Height());
    copy->CopyFrom(*TempTex);
    copy->SetName("RenderedTemp");
    copy->Apply(true);
    return copy;
}

std::optional<Routine> CascadeRTTester::RoutineOf(const std::string& command)
{
    if (command == "WaitForList")
        return WaitForList(Handle<CascadeRTTester>(this));
    return std::nullopt;
}

// Static and given a handle, so it can notice that the tester was destroyed while it waited. The
// limit is 30 * 60 = 1800 frames, which is 60 s at 30 frames per second.
Routine CascadeRTTester::WaitForList(Handle<CascadeRTTester> self)
{
    for (int frame = 0; frame < 30 * 60 && self && self->LoadedDecoders.empty(); ++frame)
        co_yield Nothing{};
    if (self && self->LoadedDecoders.empty())
        self->Found("no textures were handed over within 60 s", true);
}

bool CascadeRTTester::RunCommand(const std::string& command)
{
    // Has to come before the cascade it is meant for, since isETC1 picks the path and DebugTexture
    // makes it keep copies of its passes.
    if (command == "UseAlphaLayers") {
        isETC1 = true;
        DebugTexture = true;
        return true;
    }
    if (command == "ExpectResult") {
        // Without a picture, TempTex stands in for the shown texture, and only its existence and
        // width are tested.
        const Handle<Texture2D> shown = TargetMaterial ? TargetMaterial->MainTexture().As<Texture2D>() : TempTex;
        const bool sound = shown && shown == TempTex && TempTex->Width() == ActiveRT->Width();
        // The expected number of passes is the list size divided by maxLayer, rounded up and at
        // least 1. With a maxLayer of 3, 7 textures give (7 + 2) / 3 = 3, 6 give 8 / 3 = 2, and an
        // empty list gives 1.
        Found(
            fmt::format("{} decoded textures blended in {} passes of {} into a {} x {} texture", LoadedDecoders.size(),
                        Passes, maxLayer, TempTex ? TempTex->Width() : 0, TempTex ? TempTex->Height() : 0),
            !sound || Passes != std::max<int>(1, (static_cast<int>(LoadedDecoders.size()) + maxLayer - 1) / maxLayer));
        return true;
    }
    return false;
}

// The package loader

struct VORNLoaderTester::WaitStruct {
    // Each batch has its own instance, so a second batch started before the first has ended does
    // not disturb its count or list.
    Stopwatch sw{Stopwatch::Source::Real};
    int WaitCount = 0;
    std::vector<CascadeRTTester::Decoder> LoadedDecoders;
};

std::string VORNLoaderTester::PackagePath(int id)
{
    const std::string path = fmt::format("3DPackages/Material/texture_c_hd_pvretc1.{}.vorn", id);
    Vessa::Vorn::CharacterShowcase::Unpack({path});
    return Vessa::IO::FileRequestManager::Instance()->FilePath(path);
}

void VORNLoaderTester::OnFirstFrame()
{
    TesterStartup::Run(TesterStartup::Details::PackageOnly);
    DevTester::OnFirstFrame();
}

void VORNLoaderTester::OnDestroy()
{
    ShutDownTesterPool(_stp);
}

ThreadPool& VORNLoaderTester::STP()
{
    // The pool is made on first use, so _stp stays empty in a tester that never loads a batch.
    if (!_stp)
        _stp = NewTesterPool("VORNLoaderTester");
    return *_stp;
}

void VORNLoaderTester::LoadAllMaterialThreaded()
{
    auto wait = std::make_shared<WaitStruct>();
    // The full number is set before anything is queued, so an early callback cannot bring the
    // count to zero while jobs are still being added.
    wait->WaitCount = static_cast<int>(LayeredVornIDs.size());
    wait->sw.Start();
    // Checked before _outstanding is raised, so a throw here leaves no batch behind for
    // WaitForHandOver to wait on.
    if (!Vessa::Threading::UIThreadDispatcher::Instance())
        throw StateError("The main thread's dispatcher is not running in this scene");
    // No package, no report: there is nothing to wait for.
    if (!LayeredVornIDs.empty())
        ++_outstanding;
    for (const int id : LayeredVornIDs) {
        // On the worker the loader parses and decodes; it imports into the scene and calls back on the main thread.
        STP().Queue([self = Handle<VORNLoaderTester>(this), wait, id, async = asyncLoad] {
            auto loader = New<Vessa::Vorn::VornLoader>(PackagePath(id));
            loader->DefaultTextures = true;
            // A load that fails both calls back and answers false; it counts once.
            const auto reported = std::make_shared<std::atomic<bool>>(false);
            const auto done = [self, wait, reported](const Ptr<Vessa::Vorn::VornLoader>& loaded) {
                // exchange returns the old value: the first call sees false and goes on, a second
                // sees true and stops.
                if (reported->exchange(true))
                    return;
                // A load without a stage piece adds no textures but is still counted below, or the
                // batch would never end. The list is filled without a lock because the callbacks
                // run on the main thread, and it follows the order in which packages finish, not
                // the order of the ids.
                if (loaded->VornStagepiece)
                    for (const auto& [name, decoder] : *loaded->DecompressedTextures)
                        wait->LoadedDecoders.push_back(decoder);
                if (self)
                    self->WaitCount(wait);
            };
            loader->Load(done, async);
        });
    }
}

void VORNLoaderTester::WaitCount(const std::shared_ptr<WaitStruct>& wait)
{
    // With three packages the count goes 2, 1, 0, and only the third call passes this line.
    if (--wait->WaitCount > 0)
        return;
    wait->sw.Stop();
    Log::Info("Waited for:{}", wait->sw.ElapsedMilliseconds());
    --_outstanding;
    Found(fmt::format("{} packages gave {} decoded textures", LayeredVornIDs.size(), wait->LoadedDecoders.size()));
    // The cascade tester is optional. It gets its own copy of the list, but the decoders in it are
    // shared.
    if (crrt)
        crrt->AssignTheList(wait->LoadedDecoders, Color{1, 0.9215686f, 0.0156863f, 1});
}

void VORNLoaderTester::LoadMaterialVorn()
{
    // The loader's callback comes back through the main thread's dispatcher: this thread is the main one.
    Vessa::Threading::ThreadService::SetMainThread();
    Vessa::IO::Compression::RareDedoziri::RareDedoziriWrapper::InitLibrary();
    EnsureFileRequests();
    auto loader = New<Vessa::Vorn::VornLoader>(PackagePath(MaterialID));
    loader->DefaultTextures = true;
    loader->Load(Weak(this,
                      [this](const Ptr<Vessa::Vorn::VornLoader>& loaded) {
                          const bool ok = static_cast<bool>(loaded->VornStagepiece);
                          Log::Info("Loaded:{}", ok ? "True" : "False");
                          Log::Info("Count:{}", loaded->DecompressedTextures->size());
                          for (const auto& [name, decoder] : *loaded->DecompressedTextures)
                              Log::Info("Name:{}:{}", name, decoder->TextureCount());
                          Found(fmt::format("package {} loaded with {} textures", MaterialID,
                                            loaded->DecompressedTextures->size()),
                                !ok);
                      }),
                 asyncLoad);
    // Logged when Load returns; with asyncLoad set, the callback's lines may come later.
    Log::Info("DoneCall");
}

void VORNLoaderTester::RenderAndAssign()
{
    Log::Info("VORn tester render and assign");
    // Only starts the loads. Drawing takes a separate call on the cascade tester after the
    // hand-over.
    LoadAllMaterialThreaded();
}

std::optional<Routine> VORNLoaderTester::RoutineOf(const std::string& command)
{
    if (command == "WaitForHandOver")
        return WaitForHandOver(Handle<VORNLoaderTester>(this));
    return std::nullopt;
}

// Ends at once when nothing is outstanding, so it has to be started after LoadAllMaterialThreaded.
// _outstanding counts batches, not packages.
Routine VORNLoaderTester::WaitForHandOver(Handle<VORNLoaderTester> self)
{
    for (int frame = 0; frame < 30 * 60 && self && self->_outstanding > 0; ++frame)
        co_yield Nothing{};
    if (self && self->_outstanding > 0)
        self->Found("the packages had not all reported after 60 s", true);
}

// The importer

void VORNImporterTester::TestVORNImport()
{
    EnsureFileRequests();
    auto importer = New<Vessa::Vorn::VornAssetImporter>();
    const std::string path = "3DPackages/Material/" + VORNFilename;
    Vessa::Vorn::CharacterShowcase::Unpack({path});
    auto loader = New<Vessa::Vorn::VornLoader>(Vessa::IO::FileRequestManager::Instance()->FilePath(path));
    // The order matters: the loader is preloaded before Import receives it, and the options take
    // VornComponent from the importer after Import has run.
    loader->Preload();
    importer->Import(*loader);
    Vessa::Vorn::ImportOptions options;
    options.WithUnknownLayer = true;
    options.CombineLayers = false;
    options.VornComponent = importer->VornComponent;
    importer->ImportAnimationClips(options);
    // Fails when there is no component or when AnimationClips has any entry, since each entry is
    // reported as a set without an animation root.
    Found(fmt::format("{} imported, {} clip sets without an animation root", VORNFilename,
                      importer->AnimationClips.size()),
          !importer->VornComponent || !importer->AnimationClips.empty());
}

DESCRIBE(CascadeRTTester)
{
    Base<DevTester>();
    FIELDS(RTTexture64, RTTexture128, RTTexture256, RTTexture512, RTTexture1024, RTTexture64_565, RTTexture128_565,
           RTTexture256_565, RTTexture512_565, RTTexture1024_565, TheCamera, Layer0, Layer1, Layer2, Layer3, Layer4,
           Layer5, Layer6, Layer7, TargetMaterial, SourceMaterial, isETC1, maxLayer, RTQualitySetting, RTColorType, Log,
           DebugTexture);
    // The listed methods need no arguments, so ReSetRTQuality appears in place of SetRTQuality and
    // passes it the two quality fields.
    METHODS(ReSetRTQuality, RenderAndAssign, RenderAndAssignRGBA_Old, ClearSource, ClearTarget, ClearBoth);
}

DESCRIBE(VORNLoaderTester)
{
    Base<DevTester>();
    FIELDS(MaterialID, LayeredVornIDs, asyncLoad, threaded, crrt);
    METHODS(LoadAllMaterialThreaded, LoadMaterialVorn, RenderAndAssign);
}

DESCRIBE(VORNImporterTester)
{
    Base<DevTester>();
    FIELDS(VORNFilename);
    METHODS(TestVORNImport);
}
