/*
 * Builds small asset packages in memory, loads and imports them, and checks what reaches the
 * scene: pixels, bones, clips, materials, callbacks and the count of live objects. Most package
 * tests share one fixture, which writes a package to a temporary folder, wraps it in a loader and
 * then drives the two halves of a load by hand: first the worker threads are waited for, then the
 * main-thread dispatcher is turned until nothing is active. The sample package is a flag whose
 * geometry, texture, animation and morph are chosen so that each leaves its own trace on the
 * screen. The later tests need no package file and exercise the definition parser, the material
 * customizer, attachment to a body, clip building and the choice of materials to paint.
 */
#include "artbuild/package/PackageWriter.h"
#include "assets/plix/AnimationBlock.h"
#include "assets/plix/PlixLoader.h"
#include "assets/vorn/AnimationClipBuilder.h"
#include "assets/vorn/AssetXMLParser.h"
#include "assets/vorn/MaterialBuilder.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "characters/materials/MaterialCustomizer.h"
#include "device/Analytics.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "support/engine/EngineTest.h"
#include "support/game/FoundationTest.h"

#include <thread>

using namespace Vessa::Vorn;
using namespace std::chrono_literals;
using Vessa::Threading::ThreadService;
using Vessa::Threading::UIThreadDispatcher;

namespace {

constexpr Color32 Red{255, 0, 0, 255}, Blue{0, 0, 255, 255};

/// A unit square on the bone "Bip01 Spine", which a morph stretches to the right.
Art::Model Flag()
{
    // The names are used across the tests: "print" must match the image added in FlagPackage, and
    // "width" is the morph that the drawing test applies.
    Art::ModelPart part{.Name = "flag",
                        .Mesh = MeshData::Quad(),
                        .BoneNames = {"Bip01 Spine"},
                        .Material = "cloth",
                        .Texture = "print"};
    // Undoes the bone's rest position of (0, 1, 0), so the unposed square stays where its vertices
    // say. Moving the bone from y = 1 to y = 2 therefore lifts the square by exactly one unit.
    part.Mesh.BindPoses = {Matrix4::Translate({0, -1, 0})};
    // Each of the four vertices follows bone 0 with weight 1, so the square moves rigidly with the
    // spine.
    part.Mesh.BoneWeights.assign(4, {{0}, {1}});
    // A morph holds full target positions, not offsets, hence the copy of the mesh's own positions
    // before the right-hand vertices are moved. At full strength the right edge goes from x = 0.5
    // to x = 1.5 while the left edge stays.
    part.Morphs = {{"width", part.Mesh.Positions}};
    for (Vector3& position : part.Morphs[0].Positions)
        position.X += position.X > 0 ? 1 : 0;
    // The number after a name is the index of the parent bone. The twist bone is deliberately
    // given Bip01 as its parent here; the drawing test expects to find it under "Bip01 L Calf"
    // after the import.
    return {{{"Bip01"}, {"Bip01 Spine", 0, {0, 1, 0}}, {"Bip01 L Calf", 0}, {"Bip01 LCalfTwist", 0}}, {part}};
}

// Packs a model with a definition, an animation and one image. The spine track climbs from y = 1
// to y = 2 between times 0 and 1, whereas the calf track has equal keys and so describes no
// movement: the layer test expects no lower-body clip from it. Tests may pass a changed model, but
// the texture and animation stay the same.
Art::PackageWriter FlagPackage(const Art::Model& model = Flag())
{
    // Two colours in two halves let a pixel tell which part of the texture it shows: red in rows 0
    // to 7, blue in rows 8 to 15, which come out as the upper half of the drawn flag.
    Image print(16, 16, Red);
    print.Paste(Image(16, 8, Blue), 0, 8);
    Art::PackageWriter package;
    package.Definition.SetAttribute("heel", "0.05");
    package.SetModel(model);
    package.SetAnimation({{"Bip01 Spine", {0, 1}, {{0, 1, 0}, {0, 2, 0}}}, {"Bip01 L Calf", {0, 1}, {{}, {}}}});
    package.AddImage("print", print);
    return package;
}

// Fixture for tests in which a load runs partly on worker threads and partly in main-thread turns.
// The dispatcher exists before a test body starts and is turned by Settle, not by a running game
// loop, so a test decides how far a load gets.
class PackageThreads : public EngineTest {
protected:
    // The drawing test compares exact colours, so the default shader has to be one that shows the
    // texture without lighting.
    PackageThreads() { VornLoader::DefaultShader = "Unlit/Texture"; }
    // The dispatcher is shared state reached through static calls; resetting it keeps work left by
    // one test from running in the next.
    ~PackageThreads() override { UIThreadDispatcher::Reset(); }

    // Writes the package to disk and returns a loader for it without starting the load. A second
    // call with the same name overwrites the first file, so packages needed side by side, or one
    // that is to be deleted, take names of their own.
    template <class Package = VornLoader>
    Ptr<Package> Open(const Art::PackageWriter& content, const std::string& name = "flag.vorn")
    {
        File::WriteAllBytes(_folder / name, content.Finish());
        // The path points into the temporary folder, so the loader has to be told to take it as it
        // stands.
        auto package = New<Package>(_folder / name);
        package->IsAbsoluteFilePath = true;
        return package;
    }

    /// Lets the workers finish, and answers how many turns the main thread then needed.
    int Settle(int maxTurns = 1000)
    {
        // The workers come first: a parse still running could hand its import to the main thread
        // after the loop had already found nothing active and ended.
        EXPECT_TRUE(ThreadService::WorkerPool().WaitForIdle(120s));
        int turns = 0;
        // Stops when nothing is active or when the limit is reached, whichever is first. Settle(0)
        // thus lets the parse end but runs no main-thread step, and a small limit leaves the
        // import half done.
        for (; turns < maxTurns && _dispatcher->GetActiveCount() > 0; ++turns)
            _dispatcher->RunOnce();
        return turns;
    }

    // The callback captures the fixture and counts calls without looking at the loader it is
    // given, so the tests can tell "once" from "never" and from "twice".
    VornLoader::Callback Count()
    {
        return [this](const Ptr<VornLoader>&) { ++_callbacks; };
    }

    TemporaryDirectory _folder;
    Ptr<UIThreadDispatcher> _dispatcher = UIThreadDispatcher::Instantiate();
    int _callbacks = 0;
};

} // namespace

TEST_F(PackageThreads, LoadsOnAWorkerImportsInStepsAndDraws)
{
    const auto loader = Open(FlagPackage());
    // The second argument asks for the parse to run on a worker; the result then says that the
    // load was started, not that it has ended.
    ASSERT_TRUE(loader->Load(Count(), true));
    // More than five turns shows that the import is spread over steps instead of blocking the main
    // thread once. The disposal test relies on this, since it interrupts loads after up to five
    // turns.
    EXPECT_GT(Settle(), 5);
    ASSERT_EQ(_callbacks, 1);
    VornRootComponent& root = *loader->VornComponent;
    EXPECT_TRUE(root.Name().ends_with(":flag.vorn:model.plix:::Scene Root"));
    EXPECT_FLOAT_EQ(root.HeelHeight, 0.05f);
    EXPECT_EQ(root.CheckSkinBind(), 0);
    // Two rules in one line: bones are found whatever the case of the name, and the twist bone now
    // hangs under the calf although the model put it under Bip01.
    EXPECT_EQ(root.Bones.at("bip01 lcalftwist")->Parent()->Name(), "Bip01 L Calf");
    // A picture without levels of its own gets none: its decoder does not allow a mip chain.
    ASSERT_EQ(root.Textures.size(), 1u);
    EXPECT_EQ(root.Textures[0]->MipCount(), 1);

    // A second import from the same loader takes just the animation, bound to the skeleton that
    // the load has already built. Without AnimationRoot and BodyComponent it would have no bones
    // of that model to aim at.
    VornAssetImporter importer;
    importer.Import(*loader, {.IgnoreAsset = true, .AnimationRoot = loader->VornTransform, .BodyComponent = &root});
    const auto clip = importer.AnimationClips.at(0).at(AnimLayers::UpperBody);
    EXPECT_EQ(clip->Name(), loader->AssetId + ":UpperBody");
    // At time 1 the spine stands at y = 2, so the flag covers y = 0.5 to 1.5 instead of -0.5 to
    // 0.5. The morph at 100 then stretches it to x = 1.5.
    clip->Sample(loader->VornStagepiece, 1);
    root.ApplyMorph({{"width", 100}});
    // The loaded object has to be switched on before the capture, which comes after the pose and
    // the morph have been set.
    loader->VornStagepiece->SetActive(true);

    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->OrthographicSize = 2;
    camera->GetTransform()->SetPosition({0, 0, -5});
    const Image screen = Graphics::CaptureScreen();
    // Kept beside the test program, to be looked at.
    File::WriteAllBytes("package-round-trip.png", screen.EncodePng());
    // Turns a point of the world into a pixel of the captured image, dropping the fraction. The
    // camera must therefore be in place before the first call.
    const auto colourAt = [&](float x, float y) {
        const Vector3 point = camera->WorldToScreenPoint({x, y, 0});
        return screen.At(int(point.X), int(point.Y));
    };
    // Each point fails for a different reason. x = 1.2 is covered only if the morph worked, as the
    // plain flag ends at 0.5; y = 0.7 and y = 1.3 lie on either side of the colour border at y =
    // 1; and the origin is black only if the animation lifted the flag off it.
    EXPECT_EQ(colourAt(1.2f, 0.7f), Red);
    EXPECT_EQ(colourAt(1.2f, 1.3f), Blue);
    EXPECT_EQ(colourAt(0, 0), (Color32{0, 0, 0, 255}));
}

TEST_F(PackageThreads, DisposalAtAnyMomentLeavesNothingAndNeverCallsBack)
{
    Art::PackageWriter textures;
    textures.AddImage("print", Image(4, 4, Blue));
    // A frame is run first so that leftovers already due for destruction are gone before the
    // baseline is counted.
    RunFrames(1);
    const int before = SceneThing::LiveCount();
    // Here -1 disposes at once, while the worker may still be parsing; 0 disposes after the parse
    // but before any main-thread step; 1 to 5 dispose after that many steps of the import.
    for (int turns = -1; turns < 6; ++turns) {
        const auto loader = Open(FlagPackage());
        loader->Load(Open(textures, "textures.vorn"), Count(), true);
        if (turns >= 0)
            Settle(turns);
        loader->Dispose();
        // Work that was under way at the disposal is given its chance to finish wrongly: to call
        // back or to create objects. The frames after it let delayed destruction happen before the
        // count is compared with the baseline.
        Settle();
        RunFrames(2);
        EXPECT_EQ(SceneThing::LiveCount(), before) << turns;
    }
    EXPECT_EQ(_callbacks, 0);
}

TEST_F(PackageThreads, ALoadThatEndsAfterTheGameClosedGoesWithIt)
{
    const auto parsed = Open(FlagPackage());
    // Has its own file name because the file is deleted next; with the default name it would take
    // the other loader's package away too.
    const auto missing = Open(FlagPackage(), "missing.vorn");
    File::Delete(missing->FilePath);
    // From here on there is no dispatcher to carry an import or a callback to the main thread,
    // which is the state after the game has closed.
    UIThreadDispatcher::Reset();
    // A parse on a worker, and a missing package asked for on another thread, that end once the game has closed.
    ASSERT_TRUE(parsed->Load(Count(), true));
    // Joined at once, so the load on the foreign thread has ended before the counter is read. It
    // must report failure through its result, without an exception and without a callback.
    std::thread([&] { EXPECT_NO_THROW(EXPECT_FALSE(missing->Load(Count()))); }).join();
    // Settle is not used here, for it would go on to turn a dispatcher that has been reset;
    // waiting for the workers is enough.
    EXPECT_TRUE(ThreadService::WorkerPool().WaitForIdle(120s));
    EXPECT_EQ(_callbacks, 0);
}

TEST_F(PackageThreads, AFailedImportCleansUpAndCallsBack)
{
    Art::Model model = Flag();
    // Differs from "Bip01 Spine" only in case. Bones are keyed without regard to case, so the
    // package parses but its import meets a duplicate key.
    model.Bones.push_back({"BIP01 SPINE", 0});
    RunFrames(1);
    const int before = SceneThing::LiveCount();
    const auto loader = Open(FlagPackage(model));
    loader->Load(Count(), true);
    Settle();
    // A failed background load has no caller left to throw to, so it still calls back, and the
    // missing stagepiece is how the receiver can tell.
    EXPECT_EQ(_callbacks, 1);
    EXPECT_FALSE(loader->VornStagepiece);
    // The same failure in a direct load reaches the caller as an exception instead. It makes no
    // callback: the counter stands at 1 before it and at 2 after the missing file below.
    EXPECT_THROW(Open(FlagPackage(model))->Load(Count()), KeyError);
    RunFrames(2);
    EXPECT_EQ(SceneThing::LiveCount(), before);

    File::Delete(loader->FilePath);
    // A missing file is an ordinary outcome, not an exception: the load answers false and still
    // calls back, as long as a dispatcher exists.
    EXPECT_FALSE(loader->Load(Count()));
    EXPECT_EQ(_callbacks, 2);
}

TEST_F(PackageThreads, ATexturePackageDecodesOnlyWhatIsUsed)
{
    Art::PackageWriter content;
    // The flag asks for "print". "PRINT" matches it in another case, while the other two names are
    // asked for by nothing and must stay undecoded.
    for (const char* name : {"PRINT", "print_NM", "other"})
        content.AddImage(name, Image(4, 4, Blue));
    const auto loader = Open(FlagPackage()), textures = Open(content, "textures.vorn");
    // Disposing of the loader from inside its own callback has to be allowed, so Load must not
    // depend on the loader's contents once it has called back.
    loader->Load(textures, [](const Ptr<VornLoader>& loaded) { loaded->Dispose(); });
    EXPECT_EQ(textures->DecompressedTextures->Keys(), std::vector<std::string>{"PRINT"});
    EXPECT_TRUE(loader->Disposed());
}

TEST_F(PackageThreads, ADamagedBundleKeepsWhatWasRead)
{
    Art::PackageWriter content = FlagPackage();
    // Nine bytes of value 1 are no readable block. The file goes in after the flag's own blocks,
    // so the model and the animation are already read when it is reached.
    content.AddFile("z.plix", Bytes(9, 1));
    const auto bundle = Open<VornBundle>(content);
    bundle->DefaultTextures = true;
    std::string reported;
    bundle->Preload([&](const std::string& assetId) { reported = assetId; });
    // The callback still comes and names the bundle, and the animation read earlier is kept. The
    // texture table stays empty although the package holds an image.
    EXPECT_EQ(reported, bundle->AssetId);
    EXPECT_TRUE(bundle->Loaded && bundle->ArchiveOpened && bundle->HasAnimations() &&
                bundle->DecompressedTextures->empty());
}

// The first definition of the archive is read, block files are known by their extension in any case, and an image
// whose name differs from an earlier one only in its case and extension is passed over.
TEST_F(PackageThreads, EntriesAreTakenInArchiveOrderAndKnownWhateverTheirCase)
{
    Art::PackageWriter content = FlagPackage();
    // A second copy of the package serves as the source of the block files, which are added again
    // under upper-case names. The bundle should then hold four blocks, the originals first.
    const ZipReader flag(FlagPackage().Finish());
    for (const ZipEntryInfo& entry : flag.Entries())
        if (entry.Name.ends_with(".plix"))
            content.AddFile(Strings::ToUpper(entry.Name), flag.Read(entry));
    // The package's own definition says 0.05, so a heel of 0.5 shows which of the two definitions
    // was taken.
    content.AddFile("first.act", ToBytes(R"(<Asset heel="0.5"/>)"));
    content.AddImage("PRINT", Image(4, 4, Blue));
    const auto bundle = Open<VornBundle>(content);
    bundle->DefaultTextures = true;
    bundle->Preload();

    EXPECT_FLOAT_EQ(bundle->AssetDefinition->HeelHeight, 0.5f);
    std::vector<std::string> files;
    for (const auto& plix : bundle->PlixLoaders)
        files.push_back(plix->Filename);
    EXPECT_THAT(files, testing::ElementsAre("model.plix", "animation.plix", "MODEL.PLIX", "ANIMATION.PLIX"));
    ASSERT_EQ(bundle->DecompressedTextures->Keys(), std::vector<std::string>{"print"});
    // The width tells the two images apart: 16 belongs to the first, "print", and 4 to the one
    // passed over. Asking for "PRINT" still finds it, as the lookup ignores case.
    EXPECT_EQ(bundle->DecompressedTextures->at("PRINT")->CreateTexture()->Width(), 16);
}

// Packages come from the download folder: a file cut short anywhere is refused in words or read in part.
TEST_F(PackageThreads, EveryCutOfAFileIsRefusedOrReadInPart)
{
    const ZipReader sound(FlagPackage().Finish());
    // Takes each entry in turn and each length from 0 to one byte short of the whole, rebuilding
    // the archive every time with the other entries intact. The zip itself stays well formed, so
    // the damage meets the readers of the contents and not the reader of the archive.
    for (const ZipEntryInfo& damaged : sound.Entries()) {
        const Bytes whole = sound.Read(damaged);
        for (size_t length = 0; length < whole.size(); ++length) {
            ZipWriter archive;
            // The damaged entry is recognised by its address, which works because both loops walk
            // the same stored list of entries.
            for (const ZipEntryInfo& entry : sound.Entries())
                archive.Add(entry.Name,
                            &entry == &damaged ? Bytes(whole.begin(), whole.begin() + length) : sound.Read(entry),
                            ZipWriter::Compression::Store);
            VornPackage package("cut.vorn");
            package.DefaultTextures = true;
            VornAssetImporter importer;
            try {
                MemoryStream file(archive.ToBytes());
                package.ParseDataInPlace(file);
                // A cut that parses must also survive the import, since a block read in part can
                // still lead to missing bones or textures there. The objects made are destroyed
                // each round so that they don't pile up over the many lengths.
                importer.Import(package);
                importer.DestroyCreatedObjects();
            } catch (const std::exception& refusal) {
                // An exception is a valid answer as long as it carries a message; anything not
                // derived from std::exception would escape and fail the test.
                EXPECT_STRNE(refusal.what(), "") << damaged.Name << " cut at " << length;
            }
        }
    }
}

TEST_F(PackageThreads, ClipsFollowTheLayersAndBakingFreezesThePose)
{
    const auto bundle = Open<VornBundle>(FlagPackage());
    bundle->Preload();
    // This first import supplies the skeleton that the animation-only imports below bind to, so it
    // has to outlive them.
    VornAssetImporter body;
    body.Import(*bundle);
    // Imports the animation again with the given options and a fresh importer, and returns the
    // layers that got a clip. The options come by value, since the parts common to every case are
    // filled in here.
    const auto layersOf = [&](ImportOptions options) {
        options.IgnoreAsset = true;
        options.BodyComponent = body.VornComponent;
        VornAssetImporter importer;
        importer.Import(*bundle, options);
        return importer.AnimationClips.empty() ? std::vector<AnimLayers>() : importer.AnimationClips[0].Keys();
    };
    using enum AnimLayers;
    // The spine is the one bone that moves, so by default there is a single upper-body clip.
    // Combining gives one clip under the combined layer value, the still calf yields nothing for
    // the lower body, and with the spine itself as root no track is left to bind.
    EXPECT_THAT(layersOf({.AnimationRoot = body.VornTransform}), testing::ElementsAre(UpperBody));
    EXPECT_THAT(layersOf({.AnimationRoot = body.VornTransform, .AnimationLayers = ExceptHead, .CombineLayers = true}),
                testing::ElementsAre(ExceptHead));
    EXPECT_THAT(layersOf({.AnimationRoot = body.VornTransform, .AnimationLayers = LowerBody}), testing::IsEmpty());
    EXPECT_THAT(layersOf({.AnimationRoot = body.VornComponent->Bones.at("Bip01 Spine")}), testing::IsEmpty());

    body.VornComponent->BakeMesh();
    ASSERT_EQ(body.VornComponent->MeshFilters.size(), 1);
    EXPECT_FALSE(body.VornComponent->MeshFilters[0]->SharedMesh->IsReadable()) << "a pose once baked is only drawn";
}

TEST_F(PackageThreads, APackageThatOwnsItsPartsTakesItsComponentsAlongWhenItsRootGoes)
{
    const auto bundle = Open<VornBundle>(FlagPackage());
    bundle->Preload();
    VornAssetImporter importer;
    importer.Import(*bundle);
    // A handle turns empty when its object is destroyed, which is what the checks after DestroyNow
    // rely on.
    const Handle<VornRootComponent> root = importer.VornComponent;
    ASSERT_TRUE(root->CleanUpOnDestroy);
    // The lists are copied out beforehand because they can't be read through the root once it is
    // gone. They are also checked for being non-empty, or the none_of checks would pass without
    // proving anything.
    const auto morphs = root->MorphComponents;
    const auto materials = root->MaterialComponents;
    ASSERT_FALSE(morphs.empty());
    ASSERT_FALSE(materials.empty());
    const auto skins = root->SkinnedMeshRenderers;
    ASSERT_FALSE(skins.empty());
    DestroyNow(root);
    // Two stages: the renderers lose their meshes at once, while the morph and material components
    // themselves go after the next frame.
    EXPECT_TRUE(std::ranges::none_of(skins, [](const auto& each) { return bool(each->SharedMesh); }))
        << "what goes at the frame's end is no longer drawn";
    RunFrames(1);
    EXPECT_TRUE(std::ranges::none_of(morphs, [](const auto& each) { return bool(each); }));
    EXPECT_TRUE(std::ranges::none_of(materials, [](const auto& each) { return bool(each); }));
}

TEST_F(PackageThreads, MeshesImportedNonReadableDrawTheSameAndLetGoOfTheirVerticesButForWhatStillReadsThem)
{
    // The flag without its morph, and beside it a tag on no bone.
    Art::Model model = Flag();
    // A mesh with morph channels stays readable whatever the option says, as the end of this test
    // shows, so the morph has to go for the flag to be let go of.
    model.Parts[0].Morphs.clear();
    // Without bones this part is imported as a static mesh on a MeshFilter, which gives the test
    // one mesh of each kind. Shifted by -1.2, it covers x = -1.7 to -0.7 and does not overlap the
    // flag.
    Art::ModelPart tag{.Name = "tag", .Mesh = MeshData::Quad(), .Material = "cloth", .Texture = "print"};
    for (Vector3& position : tag.Mesh.Positions)
        position += {-1.2f, 0.5f, 0};
    model.Parts.push_back(tag);
    const auto bundle = Open<VornBundle>(FlagPackage(model));
    bundle->Preload();
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->OrthographicSize = 2;
    camera->GetTransform()->SetPosition({0, 0, -5});

    struct Drawn {
        Handle<VornRootComponent> Root;
        Image Screen;
        Handle<Mesh> Skinned, Static;
    };
    // Imports the same bundle anew, switches the result on, captures the screen and keeps handles
    // to the skinned and the static mesh. Both models remain in the scene afterwards for the
    // comparisons.
    const auto draw = [&](bool nonReadable) {
        VornAssetImporter importer;
        importer.Import(*bundle, {.MakeNonReadable = nonReadable});
        Drawn drawn{importer.VornComponent};
        drawn.Root->GetObject()->SetActive(true);
        drawn.Screen = Graphics::CaptureScreen();
        drawn.Skinned = drawn.Root->SkinnedMeshRenderers.at(0)->SharedMesh;
        drawn.Static = drawn.Root->GetComponentInChildren<MeshFilter>(true)->SharedMesh;
        return drawn;
    };
    Drawn readable = draw(false);
    // Hidden before the second capture; otherwise the first model would still be drawn and the two
    // pictures could agree even if the second drew nothing.
    readable.Root->GetObject()->SetActive(false);
    Drawn letGo = draw(true);
    EXPECT_TRUE(readable.Skinned->IsReadable());
    EXPECT_FALSE(letGo.Skinned->IsReadable());
    EXPECT_EQ(letGo.Screen.Pixels, readable.Screen.Pixels);
    // The point lies inside the tag, which covers y = 0 to 1. Without this check two equally empty
    // pictures would pass as the same.
    const Vector3 onTag = camera->WorldToScreenPoint({-1.2f, 0.3f, 0});
    EXPECT_NE(letGo.Screen.At(int(onTag.X), int(onTag.Y)), (Color32{0, 0, 0, 255})) << "the tag is drawn";

    // Skinning keeps its bind poses and its bones, picking a static mesh's positions and triangles.
    const MeshData& skinned = letGo.Skinned->Data();
    EXPECT_TRUE(skinned.Positions.empty());
    EXPECT_TRUE(skinned.BoneWeights.empty());
    EXPECT_EQ(skinned.BindPoses, readable.Skinned->Data().BindPoses);
    EXPECT_EQ(letGo.Skinned->UsedBones().size(), 1);
    EXPECT_EQ(letGo.Static->Data().Positions, readable.Static->Data().Positions);
    EXPECT_EQ(letGo.Static->Data().SubMeshes, readable.Static->Data().SubMeshes);
    EXPECT_TRUE(letGo.Static->Data().Normals.empty());
    EXPECT_THROW(letGo.Skinned->Edit(), StateError);

    // What reads the whole of it reads it back from the driver: the plain drawing and baking.
    for (const auto& [gone, kept] : {std::pair{letGo.Skinned, readable.Skinned}, {letGo.Static, readable.Static}}) {
        // Compared field by field with the mesh that kept its data, so nothing may be lost or
        // reordered on the way to the driver and back.
        const MeshData back = gone->ReadBack();
        const MeshData& whole = kept->Data();
        EXPECT_EQ(back.Positions, whole.Positions);
        EXPECT_EQ(back.Normals, whole.Normals);
        EXPECT_EQ(back.Uv, whole.Uv);
        EXPECT_EQ(back.BoneWeights, whole.BoneWeights);
        EXPECT_EQ(back.BindPoses, whole.BindPoses);
        EXPECT_EQ(back.SubMeshes, whole.SubMeshes);
    }
    // Baking needs the vertices and weights that the let-go mesh no longer holds in memory, so it
    // has to fetch them first and still reach the same positions.
    letGo.Root->BakeMesh();
    readable.Root->BakeMesh();
    ASSERT_EQ(letGo.Root->MeshFilters.size(), readable.Root->MeshFilters.size());
    EXPECT_EQ(letGo.Root->MeshFilters.back()->SharedMesh->Data().Positions,
              readable.Root->MeshFilters.back()->SharedMesh->Data().Positions);

    // Morph channels change their mesh: it stays readable.
    const auto morphed = Open<VornBundle>(FlagPackage(), "morphed.vorn");
    morphed->Preload();
    VornAssetImporter importer;
    importer.Import(*morphed, {.MakeNonReadable = true});
    EXPECT_TRUE(importer.VornComponent->SkinnedMeshRenderers.at(0)->SharedMesh->IsReadable());
}

TEST(Definition, ReadsSettingsAndStopsAfterTheFirstLayer)
{
    AssetXMLParser definition;
    // Six entries leave three items: the texture with value "no", the layer without a file name
    // and the colour after the first real layer are not taken. The heel is no number and so counts
    // as absent, while a smoothTangents of 2 counts as true. The mask loses its extension, from
    // "lace.png" to "lace".
    ASSERT_TRUE(definition.Parse(R"(<a parentNode="Bip01 Head" heel="high" shoe="1.5" smoothTangents="2">
        <Tex mtl="body" field="body_diffuse" value="no"/><Tex mtl="body" field="BODY_Mask" value="lace.png"/>
        <Color mtl="eye_color_L" field=".Eye_Color" value="1,0.5,0"/><BlendLayer mtl="body"/>
        <BlendLayer mtl="head_Material" fname="blush.etc1.pvr" ftiling="2,3"/><Color mtl="body" field="x" value="1,1,1"/></a>)"));
    EXPECT_TRUE(!definition.HasHeelHeight && definition.ShoeHeight == 1.5f && definition.SmoothTangents);
    const auto& items = definition.MaterialCustomizer->Items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->Value, "lace");
    EXPECT_EQ(items[1]->ColorValue, (Color{1, 0.5f, 0}));
    EXPECT_EQ(items[2]->UVTiling, (Vector2{2, 3}));

    // An element left open, a repeated attribute and an empty text. A failed parse must leave the
    // settings alone, even though a valid heel stands before the fault in the first two.
    for (const char* malformed : {"<a heel='1'>", "<a heel='1' heel='2'/>", ""}) {
        AssetXMLParser broken;
        EXPECT_FALSE(broken.Parse(malformed) || broken.HasHeelHeight) << malformed;
    }
}

TEST(Definition, NodesAreWalkedInFourOrders)
{
    XMLParser parser;
    parser.Parse("<A><B><D/></B><C/></A>");
    std::string orders;
    for (auto type : {TreeTraversalType::DepthFirst, TreeTraversalType::BreadthFirst})
        for (auto direction : {TreeTraversalDirection::TopDown, TreeTraversalDirection::BottomUp})
            for (const auto& node : parser.XmlRoot()->GetEnumerable(type, direction))
                orders += node->ElementName;
    // Bottom-up is not the mirror image of top-down in the depth-first case: it puts children
    // before their parent but keeps siblings in order, DBCA and not CDBA. Breadth-first bottom-up
    // is the plain reverse, DCBA.
    EXPECT_EQ(orders, "ABDC"
                      "DBCA"
                      "ABCD"
                      "DCBA");
    EXPECT_TRUE(
        parser.XmlRoot()->GetEnumerable(static_cast<TreeTraversalType>(2), TreeTraversalDirection::TopDown).empty());

    // A child given to another parent leaves the first; one removed belongs to none.
    const auto a = parser.XmlRoot(), b = a->Children()[0], c = a->Children()[1], d = b->Children()[0];
    c->AddChild(d);
    EXPECT_EQ(b->ChildCount(), 0);
    EXPECT_EQ(d->Parent(), c);
    EXPECT_EQ(d->Root(), a);
    // A removed node becomes the root of its own subtree: d, which was moved under c before, now
    // answers c as its root instead of a.
    XmlNode::RemoveChild(c);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_FALSE(c->Parent());
    EXPECT_EQ(d->Root(), c);
}

TEST(Customizer, EachBlendModeSetsItsFactorsKeywordAndQueueAndAnUnknownOneNothing)
{
    using namespace MaterialBuilder;
    const auto material = NewThing<Material>("Diffuse");
    // Fade comes before Cutout on the same material on purpose, so that Cutout has factors, depth
    // writing and a keyword of another mode to overwrite.
    SetupMaterialWithBlendMode(*material, BlendMode::Fade);
    EXPECT_EQ(material->GetFloat("_Mode"), 2);
    EXPECT_EQ(material->GetFloat("_SrcBlend"), 5);
    EXPECT_EQ(material->GetFloat("_DstBlend"), 10);
    EXPECT_EQ(material->GetFloat("_ZWrite"), 0);
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(material->RenderQueue(), 3000);

    SetupMaterialWithBlendMode(*material, BlendMode(7));
    EXPECT_EQ(material->GetFloat("_Mode"), 2) << "a mode outside the four changes nothing";

    SetupMaterialWithBlendMode(*material, BlendMode::Cutout);
    EXPECT_EQ(material->GetFloat("_DstBlend"), 0);
    EXPECT_EQ(material->GetFloat("_ZWrite"), 1);
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(material->IsKeywordEnabled("_ALPHABLEND_ON")) << "the other keywords go off";
    EXPECT_EQ(material->RenderQueue(), 2450);
}

TEST(Customizer, NamesAndNumbersSelectTheRightThing)
{
    using namespace MaterialBuilder;
    // Containing "hair" is not enough: the second name contains it twice and is still of another
    // kind.
    EXPECT_EQ(KindOf("ponytail_Hair"), MaterialKind::Hair);
    EXPECT_EQ(KindOf("chair_hair"), MaterialKind::Other);
    EXPECT_EQ(MaterialCustomizer::HashString("abcd"), 831971846);
    // The value 3 combines two layers, and the name lists both, separated by a comma and a space.
    // Clip names are built from this text.
    EXPECT_EQ(AnimationClipBuilder::GetAnimationClipName("a", AnimLayers(3)), "a:Head, UpperBody");
    EXPECT_EQ(AnimationClipBuilder::GetAnimationClipName("a", AnimLayers::Other1), "a:Other1");

    // The three channels come as a fraction, a text and a whole number, and all must be read as
    // numbers. The item below shows the result as 0.5,0.25,1.
    const auto colour = New<PropertyTable>(PropertyTable{{"r", 0.5}, {"g", "0.25"}, {"b", 1}});
    const auto skin = VornLoader::LoadFromProperties("skin_color", colour);
    EXPECT_EQ(skin->FilePath, "SkinColor");
    EXPECT_EQ(skin->MaterialCustomizer->Items().at(3)->ToString(),
              "head_Material..Skin_Color.color:=0.5,0.25,1 [none,none][none,none]");
    EXPECT_THROW(VornLoader::LoadFromProperties("hair_color", colour), NotSupportedError);
    // Loaders made from a colour have no file behind them: they count as loaded at once, and a
    // fixed name stands in place of the path.
    for (const auto& [loaded, path] : {std::pair{VornLoader::LoadSkinColor(Color::White), "SkinColor"},
                                       {VornLoader::LoadLipColor(Color::White), "LipColor"},
                                       {VornLoader::LoadEyelashColor(Color::White), "EyelashColor"},
                                       {VornLoader::LoadEyeColor(Color::White), "EyeColor"},
                                       {VornLoader::LoadEyebrowColor(Color::White), "EyebrowColor"}}) {
        EXPECT_EQ(loaded->FilePath, path);
        EXPECT_TRUE(loaded->Loaded && loaded->MaterialCustomizer);
    }
}

TEST(Customizer, ItemsAreConvertedParsedAndSharedAsTheyAreWritten)
{
    MaterialCustomizer customizer;
    EXPECT_TRUE(customizer.IsEmpty());
    // A "Float" whose parameter ends in "_percent" is turned into an "Int" from 0 to 255, and the
    // ending is dropped: 50 percent of 255 is 127.5, stored as 127. The type is compared with its
    // case, so the last row passes through unconverted.
    for (const auto& [type, value, stored] : {std::tuple{"Float", "50", "127"},
                                              {"Float", "150", "255"},
                                              {"Float", "-5", "0"},
                                              {"Float", "lace", "0"},
                                              {"float", "50", "50"}})
        customizer.AddItem({.Type = type, .Parameter = "opacity_percent", .Value = value});
    for (size_t i = 0; i < 4; ++i) {
        const auto& item = *customizer.Items()[i];
        // Compares the text of the value with the number kept beside it, since the conversion has
        // to change both together.
        EXPECT_EQ(item.Type + "." + item.Parameter + "=" + item.Value, "Int.opacity=" + std::to_string(item.IntValue));
    }
    EXPECT_EQ(customizer.Items()[0]->IntValue, 127);
    EXPECT_EQ(customizer.Items()[4]->Value, "50") << "a type in lower case is kept as it is";

    customizer.ClearItems();
    // One eye colour becomes two items, one for each eye. The alpha survives only in ColorValue,
    // as the text form holds just three channels.
    customizer.AddColor("eye_color", {0.00001f, 0.25f, 1, 0.8f});
    ASSERT_EQ(customizer.Items().size(), 2);
    EXPECT_EQ(customizer.Items()[0]->MatName + customizer.Items()[1]->MatName, "eye_color_Leye_color_R");
    EXPECT_EQ(customizer.Items()[0]->Value, "1E-05,0.25,1") << "general formatting, without the alpha";
    EXPECT_EQ(customizer.Items()[0]->ColorValue.A, 0.8f);
    EXPECT_THROW(customizer.AddColor("hair_color", Color::White), ArgumentError);

    // A clone has its own list but shares the items in it. Renaming an item through the clone
    // shows in the original, while an item added to the clone does not.
    const auto clone = customizer.Clone();
    clone->Items()[0]->MatName = "eye_lash";
    clone->AddItem({});
    EXPECT_EQ(customizer.Items()[0]->MatName, "eye_lash");
    EXPECT_EQ(customizer.Items().size(), 2);

    // A colour needs at least three numbers, otherwise the answer is white. A fourth is the alpha,
    // which is 1 when left out, and anything after it is ignored, even if it is no number.
    EXPECT_EQ(MaterialCustomizer::StringToColor("1,0.5"), Color::White);
    EXPECT_EQ(MaterialCustomizer::StringToColor("0.5,0.25,0"), (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(MaterialCustomizer::StringToColor("0,0,0,0.5,lace"), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(MaterialCustomizer::StringToColor("a,b,c"), Color::White);
    // Channels are rounded to seven significant digits: 0.123456789 becomes 0.1234568.
    EXPECT_EQ(MaterialCustomizer::StringToColor("0.123456789,0,0").R, 0.1234568f);
    // The same idea for two numbers: too few give zero, and extra ones are ignored.
    EXPECT_EQ(MaterialCustomizer::StringToVector2("3"), Vector2::Zero);
    EXPECT_EQ(MaterialCustomizer::StringToVector2("1,2,3"), (Vector2{1, 2}));
    EXPECT_EQ(MaterialCustomizer::HashString(""), 0);
    EXPECT_EQ(MaterialCustomizer::HashString("abc"), -317513893);

    // The first part is the material, the last the parameter, and whatever lies between is the
    // target with its dots kept. With two parts the second is the target and the parameter falls
    // back to "filename"; with one, both stay empty.
    const auto four = MaterialCustomizer::SplitTargetString("m.a.b.p");
    EXPECT_EQ(four.MatName + "|" + four.Target + "|" + four.Parameter, "m|a.b|p");
    const auto two = MaterialCustomizer::SplitTargetString("m.a");
    EXPECT_EQ(two.Target + "|" + two.Parameter, "a|filename");
    const auto one = MaterialCustomizer::SplitTargetString("m");
    EXPECT_EQ(one.MatName + "|" + one.Target + "|" + one.Parameter, "m||");
}

// The seven default shaders are looked up in two steps: a wait for the end of the frame after the fifth.
TEST(Customizer, ShadersArePrewarmedInStepsOfFive)
{
    const Routine prewarm = VornLoader::PrewarmShader_Enumerator();
    int waits = 0;
    // Step answers true each time the routine pauses and false once it has ended, so the count is
    // the number of waits, not of steps.
    while (prewarm.Step())
        ++waits;
    EXPECT_EQ(waits, 1);
}

using Attaching = FoundationTest;

TEST_F(Attaching, AHeadThatMissesItsBoneTakesTheHeadBoneAndIsReportedAndOthersTakeTheRoot)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    std::vector<std::string> heard;
    const auto listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        // Other events pass through the same stream, so only the error reports sent to the
        // analytics channel are kept, each detail written as name=value.
        if (event.To != Analytics::Channel::Analytics || event.Name != "VornError")
            return;
        for (const auto& [name, value] : event.Details)
            heard.push_back(fmt::format("{}={}", name, value));
    });
    const Handle<SceneObject> body =
        Spawn(R"(<Object name="Body"><Object name="Bip01 Head"/><Object name="Bip01 Neck"/></Object>)");
    const auto target = body->AddComponent<VornRootComponent>();
    target->AddAllBones(body->GetTransform());

    // One package to attach: its object name, the bone it asks for, where it should end up and the
    // report expected, which is empty if there should be none.
    struct Case {
        const char* Package;
        const char* ParentNode;
        const char* Parent;
        const char* Reported;
    };
    // Heads and hair fall back to the head bone and are reported: with an empty name as
    // "NoParent=", with an unknown one together with that name. A shoe with the same unknown bone
    // goes to the body's root without a report. The last case finds its bone in another case of
    // letters, so nothing falls back.
    for (const Case& c : {Case{"Head", "", "Bip01 Head", "NoParent="},
                          Case{"hair.9539", "Bip01 Chin", "Bip01 Head", "NotInHierarchy=Bip01 Chin"},
                          Case{"Shoe", "Bip01 Chin", "Body", ""}, Case{"Head", "bip01 neck", "Bip01 Neck", ""}}) {
        SCOPED_TRACE(c.Package);
        heard.clear();
        const Handle<SceneObject> package = Spawn(fmt::format(R"(<Object name="{}"/>)", c.Package));
        const auto root = package->AddComponent<VornRootComponent>();
        root->ParentNode = c.ParentNode;
        root->AttachTo(target);
        RunFrames(3);
        ASSERT_TRUE(package->GetTransform()->Parent());
        EXPECT_EQ(package->GetTransform()->Parent()->Name(), c.Parent);
        EXPECT_EQ(Strings::Join(",", heard), c.Reported);
    }
}

using Clips = EngineTest;

// Tracks that no clip takes are dropped before the rest are sorted into regions, "tooth_up" is the bone "UpperTooth",
// and the track of a twist bone goes only into a legacy clip.
TEST_F(Clips, TracksAreFilteredAndRenamedBeforeTheyAreSorted)
{
    const Handle<SceneObject> body = Spawn(R"(<Object name="Body"><Object name="Bip01"><Object name="Bip01 Spine">
        <Object name="UpperTooth"/><Object name="Bip01 R ForeTwist"/></Object></Object></Object>)");
    const auto bones = body->AddComponent<VornRootComponent>();
    bones->AddAllBones(body->GetTransform());
    // Makes a track that moves from 0 to 1, so that none of the tracks is left out merely for
    // standing still.
    const auto track = [](std::string target) {
        return Vessa::Plix::AnimationTrack{std::move(target),
                                           {{"pos_y", Curve(std::vector<Keyframe>{{0, 0}, {1, 1}})}}};
    };
    const std::vector tracks = {track("tooth_up"), track("dummy_head"), track("Bip01 R ForeTwist"), track("Bip01")};
    // Builds the clips and gathers the curve paths by layer. Paths start below the animation root,
    // so "Body" itself does not appear in them.
    const auto pathsOf = [&](bool legacy) {
        const AnimationClipBuilder builder(
            "a", {.AnimationRoot = body->GetTransform(), .BodyComponent = bones, .LegacyAnimation = legacy});
        std::map<AnimLayers, std::vector<std::string>> paths;
        for (const auto& [layer, clip] : builder.CreateAnimationClips(tracks))
            for (const ClipCurve& curve : clip->Curves())
                paths[layer].push_back(curve.Path);
        return paths;
    };
    using enum AnimLayers;
    using Paths = std::map<AnimLayers, std::vector<std::string>>;
    // Of four tracks "dummy_head" vanishes in both modes, and the twist bone is the one difference
    // between them. "tooth_up" appears under the path of the bone it was renamed to.
    EXPECT_EQ(pathsOf(false), (Paths{{UpperBody, {"Bip01/Bip01 Spine/UpperTooth"}}, {LowerBody, {"Bip01"}}}));
    EXPECT_EQ(pathsOf(true),
              (Paths{{UpperBody, {"Bip01/Bip01 Spine/UpperTooth", "Bip01/Bip01 Spine/Bip01 R ForeTwist"}},
                     {LowerBody, {"Bip01"}}}));
}

using RootComponent = EngineTest;

// Tongues and teeth are never painted; one region paints only the materials of its name, and several regions none.
TEST_F(RootComponent, MaterialsArePaintedByRegionButNeverOnTonguesOrTeeth)
{
    const Handle<SceneObject> package = Spawn(R"(<Object name="Package"><Object name="face"/><Object name="arm"/>
        <Object name="upper_tongue"/><Object name="tooth_up"/><Object name="skin"/></Object>)");
    const auto root = package->AddComponent<VornRootComponent>();
    // The tongue and the tooth carry the material name "Head" like the face does, so if they are
    // left out it can only be because of their object names.
    for (const auto& [object, material] : {std::pair{"face", "Head"},
                                           {"arm", "UpperLimbs"},
                                           {"upper_tongue", "Head"},
                                           {"tooth_up", "Head"},
                                           {"skin", "body"}})
        package->GetTransform()->Find(object)->GetObject()->AddComponent<MaterialComponent>()->MaterialName = material;
    // Runs after the components have been added and named, so that MaterialsToRender has them to
    // choose from.
    root->CollectComponents();
    const auto painted = [&](CosmeticPart part) {
        std::vector<std::string> objects;
        for (const auto& component : root->MaterialsToRender(part))
            objects.push_back(component->Name());
        return objects;
    };
    using enum CosmeticPart;
    // None, the full body and All each mean no restriction by region, yet the tongue and the tooth
    // are still missing. A single region is then matched against the material name: "arm" is
    // chosen for its material "UpperLimbs", not for its own name.
    EXPECT_THAT(painted(None), testing::ElementsAre("face", "arm", "skin"));
    EXPECT_EQ(painted(FullBody), painted(None));
    EXPECT_EQ(painted(All), painted(None));
    EXPECT_THAT(painted(UpperLimbs), testing::ElementsAre("arm"));
    EXPECT_THAT(painted(Head), testing::ElementsAre("face"));
    EXPECT_THAT(painted(CosmeticPart(3)), testing::IsEmpty()) << "body and lower limbs together name no material";
}
