/*
 * Exercises the developer testers: download queues, inspectors, rendering helpers, loaders, bundle
 * testers and a byte ring. The engine tests make a component on a scene object, set its public
 * fields or call its methods, run frames where the work waits for one, and read the fields back.
 * The prototyper, ring and digest tests need no scene and call their classes directly. Tests build
 * their own objects, but the time-outs of the bundle service are static, so the test that changes
 * them has to put values back itself.
 */
#include "assets/vorn/VornRootComponent.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "devtools/inspectors/AbstractEquipableAssetControllerDebugger.h"
#include "devtools/testers/TestBehaviour.h"
#include "devtools/testers/TesterStartup.h"
#include "devtools/testers/bundles/BundleDownloaderTester.h"
#include "devtools/testers/bundles/BundleUpdateServiceTester.h"
#include "devtools/testers/bundles/NBUSTester.h"
#include "devtools/testers/bundles/NewBundleUpdateServicePrototyper.h"
#include "devtools/testers/loading/DebugShopLoader.h"
#include "devtools/testers/loading/TestBoutiqueLoader.h"
#include "devtools/testers/rendering/LayerBlendTesters.h"
#include "devtools/testers/rendering/NativePluginsDebugger.h"
#include "devtools/testers/rendering/RenderingTesters.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Picture.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/TemporaryDirectory.h"
#include "support/engine/EngineTest.h"
#include "world/shop/VisibilityCache.h"
#include "world/shop/WallVisibilityController.h"

#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;
using Vessa::CharacterSystem::EquipableAssetController;

namespace {

using Package = NewBundleUpdateServicePrototyper::BundlePackage;

/// Four tags of three files each, neighbours sharing one file, none downloaded.
Json SharedFiles()
{
    Json files = Json::List();
    // Integer division gives each tag its three files: level-0 has f0 to f2, level-1 f2 to f4,
    // level-2 f4 to f6 and level-3 f6 to f8. File 2 gives 2/2 = 1 and 1/2 = 0, so it is shared by
    // level-0 and level-1. File 0 gives -1/2, which rounds toward zero and stays with tag 0, and
    // file 8 gives 4, which is no tag, and 7/2 = 3.
    for (int file = 0; file < 9; ++file) {
        Json tags = Json::List();
        for (int tag = 0; tag < 4; ++tag)
            if (file / 2 == tag || (file - 1) / 2 == tag)
                tags.Add(fmt::format("level-{}", tag));
        files.Add(Json::Table({{"name", fmt::format("f{}.bun", file)}, {"tags", std::move(tags)}}));
    }
    return Json::Table({{"files", std::move(files)}});
}

TEST(PrototyperThreads, WorkersQueueEachFileOnceAndTheFakeDownloadsEmptyTheQueueFile)
{
    TemporaryDirectory folder;
    Package package(folder / "bundle-queue.json");
    const Json tree = SharedFiles();
    package.SetupPackages(&tree);
    // One recorded file out of three does not make level-3 ready: f6 and f7 are still absent.
    // Being recorded does not keep f8 out of the queue either, as the count of at least nine below
    // relies on it.
    const Json history = Json::Table({{"f8.bun", Json::Table()}});
    package.SetupHistory(&history);
    ASSERT_THAT(package.ListTagsNotDownloaded(), ElementsAre("level-0", "level-1", "level-2", "level-3"));

    // Every tag from four workers at once, while two others take names and finish their downloads.
    std::atomic<bool> queued = false;
    std::atomic<int> done = 0;
    {
        // The vector lives in this block, so its closing brace joins the two download threads
        // before anything is checked.
        std::vector<std::jthread> threads;
        for (int worker = 0; worker < 4; ++worker)
            threads.emplace_back([&, worker] {
                // Each worker starts at another tag, worker 1 for instance at level-1, 2, 3 and
                // then 0, so different tags are queued at the same moment. The worker number is
                // captured by value because the loop variable changes while the threads run.
                for (int i = 0; i < 4; ++i)
                    package.EnqueueTagForDownload(fmt::format("level-{}", (i + worker) % 4));
            });
        for (int worker = 0; worker < 2; ++worker)
            threads.emplace_back([&] {
                // An empty queue alone does not end the loop, since the workers may not have added
                // their files yet. It ends once they are all done and nothing waits.
                while (!queued || package.QueueCount() > 0) {
                    // An empty name means that nothing was waiting at that moment, and it must not
                    // be counted as a download.
                    if (const std::string name = package.DequeueFileForDownload(); !name.empty()) {
                        package.RemoveFileFromQueue(name);
                        ++done;
                    }
                    std::this_thread::yield();
                }
            });
        // The first four threads are the ones that queue. They have to be joined before the flag
        // is set, or a download thread could leave at a queue that is empty only for a moment.
        for (int worker = 0; worker < 4; ++worker)
            threads[worker].join();
        queued = true;
    }
    // A name is queued again only once its download has removed it, so each file went at least once and the
    // shared ones were never waiting twice at the same time.
    EXPECT_GE(done, 9);
    EXPECT_EQ(package.QueueCount(), 0);
    EXPECT_TRUE(package.History().empty());
    // The file mirrors the queue, so it ends as an empty list rather than keeping finished names.
    EXPECT_EQ(Json::Parse(File::ReadAllText(folder / "bundle-queue.json")), Json::List());
}

TEST(PrototyperTest, ReadinessFollowsTheHistoryAndAQueuedNameWaitsOnce)
{
    TemporaryDirectory folder;
    Package package(folder / "bundle-queue.json");
    const Json tree =
        Json::Table({{"files", Json::List({Json::Table({{"name", "a.bun"}, {"tags", Json::List({"x", "y"})}}),
                                           Json::Table({{"name", "b.bun"}, {"tags", Json::List({"y"})}})})}});
    package.SetupPackages(&tree);
    package.TagToBunMapping["empty"];
    // Only a.bun is recorded. Tag x needs nothing else and is ready; tag y also needs b.bun and is
    // not.
    const Json history = Json::Table({{"a.bun", Json::Table()}});
    package.SetupHistory(&history);

    EXPECT_TRUE(package.IsDownloadedTag("x"));
    EXPECT_FALSE(package.IsDownloadedTag("y"));
    // A known tag without files is ready because nothing of it is absent, whereas a tag that was
    // never listed is not ready.
    EXPECT_TRUE(package.IsDownloadedTag("empty")) << "a tag that lists no file";
    EXPECT_FALSE(package.IsDownloadedTag("unknown"));
    EXPECT_TRUE(package.IsDownloadedTags({}));
    EXPECT_THAT(package.ListFilesNotDownloaded(), ElementsAre("b.bun"));

    package.EnqueueTagForDownload("x");
    package.EnqueueTagForDownload("y");
    EXPECT_THAT(package.History(), ElementsAre("a.bun", "b.bun")) << "a file of two tags is queued once";
    EXPECT_EQ(Json::Parse(File::ReadAllText(folder / "bundle-queue.json")), Json::List({"a.bun", "b.bun"}));
    // Taking a name removes it from the waiting ones but not from History. That is why a.bun is
    // refused when queued again, and the count of 1 is b.bun alone.
    EXPECT_EQ(package.DequeueFileForDownload(), "a.bun");
    package.EnqueueFileForDownload("a.bun");
    EXPECT_EQ(package.QueueCount(), 1) << "still in the history until its download removes it";
    package.RemoveFileFromQueue("");
    EXPECT_THAT(package.History(), ElementsAre("a.bun", "b.bun")) << "an empty name removes nothing";
}

/// An asset as the inspector sees one.
class Asset : public Vessa::CharacterSystem::IEquipableAsset {
public:
    // A non-zero first id makes a 3D asset and zero makes a JSON one; the type names below follow
    // from that.
    Asset(int id3d, int jsonId, std::vector<int> conflicts) : _id3d(id3d), _jsonId(jsonId), _conflicts(conflicts) {}
    std::string GetAssetType() const override { return _id3d ? "vorn" : "json"; }
    std::string GetJsonData() const override { return "{}"; }
    std::string GetJsonType() const override { return _id3d ? "none" : "lip_color"; }
    int GetAppLibraryJsonAssetId() const override { return _jsonId; }
    int GetAppLibrary3DAssetId() const override { return _id3d; }
    int GetAppLibrary3DTextureId() const override { return 0; }
    int GetAppLibrary3DTemplateId() const override { return 0; }
    std::vector<int> GetConflictLayerIds() const override { return _conflicts; }

private:
    int _id3d, _jsonId;
    std::vector<int> _conflicts;
};

// Adds nothing to the debugger; it gives AddComponent a concrete type to make.
class Inspector : public Vessa::CharacterSystem::Debug::AbstractEquipableAssetControllerDebugger {};

using InspectorTest = EngineTest;

TEST_F(InspectorTest, MirrorsTheControllerEveryFrameAndKeepsItsLinesWithoutOne)
{
    const Ptr<Asset> lips = New<Asset>(0, 7, std::vector<int>{1, 2}), dress = New<Asset>(31, 0, std::vector<int>{});
    auto controller = std::make_shared<EquipableAssetController>();
    // Set comes before add on purpose: the later add leaves LastSetAssets empty while the dress
    // stays equipped.
    controller->SetEquippedAssets({dress});
    controller->AddAssets({lips});
    const auto inspector = Spawn("<Object/>")->AddComponent<Inspector>();
    inspector->EquipableAssetController = controller;
    // The inspector fills its lists in its frame update, so they are read only after one has run.
    RunFrames();

    // The label starts with 3DAsset for a JSON asset too; the number is then the JSON id, here 7.
    EXPECT_EQ(inspector->AssetToString(*lips), "3DAsset#7 (json) [1,2 -> ]");
    EXPECT_THAT(inspector->EquippedAssets, ElementsAre("3DAsset#31 (vorn) [ -> ]", "3DAsset#7 (json) [1,2 -> ]"));
    EXPECT_THAT(inspector->AssetsToEquip, ElementsAre("3DAsset#7 (json) [1,2 -> ]"));
    EXPECT_THAT(inspector->LastAddAssets, ElementsAre("3DAsset#7 (json) [1,2 -> ]"));
    EXPECT_TRUE(inspector->LastSetAssets.empty()) << "only the last call of its kind is kept";
    EXPECT_FALSE(inspector->LayersAndAssets.empty());
    EXPECT_TRUE(inspector->LayersAndAssets.back().ends_with(" -> 3DAsset#7 (json) [1,2 -> ]"));

    inspector->EquipableAssetController = nullptr;
    // The controller now holds one asset fewer. An inspector still following it would show one
    // line, so the two lines checked below prove that it kept the old ones.
    controller->RemoveAssets({lips});
    RunFrames();
    EXPECT_EQ(inspector->EquippedAssets.size(), 2u) << "without a controller the lines stay";
}

using BoundingBoxTest = EngineTest;

TEST_F(BoundingBoxTest, EachRendererOfThePackageGetsABoxAndAllOfThemOneMore)
{
    // The cubes are one unit high. Seat is centred at 0.5 and spans 0 to 1 in height, Back is
    // centred at 1.5 and spans 1 to 2, so the box around both must reach from 0 to 2.
    const Handle<SceneObject> package = Spawn(R"(<Object>
        <Model id="Seat" position="0, 0.5, 0" mesh="shapes/Cube" materials="shapes/Painted"/>
        <Model id="Back" position="0, 1.5, 0.5" scale="1, 1, 0.2" mesh="shapes/Cube" materials="shapes/Painted"/>
      </Object>)");
    const auto root = package->AddComponent<VornRootComponent>();
    const auto boxes = package->AddComponent<ShowBoundingBox>();
    // The child models already exist here, but the boxes follow the list in the root component,
    // which is still empty.
    EXPECT_TRUE(boxes->Boxes().empty()) << "a package without renderers draws nothing";

    const auto renderers = package->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    // One box for the renderer and one around the whole list; with a single renderer both enclose
    // the same space.
    root->MeshRenderers = {renderers[0]};
    const std::vector<Bounds> one = boxes->Boxes();
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].Center, one[1].Center) << "one renderer gets two identical boxes";
    EXPECT_EQ(one[0].Extents, one[1].Extents);
    root->MeshRenderers = {renderers[0], renderers[0]};
    EXPECT_EQ(boxes->Boxes().size(), 2u) << "a renderer listed twice is boxed once";

    root->MeshRenderers = renderers;
    const std::vector<Bounds> two = boxes->Boxes();
    // Two boxes for the renderers and then the common one, which comes last; the size is asserted
    // because index 2 is read next.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_NEAR(two[2].Min().Y, 0, 1e-4f);
    EXPECT_NEAR(two[2].Max().Y, 2, 1e-4f) << "the last box holds them all";
    RunFrames();
    EXPECT_EQ(Scene::FindAll<LineRenderer>().size(), 3u) << "each box is drawn in the scene";
}

using CascadeTest = EngineTest;

TEST_F(CascadeTest, ASizeOrColourTypeWithoutATargetLeavesTheCameraOnTheMiddleOne)
{
    using ShaderBinaryBlend::Colorbits;
    using ShaderBinaryBlend::Quality;
    const auto cascade = SceneObject::Create("Blend")->AddComponent<CascadeRTTester>();
    cascade->SetRTQuality(Quality::R512, Colorbits::RGB565);
    ASSERT_TRUE(cascade->RTTexture512_565);
    EXPECT_EQ(cascade->ActiveRT, cascade->RTTexture512_565);
    EXPECT_EQ(cascade->RTTexture512_565->Width(), 512);
    // None of these three pairs of size and colour type has a target. The first one finds the 512
    // target active, so falling back has to switch the camera's target and not just leave it.
    for (const auto& [quality, colour] :
         {std::pair{Quality::R2048, Colorbits::ARGB}, std::pair{Quality::R4096, Colorbits::RGB565},
          std::pair{Quality::R64, Colorbits::Default}}) {
        cascade->SetRTQuality(quality, colour);
        EXPECT_EQ(cascade->ActiveRT, cascade->RTTexture256) << static_cast<int>(quality) << static_cast<int>(colour);
    }
    EXPECT_FALSE(cascade->RTTexture64) << "no target of the size asked for was made";
}

using CodecTest = EngineTest;

TEST_F(CodecTest, TheEncodingOfNoTestTextureDoesNothingAndTheFirstFramePaintsOne)
{
    const auto codecs = SceneObject::Create("Codecs")->AddComponent<NativePluginsDebugger>();
    // The test texture is made in the first frame, so a call before that has nothing to work on
    // and must leave no finding.
    codecs->CompressETC1();
    EXPECT_TRUE(codecs->Findings().empty()) << "nothing to encode yet";
    RunFrames(1);
    ASSERT_TRUE(codecs->TestTexture) << "a test card where the scene gives none";
    codecs->CompressETC1();
    EXPECT_THAT(codecs->Findings(), testing::Contains(testing::StartsWith("Compressed size:")));

    // The cheap scaling shows the half first and the full second; the other the full first.
    for (const auto& target : {&codecs->TargetMat, &codecs->TargetMat2, &codecs->TargetMat3})
        *target = SceneObject::Create("Shown")->AddComponent<Ui::Picture>();
    // A picture without a texture counts as width 0, so a target that was never filled fails the
    // comparison instead of crashing it.
    const auto widthIn = [](const Handle<Ui::Picture>& picture) {
        return picture->MainTexture() ? picture->MainTexture()->Width() : 0;
    };
    // Full size is 256 wide, the half 128 and the quarter 64; the third picture shows the quarter
    // in both functions.
    codecs->CheapETC1Scale();
    EXPECT_EQ(std::tuple(widthIn(codecs->TargetMat), widthIn(codecs->TargetMat2), widthIn(codecs->TargetMat3)),
              std::tuple(128, 256, 64));
    // The textures of the first scaling go before the second function runs, so the widths read
    // next are its own work.
    codecs->DestroyAllTextures();
    codecs->NewETC1ScaleTestFunction();
    EXPECT_EQ(std::tuple(widthIn(codecs->TargetMat), widthIn(codecs->TargetMat2), widthIn(codecs->TargetMat3)),
              std::tuple(256, 128, 64));
}

using ShopLoaderTest = EngineTest;

TEST_F(ShopLoaderTest, AWallPieceKeepsTheComponentsItHasAndIsWiredToItsOwnCache)
{
    // Plain has neither component and Made gets both by hand below, which covers a piece that
    // needs them added and one that must not receive a second set.
    const Handle<SceneObject> shop = Spawn(R"(<Object name="Shop" active="false">
        <Object name="Walls" tag="WallSection"><Object name="Plain"/><Object name="Made"/></Object>
      </Object>)");
    const Handle<SceneObject> made = shop->GetTransform()->Find("Walls/Made")->GetObject();
    const auto ownCache = made->AddComponent<VisibilityCache>();
    const auto ownController = made->AddComponent<WallVisibilityController>();
    const auto loader = SceneObject::Create("Loader")->AddComponent<DebugShopLoader>();
    loader->ShopPrefab = shop;
    loader->LoadPrefab();
    ASSERT_TRUE(loader->rootobj);
    for (const char* name : {"Walls/Plain", "Walls/Made"}) {
        // Looked up under rootobj, the loaded shop, and not under the template that was passed in.
        const Handle<SceneObject> piece = loader->rootobj->GetTransform()->Find(name)->GetObject();
        const auto cache = piece->GetComponent<VisibilityCache>();
        const auto controller = piece->GetComponent<WallVisibilityController>();
        ASSERT_TRUE(cache && controller) << name;
        EXPECT_EQ(piece->GetComponents<VisibilityCache>().size(), 1u) << name;
        EXPECT_EQ(piece->GetComponents<WallVisibilityController>().size(), 1u) << name;
        // The only target is the cache on the same loaded piece. For Made this also rules out a
        // reference back to the template's cache.
        EXPECT_EQ(controller->Targets, std::vector<Handle<VisibilityCache>>{cache}) << name;
    }
    EXPECT_TRUE(ownCache && ownController) << "the template's own stay as they were";
}

using BundleTesterTest = EngineTest;

TEST_F(BundleTesterTest, TogglesRunOnceInTheirOrderAndEachTesterSetsTheTimeOutsItsOwnWay)
{
    using namespace Vessa::WebService;
    TesterStartup::Run(TesterStartup::Details::PackageOnly);
    Spawn("<Object><UIThreadDispatcherRunner/></Object>");
    const Handle<SceneObject> object = Spawn("<Object/>");
    // Both testers sit on one object and write the same static time-outs, so the one that ran last
    // decides what the service holds.
    const auto plain = object->AddComponent<BundleUpdateServiceTester>();
    const auto parallel = object->AddComponent<ParallelBundleUpdateServiceTester>();
    RunFrames();

    plain->CheckTag = true;
    RunFrames();
    EXPECT_FALSE(plain->CheckTag) << "a flip runs once";
    // Without a tag the question covers all bundles. Either answer will do, as this test is about
    // the flip and not about what is on disk.
    EXPECT_TRUE(plain->IsBundleReady == "all bundles are ready" || plain->IsBundleReady == "all bundles are not ready")
        << plain->IsBundleReady;
    const auto service = plain->GetBundleUpdateService();
    plain->Tag = "level-8";
    // Both flips are set for the same frame, and the answer for the tag has to stand when it ends.
    plain->Reset = plain->CheckTag = true;
    RunFrames();
    EXPECT_TRUE(plain->IsBundleReady.starts_with("level-8 is ")) << plain->IsBundleReady;
    EXPECT_EQ(plain->GetBundleUpdateService(), service) << "after a reset the library hands back its service";

    // The parallel tester copies its three fields; the plain one sets extract and download to 10 whatever they hold.
    parallel->ExtractTimeout = 3;
    parallel->DownloadTimeout = 4;
    parallel->CheckForUpdateTimeout = 5;
    parallel->DownloadUpdate = true;
    RunFrames();
    EXPECT_EQ(BundleUpdateService::ExtractTimeout, 3);
    EXPECT_EQ(BundleUpdateService::DownloadTimeout, 4);
    EXPECT_EQ(BundleUpdateService::CheckForUpdateTimeout, 5);
    EXPECT_TRUE(parallel->IsReady());
    // Differs from 10, so a copied field would show up as 1 in the check below.
    plain->ExtractTimeout = 1;
    plain->DownloadUpdate = true;
    RunFrames();
    EXPECT_EQ(BundleUpdateService::ExtractTimeout, 10);
    EXPECT_EQ(BundleUpdateService::DownloadTimeout, 10);
    // The 5 still comes from the parallel tester's run.
    EXPECT_EQ(BundleUpdateService::CheckForUpdateTimeout, 5) << "the check's time-out is left alone";
    EXPECT_FALSE(plain->IsDownloadDone);

    // Static values outlive the test, so they are set here by hand and both services are reset.
    // The checks above are all EXPECTs for this reason: a failed ASSERT would return early and
    // skip these lines.
    BundleUpdateService::ExtractTimeout = 0;
    BundleUpdateService::DownloadTimeout = 1;
    BundleUpdateService::CheckForUpdateTimeout = 30;
    BundleUpdateService::Reset(typeid(BundleUpdateService));
    ParallelBundleUpdateService::Reset();
}

using DownloaderThreads = EngineTest;

TEST_F(DownloaderThreads, OneObserverRunsAtATimeAndEveryOneIsJoinedWithTheTester)
{
    const Handle<SceneObject> object = Spawn("<Object/>");
    const auto tester = object->AddComponent<BundleDownloaderTester>();
    RunFrames();
    // Each start races the observer that clears the mark as it ends; a start while the mark stands starts nothing.
    for (int i = 0; i < 200; ++i)
        tester->StartObserverThread();
    // Destroyed straight after the last start, while an observer may still be running, so the
    // destruction itself has to wait for it.
    DestroyNow(object);
    EXPECT_FALSE(tester) << "the tester is gone, and with it every observer it started";
}

using PackingListTest = EngineTest;

TEST_F(PackingListTest, TheMapListsEachFileOnceUnderItsBundlesInOrderAndAnOverlongLengthFails)
{
    const auto tester = Spawn("<Object/>")->AddComponent<NBUSTester>();
    const auto files = [](std::vector<std::string> names) {
        Json list = Json::List();
        for (const std::string& name : names)
            list.Add(Json::Table({{"file", name}}));
        return list;
    };
    // The length decides how many files are read, and it may be a number or its text, as with "1".
    // "none" and "1 file" are no numbers and count as zero, so y never gets into the map. Bundle b
    // names x twice but is listed once, and b stays before a because the order is that of the
    // input, not of the alphabet.
    tester->ParseBundles(Json::Table({{"b", Json::Table({{"length", 2}, {"files", files({"x", "x"})}})},
                                      {"a", Json::Table({{"length", "1"}, {"files", files({"x"})}})},
                                      {"c", Json::Table({{"length", "none"}, {"files", files({"y"})}})},
                                      {"e", Json::Table({{"length", "1 file"}, {"files", files({"y"})}})}}));
    EXPECT_THAT(tester->FileToBundleMap.Keys(), ElementsAre("x"));
    EXPECT_THAT(tester->FileToBundleMap.at("x"), ElementsAre("b", "a"));

    // Three files are announced and one is given: z is read, then the second access throws. The
    // earlier x is gone as well, so each parse starts from an empty map.
    EXPECT_ANY_THROW(tester->ParseBundles(Json::Table({{"d", Json::Table({{"length", 3}, {"files", files({"z"})}})}})));
    EXPECT_THAT(tester->FileToBundleMap.Keys(), ElementsAre("z")) << "what was read before the failure stays";

    // A history that is no object fails the memory pass at its first lookup, and only there.
    EXPECT_ANY_THROW(tester->TestFileIO());
    // With no files in the map there is no lookup, so the same history does no harm.
    tester->FileToBundleMap.clear();
    EXPECT_NO_THROW(tester->TestFileIO());
}

// The file names of the packing list come from the server: one that leads out of the secure folder is never asked
// about, even where such a file exists.
TEST_F(PackingListTest, AFileNameThatLeadsOutOfTheFolderCountsAsAbsent)
{
    TemporaryDirectory folder;
    Directory::Create(folder / "secure");
    // This file really exists, so plainly joining the folder and the name would find it and give 2
    // instead of 1.
    File::WriteAllText(folder / "outside.png", "not the game's");
    File::WriteAllText(folder / "secure/inside.png", "a picture");
    // A valid history without entries: it lets the lookups run, and each of them finds nothing.
    File::WriteAllText(folder / "secure/bundle-history.default.general.ggl-hd_pvretc1-2x.json", "{}");
    const auto tester = Spawn("<Object/>")->AddComponent<NBUSTester>();
    tester->SecureDocuments = folder / "secure";
    tester->FileToBundleMap["inside.png"] = {"a"};
    tester->FileToBundleMap["../outside.png"] = {"a"};
    tester->ParseBundleHistory();
    tester->TestFileIO();
    EXPECT_THAT(tester->Findings(), testing::Contains("1 of the files on disk, 0 lookups found in the history"));
}

}

// The range test's ring of bytes wraps round, refuses what it has no room for without writing any of it, and reads
// no more than it holds.
TEST(BufferQueueTest, TheRingWrapsRoundAndRefusesWhatItCannotHold)
{
    TestBehaviour::BufferQueue queue(8);
    queue.Append(ToBytes("abcdef"));
    Bytes out(4);
    EXPECT_EQ(queue.Read(out), 4);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcd");
    // Only five of the six bytes are taken, so l stays out. With e and f left at positions 4 and
    // 5, the new bytes go to 6 and 7 and then to 0, 1 and 2.
    queue.Append(ToBytes("ghijkl"), 0, 5);
    EXPECT_EQ(queue.Count(), 7) << "written past the end and round to the start";
    // Cut to the seven bytes held, as the text may be longer than the content.
    EXPECT_EQ(queue.Peek().substr(0, 7), "efghijk");
    EXPECT_EQ(queue.Count(), 7) << "a peek leaves them";

    // Caught by hand because the message is checked as well as the type.
    try {
        queue.Append(ToBytes("xy"));
        ADD_FAILURE() << "only one byte of room";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Buffer overflow error.");
    }
    EXPECT_EQ(queue.Count(), 7) << "nothing of it is written";
    // Offset 1 plus count 2 is 3, beyond the two bytes given. The ring has no room for two bytes
    // either, so this error shows that the range is checked before the room.
    EXPECT_THROW(queue.Append(ToBytes("xy"), 1, 2), ArgumentError);
    EXPECT_THROW(queue.Read(out, 2, 3), ArgumentError);

    // Dots mark what must stay untouched. Nine bytes are asked for from index 1 but seven are
    // held, so they fill 1 to 7 and leave 0, 8 and 9 alone.
    Bytes rest(10, '.');
    EXPECT_EQ(queue.Read(rest, 1, 9), 7);
    EXPECT_EQ(std::string(rest.begin(), rest.end()), ".efghijk..");
    EXPECT_EQ(queue.Read(rest), 0);
    queue.Append(ToBytes("z"));
    queue.Clear();
    // The text form returns as many characters as the ring has places, zero where nothing is held;
    // the cleared z must not appear.
    EXPECT_EQ(queue.Read(), std::string(8, '\0'));
}

TEST(TestBoutiqueLoader, AFilesDigestIsUpperCaseHexTwoDigitsAByte)
{
    const std::string abc = "abc";
    // The second byte is 01, so a conversion that drops leading zeros would give a shorter text.
    EXPECT_EQ(TestBoutiqueLoader::GetFileMD5({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
              "900150983CD24FB0D6963F7D28E17F72");
    // Empty input is valid and has a digest of its own, not an empty text.
    EXPECT_EQ(TestBoutiqueLoader::GetFileMD5({}), "D41D8CD98F00B204E9800998ECF8427E");
}
