/*
 * Runs the asset loaders, the step-by-step task loader and the repair of shipped files against the
 * game's own content, and checks what their users may rely on. The loader tests obtain a shared
 * loader by its key, drive the Routine that Load returns to its end or one Step at a time, then
 * read the result, the error and the progress, and give their share back with Unload. Loaders of
 * one key are one object, and a template or texture loader in turn holds a share of its archive,
 * so the number and order of Unload calls matter. Settings such as LoadAsync and LoadPrefabFrom
 * are static and outlive a test, which is why the tests put them back after use. The later tests
 * damage or delete files under the content folder while the game runs, then load them again and
 * compare the bytes on disk with copies taken beforehand.
 */
#include "assets/vorn/VornBundle.h"
#include "bundles/ArtLoader.h"
#include "bundles/BundleFixture.h"
#include "bundles/LoadObject.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "bundles/TaskLoader.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/loaders/AssetBundleLoader.h"
#include "bundles/loaders/AssetBundleLoaderDebugger.h"
#include "bundles/loaders/AssetBundleTextureLoader.h"
#include "bundles/loaders/PrefabLoader.h"
#include "bundles/loaders/PrefabLoaderDebugger.h"
#include "bundles/loaders/TextureDestroyer.h"
#include "bundles/loaders/TextureLoader.h"
#include "bundles/loaders/TextureLoaderDebugger.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "device/Device.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Archive.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "foundation/threading/ProgressReport.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/Log.h"
#include "runtime/io/Binary.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/MemoryStream.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/threading/ManualResetEvent.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <tuple>

using Vessa::Loader::AssetBundleLoader;
using Vessa::Loader::LoadPrefabFrom;
using Vessa::Loader::PrefabLoader;

namespace {

/// A PVR file of two ETC1 surfaces, 8 by 2 pixels, with one level each.
Bytes TwoSurfacePicture()
{
    // The header is the four magic bytes and twelve 32-bit words, 4 + 48 = 52 bytes. Height comes
    // before width in it, so 2u, 8u is a picture 8 wide and 2 high; the 2u after the depth is the
    // number of surfaces.
    MemoryStream pvr;
    pvr.WriteText("PVR\x03");
    for (const uint32_t word : {0u, 6u, 0u, 0u, 0u, 2u, 8u, 1u, 2u, 1u, 1u, 0u})
        Binary::Write(pvr, word);
    // ETC1 packs a block of 4 by 4 pixels into 8 bytes. A surface 8 wide and 2 high still needs
    // two whole blocks, 16 bytes, so two surfaces take 32. Counting upwards gives the surfaces
    // different bytes, 0 to 15 and 16 to 31.
    for (int i = 0; i < 32; ++i)
        pvr.WriteByte(uint8_t(i));
    return pvr.Take();
}

/// The game's own shipped content, as the art tool makes it.
class Loaders : public BundleTest {
protected:
    // Cleared in the constructor, so that the path is already empty when a test body calls Launch.
    Loaders() { ShippedPath.clear(); }
};

}

// Two Load calls stand for two users and need two Unload calls: the first leaves the template and
// its archive in place, the second releases both.
TEST_F(Loaders, TheShippedBoutiqueLoadsOnceForItsUsersAndGoesWithTheLast)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    ASSERT_TRUE(File::Exists(Content("Shop01.ggl.assetbundle")));

    const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    const Routine first = loader->Load();
    const Routine second = loader->Load();
    // The routines are interleaved on purpose: the first begins the load, the second carries it to
    // the end, and the first must then finish cleanly on a load that is already done.
    first.Step();
    second.RunToEnd();
    first.RunToEnd();
    ASSERT_TRUE(loader->Prefab()) << "loaded once, whichever user drives it";
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    // While the loader is in use, its key leads to the same object, so a further user shares the
    // template instead of loading it again.
    EXPECT_EQ(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment"), loader);

    // The shared setting, changed while the template is in use, is handed to the loader, which still lets its
    // archive go with its last user.
    PrefabLoader::LoadPrefabFrom = LoadPrefabFrom::Resources;
    EXPECT_EQ(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment")->From,
              LoadPrefabFrom::Resources);
    // GetOrCreate writes the shared setting into the loader it returns, so From has to be assigned
    // after that call to stick. The loader now says Resources although its template came out of
    // the archive, and the release below must not be misled by that.
    PrefabLoader::LoadPrefabFrom = LoadPrefabFrom::AssetBundles;
    PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment")->From =
        LoadPrefabFrom::Resources;
    loader->Unload();
    EXPECT_FALSE(loader->Unloaded());
    // GetOrCreate without Load only looks the archive up; it takes no share that would keep the
    // archive open.
    EXPECT_TRUE(AssetBundleLoader::GetOrCreate("Shop01")->AssetBundle());
    loader->Unload();
    EXPECT_TRUE(loader->Unloaded());
    EXPECT_FALSE(AssetBundleLoader::GetOrCreate("Shop01")->AssetBundle()) << "the template held the archive";
    // This third Unload has no Load to match it. It must leave the loader empty and must not
    // throw.
    loader->Unload();
    EXPECT_FALSE(loader->Prefab()) << "one let go more often than it was loaded only warns";
    // A released loader is no longer handed out: the same key now gives a new object. The old one
    // is still held here, so the two pointers can be compared.
    EXPECT_NE(PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment"), loader);
}

TEST_F(Loaders, AMissingArchiveOrTemplateEndsTheLoadWithAnError)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    // The two ways to fail: no such archive at all, and an archive that opens but has no template
    // of that name.
    for (const auto& [bundle, prefab] : std::vector<std::pair<std::string, std::string>>{
             {"NoSuchShop", "Anything"}, {"Shop01", "Project/AssetBundles/Shop01/NoSuchPart"}}) {
        const auto loader = PrefabLoader::GetOrCreate(bundle, prefab);
        // A failed load does not throw out of its routine. It runs to its end and leaves the
        // exception in Error, where each user can look for it.
        loader->Load().RunToEnd();
        EXPECT_FALSE(loader->Prefab()) << bundle;
        ASSERT_TRUE(loader->Error()) << bundle;
        // Failure counts as full progress too, so that a screen waiting for the share to reach 1
        // does not wait for ever.
        EXPECT_FLOAT_EQ(loader->Progress(), 1);
        // A Load that failed is matched by an Unload like any other.
        loader->Unload();
    }
    // A template that the archive lacks leaves the load without an asset, which is the error.
    std::vector<std::string> errors;
    // Listening starts after the loop above, so the errors of those two loads are not in the list
    // and exactly one entry is expected from the load below.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Error)
            errors.push_back(entry.Text);
    });
    const auto loader = PrefabLoader::GetOrCreate("Shop01", "NoSuchPart");
    loader->Load().RunToEnd();
    // The key is the archive and the template joined by a bar, Shop01|NoSuchPart. It stands twice
    // in the entry: once in the loader's name after the prefix, and once at the head of the
    // error's own message, which is checked alone below.
    EXPECT_THAT(errors, testing::ElementsAre("PrefabLoader:Shop01|NoSuchPart Shop01|NoSuchPart Cannot create asset"));
    try {
        std::rethrow_exception(loader->Error());
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Shop01|NoSuchPart Cannot create asset");
    }
    loader->Unload();
}

TEST(LoaderKeys, TheArchiveIsTheTextBeforeTheFirstBarAndTheAssetTheTextAfterItUpToTheNext)
{
    // Without a bar the whole key is the archive and the asset is empty. In "||" the first bar
    // stands at the very start, so the archive is empty, and the next bar follows at once, so the
    // asset is empty too.
    const std::vector<std::tuple<std::string, std::string, std::string>> keys{
        {"Shop01|Walls/Stripes", "Shop01", "Walls/Stripes"},
        {"Shop01|Walls/Stripes|old", "Shop01", "Walls/Stripes"},
        {"Shop01", "Shop01", ""},
        {"|Walls", "", "Walls"},
        {"Shop01|", "Shop01", ""},
        {"||", "", ""},
    };
    for (const auto& [key, bundle, texture] : keys) {
        // Made directly and not through GetOrCreate, because only the splitting of the key is
        // wanted; nothing is loaded, so no running game is needed.
        const auto loader = New<AssetBundleTextureLoader>(key);
        EXPECT_EQ(loader->BundleName, bundle) << key;
        EXPECT_EQ(loader->AssetName, texture) << key;
    }
}

TEST_F(Loaders, ATextureTakenOverStepsIsStillATextureAndItsShareRisesPastHalf)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const auto archive = AssetBundleLoader::GetOrCreate("Shop01");
    // The test opens the archive as a user of its own. That settles the archive's half of the
    // progress before the texture is asked for, and keeps the archive open until the last line.
    archive->Load().RunToEnd();
    ASSERT_TRUE(archive->AssetBundle());
    // The picture's name is taken from the archive itself, so the test holds whichever pictures
    // the archive contains.
    const auto names = archive->AssetBundle()->PathsOf(typeid(Texture2D));
    ASSERT_FALSE(names.empty()) << "the shipped boutique has pictures";

    // Switched on before the loader is obtained and off again only when its routine has ended, so
    // the whole load runs under one setting.
    AssetBundleTextureLoader::LoadAsync = true;
    const auto loader = AssetBundleTextureLoader::GetOrCreate("Shop01", names.front());
    const Routine load = loader->Load();
    std::vector<float> shares;
    // A share is noted only after a step that yielded. The step that ends the load returns false
    // and is not noted, so the final 1 is checked separately below.
    while (load.Step())
        shares.push_back(loader->Progress());
    AssetBundleTextureLoader::LoadAsync = false;
    EXPECT_FALSE(loader->Error());
    ASSERT_TRUE(loader->Texture()) << names.front();
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    // With the archive's half complete, a texture not yet begun shows 0.5 and a finished one 1. A
    // share below 0.5 would mean that the open archive was not counted.
    EXPECT_TRUE(std::ranges::all_of(shares, [](float share) { return share >= 0.5f && share <= 1; }))
        << "the archive was open already, so only the texture's half is left";

    AssetBundleTextureLoader::LoadAsync = true;
    const auto missing = AssetBundleTextureLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/NoSuchPicture");
    missing->Load().RunToEnd();
    AssetBundleTextureLoader::LoadAsync = false;
    EXPECT_TRUE(missing->Error());
    EXPECT_FALSE(missing->Texture());
    EXPECT_FLOAT_EQ(missing->Progress(), 1);

    // Three shares of the archive are given back here: the failed picture's, the loaded picture's
    // and the test's own. Only after the third may the archive close.
    missing->Unload();
    loader->Unload();
    archive->Unload();
    EXPECT_FALSE(AssetBundleLoader::GetOrCreate("Shop01")->AssetBundle()) << "the last user took the archive away";
}

TEST_F(Loaders, ADebuggerSendsTheNextTemplatesToTheResources)
{
    if (!Device::IsDebugBuild())
        GTEST_SKIP() << "an optimised build leaves the loaders' debuggers out";
    // The debugger is a component whose attribute carries the setting, so the object must be
    // spawned and a frame run before the static value can have changed.
    Spawn(R"(<Object><Vessa.Loader.PrefabLoaderDebugger LoadPrefabFrom="Resources"/></Object>)");
    RunFrames(1);
    EXPECT_EQ(PrefabLoader::GetOrCreate("Shop01", "Anything")->From, LoadPrefabFrom::Resources);
    PrefabLoader::LoadPrefabFrom = LoadPrefabFrom::AssetBundles;
    EXPECT_EQ(PrefabLoader::GetOrCreate("Shop01", "Anything")->From, LoadPrefabFrom::AssetBundles)
        << "each GetOrCreate takes the shared setting";

    // Two debuggers on one object, each acting on the settings of its own kind of loader.
    Spawn(R"(<Object><Vessa.Loader.PrefabLoaderDebugger LoadAsync="true"/>)"
          R"(<Vessa.Loader.TextureLoaderDebugger LoadTextureFrom="Resources"/></Object>)");
    RunFrames(1);
    EXPECT_TRUE(PrefabLoader::LoadAsync);
    // The picture is only looked up and never loaded, so no file of that name is needed to read
    // where it would come from.
    EXPECT_EQ(Vessa::Loader::TextureLoader::GetOrCreate("Images/2x/none.png")->From,
              Vessa::Loader::LoadTextureFrom::Resources);
    // The debuggers wrote static values, which stay after their object is gone. Left as they are,
    // they would change how later tests load.
    PrefabLoader::LoadAsync = false;
    Vessa::Loader::TextureLoader::LoadTextureFrom = Vessa::Loader::LoadTextureFrom::StreamingAssets;
}

// Taken over several steps, a template's second half rests at one half until the template is there.
TEST_F(Loaders, ATemplateTakenOverStepsComesWholeFromItsArchive)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    PrefabLoader::LoadAsync = true;
    const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    const Routine load = loader->Load();
    // The check runs only after a step that yielded, before the template is complete. Anything
    // above 0.95 may appear only together with the end of the load, when the share becomes 1.
    while (load.Step())
        EXPECT_LE(loader->Progress(), 0.95f);
    PrefabLoader::LoadAsync = false;
    ASSERT_TRUE(loader->Prefab());
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    loader->Unload();

    // The same failure as when reading at once, but over several steps: the routine must still
    // come to an end and leave an error, not wait for a template that never arrives.
    PrefabLoader::LoadAsync = true;
    const auto missing = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Nothing");
    missing->Load().RunToEnd();
    PrefabLoader::LoadAsync = false;
    EXPECT_FALSE(missing->Prefab());
    EXPECT_TRUE(missing->Error());
    missing->Unload();
}

TEST_F(Loaders, ArtIsPlacedUnderItsObjectAndAMissingTemplateRaisesLoadError)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const auto holder = SceneObject::Create("Holder");
    const auto art = holder->AddComponent<ArtLoader>();
    // Loaded and failed count the two events, told counts the callback handed to a single LoadSync
    // call. Keeping them apart shows which of them a given outcome reaches.
    int loaded = 0, failed = 0, told = 0;
    art->Loaded.Add([&] { ++loaded; });
    art->LoadError.Add([&] { ++failed; });

    art->LoadSync([&] { ++told; });
    EXPECT_EQ(loaded + failed + told, 0) << "without names nothing is loaded";

    art->AssetBundleName = "Shop01";
    art->PrefabName = "Project/AssetBundles/Shop01/Shop01_Environment";
    art->LoadSync();
    ASSERT_TRUE(art->Art);
    // The copy hangs below the holder's transform, so it moves with the holder.
    EXPECT_EQ(art->Art->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_EQ(loaded, 1);

    art->PrefabName = "Project/AssetBundles/Shop01/NoSuchPart";
    // The callback says that the load is over, not that it succeeded: told becomes 1 together with
    // failed, while loaded stays at 1.
    art->LoadSync([&] { ++told; });
    EXPECT_FALSE(art->Art) << "the earlier copy went";
    EXPECT_EQ(told, 1);
    EXPECT_EQ(failed, 1);

    // A failure does not spoil the component. With a good name it loads again, which brings loaded
    // to 2.
    art->PrefabName = "Project/AssetBundles/Shop01/Shop01_Environment";
    art->LoadSync();
    ASSERT_TRUE(art->Art);
    // With the template name empty there is nothing to load, so LoadNow removes the placed copy
    // and raises neither event: loaded stays at 2 and failed at 1.
    art->PrefabName.clear();
    art->LoadNow();
    EXPECT_FALSE(art->Art) << "loading now takes away what was placed, also with nothing to load";
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(failed, 1);
}

TEST_F(Loaders, TaskStepsRunWhenWhatTheyNeedHasFinishedAndTheBatchEndsOnce)
{
    const auto loader = New<TaskLoader>();
    std::vector<std::string> ran;
    // Running a step and finishing it are separate. The action only notes its key in ran; the step
    // counts as finished when FinishTask is called with that key, as a download would do at its
    // end.
    const auto step = [&](const std::string& key, float weight, std::vector<std::string> needs) {
        loader->Add(key, New<LoadObject>(
                             static_cast<int>(ran.size()), [&ran, key](const Ptr<TaskLoader>&) { ran.push_back(key); },
                             weight, std::move(needs)));
    };
    step("a", 1, {});
    step("b", 1, {});
    // The needs are listed in another order than the steps were added. Both must be finished
    // before c runs, in whichever order that happens.
    step("c", 2, {"b", "a"});
    int finished = 0;
    loader->Start([&] { ++finished; });
    // What Start and FinishTask set off is looked at only after frames have run, so each check
    // below follows a RunFrames.
    RunFrames(2);
    EXPECT_THAT(ran, testing::ElementsAre("a", "b"));

    // A key reported twice counts once, and unknown keys count for nothing.
    loader->FinishTask("b");
    loader->FinishTask("b");
    loader->FinishTask("no such task");
    loader->FinishTask("nor this");
    RunFrames(2);
    // The weights are 1 + 1 + 2 = 4 and only b, of weight 1, is done: 1 / 4 = 0.25. Counting b
    // twice would give 0.5.
    EXPECT_FLOAT_EQ(loader->FinishPercentage(), 0.25f);
    EXPECT_EQ(finished, 0) << "keys of no task finish nothing";
    // The keys still open are joined by an underscore; c is among them although it has not
    // started.
    EXPECT_EQ(loader->GetUnfinishTaskKey(), "a_c");
    // This was the last thing c waited for, so c runs now, and only once.
    loader->FinishTask("a");
    RunFrames(2);
    EXPECT_THAT(ran, testing::ElementsAre("a", "b", "c"));
    loader->FinishTask("c");
    RunFrames(2);
    // The batch's callback comes after the last step has finished, and once in spite of the
    // repeated and unknown keys.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loader->GetUnfinishTaskKey(), "");
}

TEST_F(Loaders, AStepsShareIsItsWeightOverTheWeightThenAndAnEndedBatchStartsNothing)
{
    const auto loader = New<TaskLoader>();
    std::vector<std::string> ran;
    const auto step = [&](const std::string& key, float weight, std::vector<std::string> needs) {
        loader->Add(key, New<LoadObject>(
                             0, [&ran, key](const Ptr<TaskLoader>&) { ran.push_back(key); }, weight, std::move(needs)));
    };
    step("a", 1, {});
    step("b", 1, {"a"});
    loader->Start([] {});
    RunFrames(2);
    // The step b is reported as finished before a, which it needs, and so without ever having run.
    // Its share is still counted: 1 of a total weight of 2.
    loader->FinishTask("b");
    RunFrames(2);
    EXPECT_FLOAT_EQ(loader->FinishPercentage(), 0.5f);
    // The total weight rises from 2 to 4 here, but the share already gained is not worked out
    // again.
    step("c", 2, {"a"});
    EXPECT_FLOAT_EQ(loader->FinishPercentage(), 0.5f) << "a step added later leaves the share as it was";
    loader->FinishTask("c");
    RunFrames(2);
    EXPECT_FLOAT_EQ(loader->FinishPercentage(), 1.0f) << "one half, and two of four";

    // The last open step ends, and with it the batch. The needs of b and c are met at this moment,
    // yet both have been reported already and must not be started.
    loader->FinishTask("a");
    RunFrames(2);
    EXPECT_THAT(ran, testing::ElementsAre("a")) << "the steps that ended before what they need do not run again";
    // The share starts from nothing again once the batch is over; adding a's weight, 1 of 4, would
    // have brought it to 1.25.
    EXPECT_EQ(loader->FinishPercentage(), 0);
}

TEST_F(Loaders, AStepOrAReportThatEndsOnAWorkerAfterTheGameClosedIsDropped)
{
    const auto loader = New<TaskLoader>();
    loader->Add("download", New<LoadObject>(0, [](const Ptr<TaskLoader>&) {}, 1));
    int finished = 0;
    loader->Start([&] { ++finished; });
    RunFrames(2);
    // The report has a single task with the same key as the step, so one worker can end both
    // below.
    const auto report = New<Vessa::ProgressReport>(std::vector<Vessa::ProgressReportTask>{{"download", 1, "Loading"}});
    int notices = 0;
    const auto watch = report->Watch("Progress", [&] { ++notices; });

    // Resetting the dispatcher stands for the game's closing: from here on a worker has no UI
    // thread to hand its result to.
    Vessa::Threading::UIThreadDispatcher::Reset();
    // A download's worker that ends once the game has closed.
    std::thread([&] {
        // The checks stand inside the thread because an exception that leaves a thread's function
        // ends the whole process, not just the test.
        EXPECT_NO_THROW(loader->FinishTask("download"));
        EXPECT_NO_THROW(report->Report("download", 1));
    }).join();
    // The worker has been joined, so both counters can be read without a race.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(notices, 0);
    // The result is dropped as a whole: the step is not marked as finished either.
    EXPECT_EQ(loader->GetUnfinishTaskKey(), "download");
}

TEST_F(Loaders, APictureFileGivesATextureForEachSurfaceNamedByItsPlace)
{
    const TemporaryDirectory folder;
    const std::string path = folder / "pair.pvr";
    File::WriteAllBytes(path, TwoSurfacePicture());

    const auto loader = Vessa::Loader::TextureLoader::GetOrCreate(path);
    // Set on this loader alone, so the shared setting stays as it is. The path leads into a
    // temporary folder and is read as given.
    loader->From = Vessa::Loader::LoadTextureFrom::Directly;
    loader->Async = false;
    loader->Load().RunToEnd();
    ASSERT_EQ(loader->TextureList().size(), 2);
    // Each texture is named after the file with its index in brackets, counted from 0, so two
    // surfaces of one file can be told apart.
    EXPECT_EQ(loader->TextureList()[0]->Name(), path + "[0]");
    EXPECT_EQ(loader->TextureList()[1]->Name(), path + "[1]");
    loader->Unload();
}

// A picture released and shown again within the pool's wait takes back the very same textures without reading its
// file; once the wait is over they are gone, and the file is read again.
TEST_F(Loaders, APictureReleasedComesBackFromThePoolUntilItsWaitIsOver)
{
    // The component has to exist before the first picture is released, since it looks after
    // released textures during their wait.
    SceneObject::Create("Pool")->AddComponent<Vessa::Loader::TextureDestroyer>();
    const TemporaryDirectory folder;
    const std::string path = folder / "pair.pvr";
    File::WriteAllBytes(path, TwoSurfacePicture());
    // The loader's own settings are given on each call, because after a release GetOrCreate may
    // return a new loader that knows nothing of the earlier choice.
    const auto load = [&] {
        const auto loader = Vessa::Loader::TextureLoader::GetOrCreate(path);
        loader->From = Vessa::Loader::LoadTextureFrom::Directly;
        loader->Async = false;
        loader->Load().RunToEnd();
        return loader;
    };

    auto first = load();
    const auto textures = first->TextureList();
    ASSERT_EQ(textures.size(), 2);
    first->Unload();
    // With the file gone, the second load can only succeed from the pool.
    File::Delete(path);
    // The first pause, 7 seconds, ends within the wait, and the later one of 8.5 seconds outlasts
    // it. The second is counted from the second release, so showing the picture again must have
    // ended the first wait.
    RunSeconds(7);
    auto revived = load();
    EXPECT_EQ(revived->TextureList(), textures);
    EXPECT_FLOAT_EQ(revived->Progress(), 1);

    // Written back before the release, so that the load after the wait finds a file to read.
    File::WriteAllBytes(path, TwoSurfacePicture());
    revived->Unload();
    RunSeconds(8.5);
    // The list still holds the old handle, but its texture has been destroyed, so the handle tests
    // as false.
    EXPECT_FALSE(textures[0]);
    const auto reread = load();
    ASSERT_EQ(reread->TextureCount(), 2);
    EXPECT_NE(reread->TextureList()[0], textures[0]);
    reread->Unload();
}

// What the decoder does not take is read by the engine's request, and fails when the engine cannot make a picture of
// it either; an empty file fails before either reads it.
TEST_F(Loaders, APictureOfAKindTheDecoderDoesNotTakeIsReadByTheEngine)
{
    const TemporaryDirectory folder;
    // Expects the load to fail and returns the error's text. When there is no error the text stays
    // empty, and the caller's search for a part of the message fails.
    const auto load = [this](const std::string& path) {
        const auto loader = Vessa::Loader::TextureLoader::GetOrCreate(path);
        loader->From = Vessa::Loader::LoadTextureFrom::Directly;
        const Routine loading = loader->Load();
        // Each step is taken within a running game instead of by RunToEnd, because the engine's
        // request needs frames to go on. The limit turns a load that never ends into a failure.
        EXPECT_TRUE(RunUntil([&] { return !loading.Step(); }, 60)) << path;
        std::string text;
        try {
            if (loader->Error())
                std::rethrow_exception(loader->Error());
        } catch (const std::exception& error) {
            text = error.what();
        }
        EXPECT_FALSE(loader->Texture()) << path;
        EXPECT_FLOAT_EQ(loader->Progress(), 1) << path;
        loader->Unload();
        return text;
    };
    File::WriteAllText(folder / "picture.gif", "GIF89a and not much more");
    EXPECT_THAT(load(folder / "picture.gif"), testing::HasSubstr("Cannot create asset"));
    File::WriteAllText(folder / "empty.png", "");
    EXPECT_THAT(load(folder / "empty.png"), testing::HasSubstr("Stream is empty"));
    const std::string broken = folder / "broken.pvr";
    // The picture has 52 bytes of header and 32 of pixels. Cutting 20 leaves a whole header with
    // 12 bytes behind it, fewer than the 16 of the first surface, so the fault lies in the pixels
    // and not in the header.
    Bytes cut = TwoSurfacePicture();
    cut.resize(cut.size() - 20);
    File::WriteAllBytes(broken, cut);
    // The message begins with the path, so the log tells which picture could not be read.
    EXPECT_THAT(load(broken), testing::HasSubstr(broken + " LoadImageAsync Error: "));
}

// A picture whose reading still waits for a worker when the game quits goes with that game. The next launch in the
// process gets a loader of its own, and the old reading, whose folder has gone meanwhile, never runs.
TEST_F(Loaders, APictureStillWaitingForAWorkerWhenTheGameQuitsIsNotReadInTheNextLaunch)
{
    // Held by pointer, because the folder has to go in the middle of the test and not at its end.
    auto folder = std::make_unique<TemporaryDirectory>();
    const std::string path = *folder / "pair.pvr";
    File::WriteAllBytes(path, TwoSurfacePicture());

    ThreadPool& workers = Vessa::Threading::ThreadService::WorkerPool();
    ManualResetEvent busy;
    // As many items as the pool may have threads, each blocked on the event, leave no worker free.
    // The items refer to the local event, so they must all have ended before this function
    // returns.
    for (int i = 0; i < workers.MaxThreads(); ++i)
        workers.Queue([&busy] { busy.Wait(); });
    // The blocking items run on real threads and not in the game's frames. Going on before all of
    // them have started could let the reading find a free worker.
    ASSERT_TRUE(AwaitInRealTime([&] { return workers.BusyThreads() == workers.MaxThreads(); }));

    const auto loader = Vessa::Loader::TextureLoader::GetOrCreate(path);
    loader->From = Vessa::Loader::LoadTextureFrom::Directly;
    const Routine load = loader->Load();
    // The blocking items have left the queue by now, so the first item seen in it is the reading
    // of the picture. The load is stepped no further than that.
    while (workers.QueuedItems() == 0 && load.Step()) {
    }
    ASSERT_EQ(workers.QueuedItems(), 1) << "the reading waits";

    Relaunch();
    folder.reset();
    // The workers are freed only after the new launch and after the folder has gone. If the old
    // reading still ran, it would find no file, and that would show among the faults.
    busy.Set();
    ASSERT_TRUE(workers.WaitForIdle(std::chrono::seconds(60)));
    EXPECT_THAT(Faults::Take(), testing::IsEmpty());
    EXPECT_TRUE(loader->Unloaded());
    const auto again = Vessa::Loader::TextureLoader::GetOrCreate(path);
    // The old loader is still held here, so its address cannot have been used again and different
    // pointers do mean different loaders.
    EXPECT_NE(again, loader);
    EXPECT_FALSE(again->Started());
}

// An archive opened on a worker is the first half of a template's load: while it opens the template's share is half
// the archive's, it rests at one half once the archive is open and before the template is taken from it, never falls,
// and is whole at the end.
TEST_F(Loaders, ATemplateLoadsInTwoStepsWhoseShareOnlyRises)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    // The debugger exists in debug builds only. The setting is therefore also made directly below,
    // so that other builds run the same test.
    if (Device::IsDebugBuild()) {
        Spawn(R"(<Object><Vessa.Loader.AssetBundleLoaderDebugger LoadAsync="true"/></Object>)");
        RunFrames(1);
        EXPECT_TRUE(AssetBundleLoader::LoadAsync) << "the scene's debugger sets it";
    }
    AssetBundleLoader::LoadAsync = true;
    const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    // Looked up to watch its progress, without a Load, so that the template's loader stays its
    // only user.
    const auto archive = AssetBundleLoader::GetOrCreate("Shop01");
    const Routine load = loader->Load();
    std::vector<float> shares;
    bool restedAtHalf = false;
    while (load.Step()) {
        shares.push_back(loader->Progress());
        // The relation holds only until the template is there. With the archive at 0 or 1, the
        // share is 0 or 0.5.
        if (!loader->Prefab()) {
            EXPECT_FLOAT_EQ(loader->Progress(), 0.5f * archive->Progress()) << "step " << shares.size();
            EXPECT_EQ(archive->Progress(), archive->AssetBundle() ? 1.0f : 0.0f)
                << "an archive opening in the background yields its share and shows none";
            // Once seen, the state stays noted. Comparing floats for equality is sound here, since
            // half of 1 is exactly 0.5.
            restedAtHalf |= archive->AssetBundle() && loader->Progress() == 0.5f;
        }
        // Gives the worker real time to open the archive; otherwise the loop would fill the list
        // with equal shares.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    AssetBundleLoader::LoadAsync = false;
    ASSERT_TRUE(loader->Prefab());
    EXPECT_FLOAT_EQ(loader->Progress(), 1);
    ASSERT_FALSE(shares.empty()) << "the archive opens on a worker";
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    EXPECT_TRUE(restedAtHalf) << "the archive open is half the load, shown before the template is taken";
    loader->Unload();
    EXPECT_FALSE(AssetBundleLoader::GetOrCreate("Shop01")->AssetBundle()) << "the last user took the archive away";
}

// Read at once, an archive and its template take a frame a step: the load hands on what its steps yield, and only
// a load that waits for something makes its users wait.
TEST_F(Loaders, ATemplateReadAtOnceTakesAFrameAStepWithoutWaiting)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    const Routine load = loader->Load();
    int steps = 0;
    while (load.Step()) {
        ++steps;
        // Current holds what the last step yielded. A number of seconds or another routine there
        // would make the user wait for it, instead of just going on in the next frame.
        EXPECT_FALSE(std::holds_alternative<ContinueAfterSeconds>(load.Current())) << "step " << steps;
        EXPECT_FALSE(std::holds_alternative<Routine>(load.Current())) << "step " << steps;
    }
    // Without this a load that ended in its first step would pass, as the checks in the loop would
    // not have run.
    EXPECT_GT(steps, 0);
    ASSERT_TRUE(loader->Prefab());
    loader->Unload();
}

// A figure's package damaged, deleted or cleared away with the whole content folder while the game runs is put back
// from the shipped bundles by the load that finds it, so that the figure shows in this run rather than after the next
// start, whether it is read at once or preloaded.
TEST_F(Loaders, AFigurePackageDamagedOrGoneWhileTheGameRunsIsUnpackedAgainByTheLoadThatFindsIt)
{
    using Korrin::Services::AssetVornService;
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const auto game = SceneObject::Create("Game")->AddComponent<GameController>();
    // The controller is here to carry the update service; disabled, it does not run its own frames
    // during the test.
    game->SetEnabled(false);
    game->QoxaBundleUpdateService = Bus;

    // Taken before anything is damaged. Each round starts from these bytes and must bring the file
    // back to them, or the next round would begin from a broken package.
    std::map<std::string, Bytes> sound;
    for (const std::string& name : {AssetVornService::HeadVornFileName(), AssetVornService::BodyVornFileName()})
        sound[name] = File::ReadAllBytes(Content(name));
    // Each damage leaves the package as it says, and gives the bytes left in its place, if any.
    using Damage = std::function<std::optional<Bytes>(const std::string& path, Bytes bytes)>;
    // Changes 200 bytes from a third of the way in and keeps the length, so the size alone does
    // not give the damage away. XOR with a value other than zero changes each byte it touches. The
    // package must have at least 300 bytes for the range to fit.
    const Damage flipped = [](const std::string& path, Bytes bytes) {
        for (size_t at = bytes.size() / 3; at < bytes.size() / 3 + 200; ++at)
            bytes[at] ^= 0x5a;
        File::WriteAllBytes(path, bytes);
        return bytes;
    };
    const Damage cut = [](const std::string& path, Bytes bytes) {
        bytes.resize(bytes.size() / 2);
        File::WriteAllBytes(path, bytes);
        return bytes;
    };
    const Damage noArchive = [](const std::string& path, const Bytes&) {
        const std::string_view text = "no archive";
        File::WriteAllText(path, text);
        return Bytes(text.begin(), text.end());
    };
    // No bytes are left in its place, so the result is empty and no copy of a damaged file is
    // expected.
    const Damage deleted = [](const std::string& path, const Bytes&) -> std::optional<Bytes> {
        File::Delete(path);
        return std::nullopt;
    };
    // This takes away more than the one package: the folder itself has to be made again before the
    // file can be put back.
    const Damage folderCleared = [this](const std::string&, const Bytes&) -> std::optional<Bytes> {
        Directory::Delete(Content(""), true);
        return std::nullopt;
    };
    const std::vector<std::pair<std::string, Damage>> damages{{"bytes changed", flipped},
                                                              {"cut short", cut},
                                                              {"no archive", noArchive},
                                                              {"deleted", deleted},
                                                              {"content folder cleared", folderCleared}};
    // Five kinds of damage in two ways make ten rounds. The preloading ones use the head's
    // package, the others the body's.
    for (const bool preloaded : {false, true})
        for (const auto& [kind, damage] : damages) {
            SCOPED_TRACE(kind + (preloaded ? ", preloaded" : ", read at once"));
            const std::string name =
                preloaded ? AssetVornService::HeadVornFileName() : AssetVornService::BodyVornFileName();
            const std::string path = Content(name);
            const std::optional<Bytes> damaged = damage(path, sound.at(name));

            // A new service for each round, so that a package opened in the round before cannot
            // answer in place of the damaged file.
            const auto packages = SceneObject::Create("Packages")->AddComponent<AssetVornService>();
            std::vector<std::string> errors;
            const auto onError = [&](const std::string& assetId) { errors.push_back(assetId); };
            Ptr<Vessa::Vorn::VornBundle> package;
            if (preloaded) {
                bool done = false;
                packages->PreloadVorn({}, {}, [&](bool) { done = true; }, onError);
                // Preloading reports its end through the callback, and that is awaited in real
                // time. HeadVorn is read only afterwards.
                ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
                package = packages->HeadVorn();
            } else {
                package = packages->GetAssetVorn(name, onError);
            }
            // The caller gets a package with contents and no error: the repair happens inside the
            // load and does not show outside it.
            EXPECT_FALSE(package->PlixLoaders.empty());
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(File::ReadAllBytes(path), sound.at(name));
            // Where there were damaged bytes, they are kept under the same name with .damaged
            // added, exactly as they were found.
            if (damaged)
                EXPECT_EQ(File::ReadAllBytes(path + ".damaged"), *damaged);
            // The download record must agree with the disk again, or the package would pass for
            // one still to be fetched.
            EXPECT_EQ(
                UserBundleDownloadInfoController::Instance()->GetUserBundleDownloadInfoByBundleInfoName(name).Status,
                "Downloaded");
            EXPECT_TRUE(preloaded ? packages->SpawnHead() : packages->SpawnBody()) << "the figure shows";
            // The service goes, with a frame to carry out the removal, before the next round
            // touches the file.
            Destroy(packages->GetObject());
            RunFrames(1);
        }
}

// A shipped picture or archive deleted, or cleared away with the whole content folder, while the game runs is unpacked
// again from the shipped bundles when it is next wanted, offline as online; a picture that does not ship is still asked
// of the server.
TEST_F(Loaders, ShippedContentGoneWhileTheGameRunsIsUnpackedAgainWhenNextWanted)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    ServiceContainer::Register<Korrin::Services::QoxaBundleUpdateService>(Bus);
    const auto resources = ResourcesManager::Instance();
    const auto picture = [&](const std::string& name) {
        // Empty until the callback has come. A failed request gives empty bytes instead, so an
        // answer of nothing differs from no answer yet.
        std::optional<Bytes> given;
        resources->Load(name, [&](bool success, const std::string&, const Ptr<Stream>& stream) {
            given = success && stream ? ResourcesManager::ConvertToByte(*stream) : Bytes();
        });
        EXPECT_TRUE(RunUntil([&] { return given.has_value(); }, 10)) << name;
        return given.value_or(Bytes());
    };
    // One picture and one archive, because they are wanted by different ways: the first through
    // the resources manager, the second by the template's loader.
    const std::string pictureName = "Images/2x/Category/category_dresses.png";
    const std::string archiveName = "Shop01.ggl.assetbundle";
    const Bytes soundPicture = File::ReadAllBytes(Content(pictureName));
    const Bytes soundArchive = File::ReadAllBytes(Content(archiveName));
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "content folder cleared" : "deleted");
        if (wholeFolder) {
            Directory::Delete(Content(""), true);
        } else {
            File::Delete(Content(pictureName));
            File::Delete(Content(archiveName));
        }
        EXPECT_EQ(picture(pictureName), soundPicture);
        // The bytes must be on disk again too, and not only in the answer, so that the next
        // request finds the file.
        EXPECT_EQ(File::ReadAllBytes(Content(pictureName)), soundPicture);

        const auto loader = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
        loader->Load().RunToEnd();
        EXPECT_TRUE(loader->Prefab());
        EXPECT_FALSE(loader->Error());
        EXPECT_EQ(File::ReadAllBytes(Content(archiveName)), soundArchive);
        // Lets the archive go, so that the second round has to open it from disk and cannot use
        // the one already in memory.
        loader->Unload();
    }
    EXPECT_TRUE(picture("event/banner.png").empty()) << "offline, a picture that does not ship is not there";
    // The failed request must not leave an empty file behind, which would later pass for the
    // picture.
    EXPECT_FALSE(ResourcesManager::Exists("event/banner.png"));
}

// Two loads that find one shipped file gone at the same moment (a picture's decode and a widget's request for it) both
// put it back, in turns: neither renames a file the other is still writing, and the file is whole after them.
TEST_F(Loaders, TwoLoadsPuttingBackOneFileAtOnceTakeTurns)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const std::string archiveName = "Shop01.ggl.assetbundle";
    const Bytes sound = File::ReadAllBytes(Content(archiveName));
    // Whether the two threads meet depends on timing, so the collision is given ten chances.
    for (int round = 0; round < 10; ++round) {
        File::Delete(Content(archiveName));
        // Both threads add to this counter, hence the atomic. Five calls on each side make the ten
        // that are expected once both have ended.
        std::atomic<int> restored = 0;
        const auto putBack = [&] {
            for (int i = 0; i < 5; ++i)
                restored += Bus->RestoreShippedFile(archiveName) ? 1 : 0;
        };
        std::thread other(putBack);
        putBack();
        other.join();
        ASSERT_EQ(restored, 10) << "round " << round << ": a put-back failed beside another";
        ASSERT_EQ(File::ReadAllBytes(Content(archiveName)), sound) << "round " << round;
    }
    // The put-back writes under this second name first. Nothing of that name may remain once the
    // file is in place.
    EXPECT_FALSE(File::Exists(Content(archiveName + ".extracting")));
}

// A shipped picture cut short while the game runs is kept beside as damaged and unpacked again by the load that finds
// it, which then reads it whole, where the screen went without it until a start found it.
TEST_F(Loaders, AShippedPictureCutShortWhileTheGameRunsIsPutBackByTheLoadThatFindsIt)
{
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    ServiceContainer::Register<Korrin::Services::QoxaBundleUpdateService>(Bus);
    const std::string name = "Images/2x/Shop/dressup/1.etc1.pvr";
    const Bytes sound = File::ReadAllBytes(Content(name));
    // The first half of the file, header included, as a write that was broken off would leave it.
    const Bytes cut(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(sound.size() / 2));

    // Once a run for each picture: the next launch in the process puts it back again, as a new process would.
    for (const bool relaunched : {false, true}) {
        SCOPED_TRACE(relaunched ? "relaunched" : "first run");
        if (relaunched) {
            // A full quit and launch within one process. Whatever notes that a picture has been
            // put back in this run must go with the old game, or the second repair would be
            // refused.
            Quit();
            ASSERT_TRUE(Launch()->Has("EnterGame"));
            ServiceContainer::Register<Korrin::Services::QoxaBundleUpdateService>(Bus);
        }
        // Cut only after the launch, so that the load has to find the damage and no check at the
        // start can.
        File::WriteAllBytes(Content(name), cut);
        const auto loader = Vessa::Loader::TextureLoader::GetOrCreate(name);
        loader->Async = false;
        loader->Load().RunToEnd();
        EXPECT_FALSE(loader->Error());
        EXPECT_TRUE(loader->Texture());
        EXPECT_EQ(File::ReadAllBytes(Content(name)), sound);
        // The second round meets the .damaged file of the first and must still succeed.
        EXPECT_EQ(File::ReadAllBytes(Content(name) + ".damaged"), cut);
        loader->Unload();
    }
}
