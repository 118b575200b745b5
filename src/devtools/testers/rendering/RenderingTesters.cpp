/*
 * Testers that drive rendering and animation by hand: compositing layers, importing a clip,
 * turning meshes inside out, reading a camera back and drawing bounds. The command-driven ones
 * look up what they need at each call, by scene tag or on their own object, and report through
 * `Found`, where a true second argument marks a failure. The compositor belongs to the scene and
 * is shared, so the settings, camera and textures one tester gives it are still there for the next
 * user. `ShowBoundingBox` takes no commands and works frame by frame.
 */
#include "devtools/testers/rendering/RenderingTesters.h"

#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/TattooRenderer.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Stopwatch.h"
#include "services/platform/VessaApplicationDetails.h"

#include <algorithm>

namespace {
constexpr Color Yellow{1, 0.92f, 0.016f};

// Creates the file request manager only when none exists, so a scene run by itself can import
// while a manager already set up is kept.
void EnsureFileRequests()
{
    using namespace Vessa::IO;
    if (!FileRequestManager::IsInstantiated())
        FileRequestManager::Instantiate(StoragePath::Instantiate(New<VessaApplicationDetails>()),
                                        PlatformFileUtilities::Instantiate());
}

// Changes the given mesh itself, so whatever shares it turns as well, and a second call turns it
// back. Normals and winding must change together: the normals steer the lighting, the winding
// decides which side is the front. Swapping the outer indices makes (0, 1, 2) into (2, 1, 0). A
// missing mesh throws.
void Invert(const Handle<Mesh>& mesh)
{
    if (!mesh)
        throw StateError("The object has no mesh of that kind");
    MeshData& data = mesh->Edit();
    for (Vector3& normal : data.Normals)
        normal = -normal;
    for (std::vector<int>& triangles : data.SubMeshes)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            std::swap(triangles[i], triangles[i + 2]);
}
}

// Layers

void LayeredRendererTester::TestLayeredRendering(bool pingPong, bool timingLog)
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const Handle<SceneObject> holder = Scene::FindWithTag("TattooRenderer");
    const Handle<TattooRenderer> renderer = holder ? holder->GetComponent<TattooRenderer>() : Handle<TattooRenderer>();
    // Without a compositor the call ends with no report, and the earlier result stays.
    if (!renderer)
        return;
    renderer->ResetRendererMaterial();
    renderer->SetRTQuality(ShaderBinaryBlend::Quality::R512, ShaderBinaryBlend::Colorbits::ARGB, true);
    renderer->SetTempTexFormat(TextureFormat::RGB24);
    renderer->SetUsePingPong(pingPong);
    renderer->PreRenderSetup("", false);
    for (const Handle<Texture>& texture : TextureLayers)
        if (texture)
            renderer->RenderLayer({.Texture = texture});
    // The first time covers setup and layers, the second the copy and the teardown: readings of 12
    // and 20 ms are logged as 12 and 8.
    const int64_t t1 = watch.ElapsedMilliseconds();
    // The copy is taken while the render is still set up, before the teardown. It belongs to this
    // tester, which destroys it when a later one replaces it.
    const Handle<Texture2D> cloned = renderer->GetClonedTexture(true, "");
    renderer->PostRenderTeardown();
    const int64_t t2 = watch.ElapsedMilliseconds();
    // The old result goes only once the new one is there, so that there is always one to show.
    if (Result)
        DestroyNow(Result);
    Result = cloned;
    if (timingLog)
        Log::Info("Tattoo rendering:{}:{}:{}", pingPong ? "True" : "False", t1, t2 - t1);
    // Counts filled slots only, the same ones the loop above draws. An empty copy leaves `Result`
    // empty and is reported as a failure.
    Found(fmt::format("{} layers composited into a {} x {} texture",
                      std::ranges::count_if(TextureLayers, [](const auto& t) { return static_cast<bool>(t); }),
                      Result ? Result->Width() : 0, Result ? Result->Height() : 0),
          !Result);
}

void LayeredRendererTester::RefreshAvatarMaterials()
{
    const Handle<SceneObject> root = Scene::FindWithTag("CharacterRoot");
    if (!root)
        return;
    for (const Handle<MaterialComponent>& material : root->GetComponentsInChildren<MaterialComponent>(true))
        material->RenderMaterial(false);
}

// Animation

void TestRuntimeTessimoAnimation::LoadAsAction()
{
    const auto character = GetComponent<Vessa::Vorn::CharacterComponent>();
    EnsureFileRequests();
    Vessa::Vorn::VornBundle bundle(VornFileName);
    bundle.Preload();
    auto importer = New<Vessa::Vorn::VornAssetImporter>();
    Vessa::Vorn::ImportOptions options;
    // Only the animation is wanted, so the package's asset is left out of the import.
    options.IgnoreAsset = true;
    options.IgnoreAnimation = false;
    options.AnimationRoot = GetTransform();
    // An object without a character still imports; the body and head options then keep their
    // defaults.
    if (character) {
        options.BodyComponent = character->Body();
        options.HeadComponent = character->Head();
    }
    options.CombineLayers = false;
    options.AnimationLayers = Vessa::Vorn::AnimLayers::All;
    importer->Import(bundle, options);
    const Handle<Animator> animator = GetComponent<Animator>();
    // Only the first entry is looked at, and only its clip for all layers, which is what the
    // options above ask for. This comes before the animator check, so a package without animation
    // is reported, while a clip with no animator to take it throws.
    if (importer->AnimationClips.empty() || !importer->AnimationClips.front().contains(Vessa::Vorn::AnimLayers::All)) {
        Found("the package has no animation: the animator is left as it was");
        return;
    }
    const Handle<AnimationClip> clip = importer->AnimationClips.front().at(Vessa::Vorn::AnimLayers::All);
    clip->SetName(ImportedName);
    clip->Wrap = WrapMode::Once;
    if (!animator)
        throw StateError("The object has no animator");
    Handle<AnimatorOverrideController> overrides = animator->Controller().As<AnimatorOverrideController>();
    // The original controller is wrapped once. A later import finds the override controller
    // already in place and just replaces the clip in its slot, so wrappers do not pile up.
    if (!overrides) {
        overrides = NewThing<AnimatorOverrideController>(animator->Controller());
        animator->SetController(overrides);
    }
    overrides->Set("Action", clip);
    Found(fmt::format("\"{}\" plays as the action", ImportedName));
}

// Meshes

void InvertObjectNormals::InvertSphere()
{
    const Handle<MeshFilter> filter = GetComponent<MeshFilter>();
    Invert(filter ? filter->SharedMesh : Handle<Mesh>());
}

void InvertObjectNormals::InvertSkinnedSphere()
{
    const Handle<SkinnedMeshRenderer> skinned = GetComponent<SkinnedMeshRenderer>();
    Invert(skinned ? skinned->SharedMesh : Handle<Mesh>());
}

void InvertObjectNormals::OnFirstFrame()
{
    // Copies the mesh before the base step runs, so nothing that step sets off can end up in the
    // reference. Only a mesh filter's mesh is recorded; the checks do not cover a skinned one.
    if (const Handle<MeshFilter> filter = GetComponent<MeshFilter>(); filter && filter->SharedMesh) {
        _normals = filter->SharedMesh->Data().Normals;
        _triangles = filter->SharedMesh->Data().Triangles();
    }
    DevTester::OnFirstFrame();
}

// The return value tells whether the command was one of these two, not whether the check passed; a
// failed check is reported through `Found` and still returns true.
bool InvertObjectNormals::RunCommand(const std::string& command)
{
    if (command != "ExpectInsideOut" && command != "ExpectAsMade")
        return false;
    const Handle<MeshFilter> filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh || _normals.empty()) {
        Found("the object has no mesh", true);
        return true;
    }
    const MeshData& data = filter->SharedMesh->Data();
    const std::vector<int> triangles = data.Triangles();
    // Exact comparison is enough, as negating a float loses no precision and turning a mesh twice
    // gives back the same values.
    bool asMade = data.Normals == _normals && triangles == _triangles;
    // Equal sizes are required first, because the loops below index both lists with one counter.
    bool insideOut = data.Normals.size() == _normals.size() && triangles.size() == _triangles.size();
    for (size_t i = 0; insideOut && i < _normals.size(); ++i)
        insideOut = data.Normals[i] == -_normals[i];
    // A recorded (0, 1, 2) must now read (2, 1, 0). The middle index has to stay, or the triangle
    // would be a different one.
    for (size_t i = 0; insideOut && i + 2 < triangles.size(); i += 3)
        insideOut = triangles[i] == _triangles[i + 2] && triangles[i + 2] == _triangles[i] &&
                    triangles[i + 1] == _triangles[i + 1];
    const bool want = command == "ExpectInsideOut";
    Found(want ? "the mesh is inside out: normals negated, every triangle turned" : "the mesh is as it was made",
          want ? !insideOut : !asMade);
    return true;
}

// Read-back

void RenderTextureReader::MakeTargets()
{
    // Whatever the scene has set is kept, but the camera is pointed at the render texture in
    // either case. `ReadAndSave` uses camera, material and render texture without checking them,
    // so this has to run first where the scene lacks one.
    if (!RTTexture)
        RTTexture = NewThing<RenderTexture>(256, 256);
    if (TheCamera)
        TheCamera->TargetTexture = RTTexture;
    if (!QuadMaterial)
        QuadMaterial = NewThing<Material>("Unlit/Texture");
}

void RenderTextureReader::ReadAndSave()
{
    TheCamera->Render();
    QuadMaterial->SetTexture(PropertyId::MainTex(), TheBaseSkinTexture);
    // The texture takes its size from the camera and the rectangle below from the render texture,
    // so the two must agree.
    TheTexture = NewThing<Texture2D>(TheCamera->PixelWidth(), TheCamera->PixelHeight(), TextureFormat::RGB24, false);
    // `ReadPixels` reads from the active render texture, so this must come before it.
    RenderTexture::SetActive(RTTexture);
    TheTexture->ReadPixels({0, 0, static_cast<float>(RTTexture->Width()), static_cast<float>(RTTexture->Height())});
    TheTexture->Apply();
    Found(fmt::format("a {} x {} texture read back", TheTexture->Width(), TheTexture->Height()));
}

// Compositor camera passes

namespace {

// Empty when no object has the tag or the tagged object has no compositor; callers must check.
Handle<TattooRenderer> SceneCompositor()
{
    const Handle<SceneObject> holder = Scene::FindWithTag("TattooRenderer");
    return holder ? holder->GetComponent<TattooRenderer>() : Handle<TattooRenderer>();
}

}

void CompositorCameraTester::TestCameraPasses()
{
    const Handle<TattooRenderer> compositor = SceneCompositor();
    // The two textures are not checked here, only the objects that the passes below dereference.
    if (!compositor || !TheCamera || !Shown || !Target) {
        Found("no compositor, camera, quad or target to draw with", true);
        return;
    }
    compositor->ResetRendererMaterial();
    compositor->SetRTQuality(ShaderBinaryBlend::Quality::R256, ShaderBinaryBlend::Colorbits::ARGB, true);
    compositor->SetUsePingPong(false);
    compositor->TheCamera = TheCamera;
    compositor->RendererObject = Shown;
    compositor->TargetRenderer = Target->GetComponent<Renderer>();
    compositor->BaseTexture = BaseTexture;
    compositor->Layer = LayerTexture;
    // The quad wears the preview material, so what the camera sees is what the compositor is
    // drawing.
    Shown->GetComponent<Renderer>()->SetSharedMaterial(compositor->PreviewMaterial);

    compositor->RenderAndAssignAsBase();
    const Handle<Texture2D> base = compositor->GetTargetTexture();
    // The camera draws into the compositor's target, so that is the size it reads back.
    Found(fmt::format("the base pass read back {} x {} from a {} x {} target", base ? base->Width() : 0,
                      base ? base->Height() : 0, compositor->RTTargetWidth(), compositor->RTTargetHeight()),
          !base || base->Width() != compositor->RTTargetWidth() || base->Height() != compositor->RTTargetHeight());

    // One layer at half alpha over the base just drawn; the compositor's count must then be
    // exactly 1.
    compositor->RenderLayer_Camera({.Texture = LayerTexture, .Color = Color(1, 1, 1, 0.5f)});
    Found(fmt::format("a layer through the camera: {} drawn", compositor->Count), compositor->Count != 1);

    // Reuses the layer component of an earlier run, and the assignment below replaces its list, so
    // repeated runs still draw two layers.
    const Handle<LayerRenderer> layers = compositor->GetObject()->GetOrAddComponent<LayerRenderer>();
    layers->Layers = {{.Texture = BaseTexture}, {.Texture = LayerTexture, .Tiling = {2, 2}}};
    compositor->RenderAndAssign();
    const Handle<Material> shown = compositor->TargetRenderer->SharedMaterial();
    // Passing needs both: the target's material shows the compositor's own texture, and the quad
    // has been switched off again.
    const bool assigned = shown && shown->MainTexture() == compositor->GetTargetTexture();
    Found(fmt::format("{} layers drawn through the camera and handed to {}", layers->Layers.size(), Target->Name()),
          !assigned || Shown->IsActiveSelf());
    // The compositor outlives this test, so its list is emptied to keep these layers out of later
    // renders.
    layers->ClearAllLayers();
    // The next pass destroys the compositor's read-back, so the target shows a copy of its own.
    _kept = compositor->GetClonedTexture(false, "CompositorCameraTester");
    shown->SetMainTexture(_kept);
}

void CompositorCameraTester::OnDestroy()
{
    // The copy still held was made for this tester, so it goes with it.
    if (_kept)
        DestroyNow(_kept);
}

void CompositorCameraTester::TestBlits()
{
    const Handle<TattooRenderer> compositor = SceneCompositor();
    if (!compositor) {
        Found("no compositor to blit with", true);
        return;
    }
    compositor->TestCurrentBlit();
    compositor->CopyBlit();
    const Handle<Texture2D> copy = compositor->GetTargetTexture();
    // The corner is only reported and does not decide the outcome; without a texture it counts as
    // clear.
    const Color corner = copy ? copy->GetPixel(0, 0) : Color::Clear;
    // The name shows that the texture came from `CopyBlit` and not from the blit before it.
    Found(fmt::format("\"{}\" read back at {} x {}, its corner {}", copy ? copy->Name() : "", copy ? copy->Width() : 0,
                      copy ? copy->Height() : 0, corner.A > 0.99f ? "opaque" : "clear"),
          !copy || copy->Name() != "CopyBlit" || copy->Width() != compositor->RTTargetWidth());
    compositor->AssignToPreview();
    compositor->ReleaseActiveRT();
}

// Bounds

std::vector<Bounds> ShowBoundingBox::Boxes() const
{
    std::vector<Bounds> boxes;
    const Handle<VornRootComponent> root = GetComponent<VornRootComponent>();
    if (!root)
        return boxes;
    // The union of the two lists, each renderer once.
    std::vector<Handle<Renderer>> renderers;
    // Skips empty handles and renderers already listed, keeping the order of first appearance.
    const auto add = [&](const Handle<Renderer>& renderer) {
        if (renderer && std::ranges::find(renderers, renderer) == renderers.end())
            renderers.push_back(renderer);
    };
    for (const auto& renderer : root->MeshRenderers)
        add(renderer);
    for (const auto& renderer : root->SkinnedMeshRenderers)
        add(renderer);
    if (renderers.empty())
        return boxes;
    // The union starts from a real box; starting from an empty one at the origin would stretch it
    // to there. Adding both corners of each box is enough for axis-aligned bounds: 0..1 and 3..4
    // along x give 0..4.
    Bounds all = renderers.front()->WorldBounds();
    for (const Handle<Renderer>& renderer : renderers) {
        const Bounds box = renderer->WorldBounds();
        boxes.push_back(box);
        all.Encapsulate(box.Min());
        all.Encapsulate(box.Max());
    }
    // The union goes last, so n renderers give n + 1 boxes, and a single renderer gives the same
    // box twice.
    boxes.push_back(all);
    return boxes;
}

void ShowBoundingBox::OnLateFrame()
{
    const std::vector<Bounds> boxes = Boxes();
    // Lines are made only when there are too few and are then reused from frame to frame.
    while (_lines.size() < boxes.size()) {
        const Handle<SceneObject> holder = SceneObject::Create("BoundingBox");
        const Handle<LineRenderer> line = holder->AddComponent<LineRenderer>();
        line->Tint = Yellow;
        line->Width = 2;
        line->WidthInPixels = true;
        _lines.push_back(line);
    }
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (!_lines[i])
            continue;
        // Surplus lines are hidden, not destroyed: going from three renderers to two leaves three
        // boxes, and the fourth line is switched off until needed.
        _lines[i]->GetObject()->SetActive(i < boxes.size());
        if (i < boxes.size())
            _lines[i]->SetBox(boxes[i]);
    }
}

void ShowBoundingBox::OnDisable()
{
    // The line objects are made on their own in the scene, not under this object, so they must be
    // destroyed here. Clearing the list lets the next late step after enabling build new ones.
    for (const Handle<LineRenderer>& line : _lines)
        if (line)
            Destroy(line->GetObject());
    _lines.clear();
}

DESCRIBE(LayeredRendererTester)
{
    Base<DevTester>();
    FIELDS(TextureLayers, PingPongMode);
    // `TestLayeredRendering` takes arguments, so the wrapper without any is what is listed.
    METHODS(TestTattoRendering, RefreshAvatarMaterials);
}

DESCRIBE(CompositorCameraTester)
{
    Base<DevTester>();
    FIELDS(TheCamera, Shown, Target, BaseTexture, LayerTexture);
    METHODS(TestCameraPasses, TestBlits);
}

DESCRIBE(TestRuntimeTessimoAnimation)
{
    Base<DevTester>();
    FIELDS(VornFileName, ImportedName);
    METHODS(LoadAsAction);
}

DESCRIBE(InvertObjectNormals)
{
    Base<DevTester>();
    // The two `Expect` commands are not listed, as `RunCommand` handles them by name.
    METHODS(InvertSphere, InvertSkinnedSphere);
}

DESCRIBE(RenderTextureReader)
{
    Base<DevTester>();
    FIELDS(RTTexture, TheCamera, TheBaseSkinTexture, QuadMaterial);
    METHODS(ReadAndSave, MakeTargets);
}

DESCRIBE(ShowBoundingBox)
{
    Base<Component>();
}

DESCRIBE(CloseupAssetEditor)
{
    Base<Component>();
}

DESCRIBE(NormalMapTester)
{
    Base<Component>();
}
