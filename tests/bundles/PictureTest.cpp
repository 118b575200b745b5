/*
 * Runs picture loading end to end against a local content server and checks three outcomes: what
 * callers are told, which files stay on the device, and which downloads stay recorded. A test puts
 * files in the served folder, asks a manager, loader or widget for them by name or address, then
 * lets the game run until no clock hold is left. Loads are answered through callbacks that mostly
 * write to the test's locals, so results are read after that wait, except where an answer inside
 * the call is itself the point. The resources manager and the texture downloader are reached
 * through Instance(), so successive loads in a test share their state. To imitate a new start, a
 * test destroys the manager's object, runs a frame and asks for the instance again.
 */
#include "kits/widgets/Picture.h"
#include "app/boot/LoadingPicture.h"
#include "backend/Server.h"
#include "bundles/ResourcesManager.h"
#include "bundles/UITextureLoader.h"
#include "bundles/loaders/LoaderDebugger.h"
#include "bundles/loaders/WWWLoader.h"
#include "bundles/loaders/WWWTextureLoader.h"
#include "controller/GameController.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/WebRequest.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/ScriptedServer.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/Stream.h"
#include "support/game/FoundationTest.h"
#include "ui/framework/bindings/PictureTargetBindings.h"

#include <gmock/gmock.h>

using Vessa::Loader::UITextureLoader;

namespace {

/// Pictures on the content server, which the device fetches and keeps.
class PictureThreads : public FoundationTest {
protected:
    // The backend is handed the path of _served, so _served has to be declared before _backend;
    // members are built in declaration order, whatever this list says.
    PictureThreads() : _backend(0, _served.Path(), _served.Path())
    {
        SetBackend(_backend.Url());
        _picture = File::ReadAllBytes(Path::Join(BuildFolder(), "content/qoxa_splash.png"));
    }

    // Puts a file where the content server looks for it: "event/pic.png" lands in
    // qoxa/sources/event/pic.png under the served folder. Nothing is served until this is called,
    // so a test gets a failed download simply by loading first and serving later.
    void Serve(const std::string& name, ByteSpan bytes)
    {
        const std::string path = Path::Join(_served.Path(), "qoxa/sources", name);
        Directory::Create(Path::DirectoryName(path));
        File::WriteAllBytes(path, bytes);
    }

    std::string Local(const std::string& name) const { return Path::Join(ResourcesManager::LocalPath(), name); }
    /// The downloads still to be made, kept with the save.
    static std::string Records() { return Path::Join(Device::PersistentDataFolder(), "drdb"); }

    // Lets everything in flight finish. Loads must have been started before the call, since the
    // wait is met at once when nothing holds the clock. A failed assertion in here ends only this
    // function, and the calling test goes on to its own checks.
    void Settle()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        // Users of a shared load look again after a tenth of a second.
        RunSeconds(0.5);
    }

    TemporaryFolder _served;
    LocalBackend::Server _backend;
    Bytes _picture;
};

}

TEST_F(PictureThreads, AFileIsFetchedOnceForAllWhoWaitAndThenReadFromTheDevice)
{
    Serve("Images/2x/Shop/1.png", _picture);
    const auto resources = ResourcesManager::Instance();
    int good = 0;
    // One callback serves all three loads, so good counts whole, byte-identical answers. The null
    // check on the stream comes before it is read. The list is examined inside the callback, which
    // means the name must be struck off before callers are told, not after.
    const auto count = [&](bool success, const std::string&, const Ptr<Stream>& stream) {
        good += success && stream && ResourcesManager::ConvertToByte(*stream) == _picture;
        EXPECT_THAT(resources->DownloadList(), testing::IsEmpty()) << "a file that has arrived is no longer listed";
    };
    resources->Load("Images/2x/Shop/1.png", count);
    // Asked for again before any frame has run, so the second caller arrives while the first is
    // still waiting, and both need an answer.
    resources->Load("Images/2x/Shop/1.png", count);
    Settle();
    EXPECT_EQ(good, 2);
    EXPECT_TRUE(ResourcesManager::Exists("Images/2x/Shop/1.png"));
    EXPECT_THAT(resources->DownloadRecordDic(), testing::IsEmpty());

    // With the server's copy gone, a third good answer can come only from the file kept on the
    // device.
    File::Delete(Path::Join(_served.Path(), "qoxa/sources/Images/2x/Shop/1.png"));
    resources->Load("Images/2x/Shop/1.png", count);
    Settle();
    EXPECT_EQ(good, 3);
}

// An aborted download ends a frame later; by then a new load of the name may be on its way, which it must leave alone.
TEST_F(PictureThreads, AnAbortedDownloadLeavesTheNextLoadOfItsNameItsOwn)
{
    Serve("Images/2x/Shop/2.png", _picture);
    const auto resources = ResourcesManager::Instance();
    int aborted = 0, good = 0, failed = 0;
    // Counts any answer at all, good or bad, because callers of an aborted load should hear
    // nothing.
    resources->Load("Images/2x/Shop/2.png", [&](bool, const std::string&, const Ptr<Stream>&) { ++aborted; });
    resources->Abort("Images/2x/Shop/2.png");
    // No frame runs between the first load, the abort and this load, so the aborted download is
    // still winding down when the new one starts under the same name.
    resources->Load("Images/2x/Shop/2.png", [&](bool success, const std::string&, const Ptr<Stream>& stream) {
        good += success && stream && ResourcesManager::ConvertToByte(*stream) == _picture;
        failed += !success;
    });
    Settle();
    EXPECT_EQ(aborted, 0) << "an aborted load's callers are dropped";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(good, 1);
    EXPECT_TRUE(ResourcesManager::Exists("Images/2x/Shop/2.png"));
    // A late ending of the aborted download that touched the new load's entry could leave a record
    // behind or remove the file checked above.
    EXPECT_THAT(resources->DownloadRecordDic(), testing::IsEmpty());
}

TEST_F(PictureThreads, AFailedDownloadIsRecordedUntilALaterStartFetchesItWithProgressFromTheFirst)
{
    // Nothing has been served under this name yet, so the first load is bound to fail.
    const auto resources = ResourcesManager::Instance();
    std::vector<std::pair<int64_t, int64_t>> progress;
    int failures = 0;
    resources->Load(
        "event/banner.png", [&](bool success, const std::string&, const Ptr<Stream>&) { failures += !success; },
        [&](const std::string&, int64_t received, int64_t expected) { progress.emplace_back(received, expected); });
    // Checked before any frame runs, so the first report has to be made inside Load itself.
    ASSERT_FALSE(progress.empty()) << "the bar shows before the first byte";
    // The expected size starts at 1 and not 0, so a bar that divides the two gets 0 / 1 = 0
    // instead of dividing by zero.
    EXPECT_EQ(progress.front(), std::make_pair(int64_t{0}, int64_t{1}));
    Settle();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(ResourcesManager::Exists("event/banner.png"));
    EXPECT_THAT(resources->DownloadList(), testing::SizeIs(1)) << "not yet downloaded";
    // The record file is one JSON object with the file names as keys; the edit further down relies
    // on that form.
    EXPECT_THAT(File::ReadAllText(Records()), testing::HasSubstr("\"event/banner.png\":{"));

    // The next start reads the record and fetches the file; a record whose file came meanwhile is only dropped.
    Serve("event/banner.png", _picture);
    Directory::Create(Path::DirectoryName(Local("event/here.png")));
    File::WriteAllBytes(Local("event/here.png"), _picture);
    // Inserts an entry just after the opening brace, turning {"event/banner.png":{ into
    // {"event/here.png":{...},"event/banner.png":{. The trailing comma is right only because the
    // banner's entry follows it. The line break inside the raw string is plain JSON whitespace.
    File::WriteAllText(Records(), File::ReadAllText(Records()).replace(1, 0, R"("event/here.png":{"Key":
        "event/here.png","BaseURL":null,"Path":"event/here.png","TargetPath":"x"},)"));
    // The frame lets the destruction take effect before Instance() is asked again. The resources
    // pointer belongs to the old manager and is not used past this point.
    Destroy(resources->GetObject());
    RunFrames(1);
    ResourcesManager::Instance()->ResumeDownload();
    Settle();
    EXPECT_EQ(File::ReadAllBytes(Local("event/banner.png")), _picture);
    EXPECT_THAT(ResourcesManager::Instance()->DownloadRecordDic(), testing::IsEmpty());

    // An answer cut short, an error page or an empty answer is no file either.
    const std::string whole(reinterpret_cast<const char*>(_picture.data()), _picture.size());
    // Announces 100 bytes more than it sends, so the picture's bytes are all there and only the
    // length shows that the answer was cut short.
    ScriptedServer cut(ScriptedServer::Reply{
        fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", whole.size() + 100, whole)});
    // The body is the complete picture, which leaves the 503 status as the only ground for
    // refusing it.
    ScriptedServer failing(ScriptedServer::Reply{
        fmt::format("HTTP/1.1 503 Service Unavailable\r\nContent-Length: {}\r\n\r\n{}", whole.size(), whole)});
    ScriptedServer empty(ScriptedServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"});
    // Full addresses send each load to its own scripted server and not to the content server. The
    // three servers are locals of the test, so they are still there while Settle waits.
    const std::vector<std::string> addresses = {cut.Url() + "/cut.png", failing.Url() + "/busy.png",
                                                empty.Url() + "/empty.png"};
    for (const auto& address : addresses)
        ResourcesManager::Instance()->Load(
            address, [&](bool success, const std::string&, const Ptr<Stream>&) { failures += !success; });
    Settle();
    // One failure from the banner at the start and one for each of the three addresses: 1 + 3 = 4.
    EXPECT_EQ(failures, 4);
    for (const auto& address : addresses)
        EXPECT_FALSE(ResourcesManager::Exists(address)) << address;
    // The records were empty before these loads, so the three left are the three that failed.
    EXPECT_THAT(ResourcesManager::Instance()->DownloadRecordDic(), testing::SizeIs(3));
}

TEST_F(PictureThreads, ARemoteLoadingScreenIsKeptWithTheSaveOnceItHasArrived)
{
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    // A marker value: as long as it reads "kept", the game has not replaced the setting.
    StoredSettings::SetString(LoadingPicture::SettingKey, "kept");
    game->UpdateLoadingScreen("summer/sale.png");
    Settle();
    EXPECT_EQ(StoredSettings::GetString(LoadingPicture::SettingKey), "kept") << "nothing there yet: tried next start";

    // The game is given only "summer/sale.png" and puts loading_screen/ in front of it, both on
    // the server and in the save folder.
    Serve("loading_screen/summer/sale.png", _picture);
    game->UpdateLoadingScreen("summer/sale.png");
    // Waits for the setting itself to change, since that is what the next lines read. If it never
    // does, the wait gives up after 60 seconds.
    ASSERT_TRUE(RunUntil([] { return StoredSettings::GetString(LoadingPicture::SettingKey) != "kept"; }, 60));
    const std::string stored = StoredSettings::GetString(LoadingPicture::SettingKey);
    // The setting holds the full path on the device, not the name passed to UpdateLoadingScreen.
    EXPECT_EQ(stored, Path::Join(Device::PersistentDataFolder(), "loading_screen/summer/sale.png"));
    EXPECT_TRUE(LoadingPicture::Downloaded()) << "the next start shows it";
}

TEST_F(PictureThreads, NamesThatLeaveTheContentFolderAreRefusedForReadingWritingAndDeleting)
{
    const std::string save = Path::Join(Paths()->SecureDocumentPath(), "app.db");
    File::WriteAllText(save, "the save");
    const auto resources = ResourcesManager::Instance();
    int failures = 0;
    // The second name goes down one folder and up two, so it ends at ../app.db like the first
    // although it doesn't begin with dots; the third is an absolute path. A check of the first
    // characters alone would miss one of them.
    for (const std::string name : {"../app.db", "a/../../app.db", "/etc/hostname"}) {
        EXPECT_FALSE(ResourcesManager::Exists(name)) << name;
        ResourcesManager::Delete(name);
        resources->Load(name, [&](bool success, const std::string&, const Ptr<Stream>&) { failures += !success; });
    }
    Settle();
    // A refused name still gets its answer, so a caller isn't left waiting.
    EXPECT_EQ(failures, 3);
    // The save still has its text after three attempts to delete and to load over it.
    EXPECT_EQ(File::ReadAllText(save), "the save");
}

TEST_F(PictureThreads, ADamagedRecordFileReadsAsNoRecordsAndAFailedPictureAsNone)
{
    Directory::Create(Device::PersistentDataFolder());
    // The text breaks off inside a string, so it can't be parsed as JSON. It is written before the
    // manager is first asked for, so no records read earlier can hide the damage.
    File::WriteAllText(Records(), "[{\"Key\": \"cut off");
    const auto resources = ResourcesManager::Instance();
    EXPECT_THAT(resources->DownloadRecordDic(), testing::IsEmpty());

    // The answer starts out empty and a failed load also hands over an empty one, so only this
    // count shows that the callback ran.
    int answers = 0;
    Handle<Texture2D> answer;
    resources->LoadByWebRequest(_backend.Url() + "/content/qoxa/sources/none.png", [&](const Handle<Texture2D>& got) {
        ++answers;
        answer = got;
    });
    Settle();
    EXPECT_EQ(answers, 1) << "downloaded once, and answered";
    EXPECT_FALSE(answer);
}

TEST_F(PictureThreads, WidgetsShareAPictureAndOneThatGivesItUpLeavesTheOthersTheirs)
{
    Serve("Images/2x/Brand/7.png", _picture);
    std::vector<Handle<UITextureLoader>> widgets;
    std::vector<Handle<Texture2D>> shown(3);
    for (int index = 0; index < 3; ++index) {
        widgets.push_back(UITextureLoader::Get(SceneObject::Create("Picture")));
        // The index is copied because the loop variable is gone by the time a picture arrives,
        // while shown is shared by reference.
        widgets.back()->TextureLoaded = [&shown, index](const Handle<Texture2D>& texture) { shown[index] = texture; };
    }
    for (const auto& widget : widgets)
        widget->SetFileName("Images/2x/Brand/7.png");
    // Changes its mind while the shared load is under way. It has to leave that load without
    // cancelling it for the other two, and must not be given picture 7 when it arrives.
    widgets[2]->SetFileName("Images/2x/Brand/missing.png");
    // The download and the decoding hold the clock in turn; between the two no hold may show for a moment.
    ASSERT_TRUE(RunUntil([&] { return shown[0] && shown[1]; }, 60));
    Settle();
    ASSERT_TRUE(shown[0]);
    EXPECT_EQ(shown[1], shown[0]) << "one texture for the file";
    EXPECT_FALSE(shown[2]);

    // Only the callback writes shown[0], so its becoming empty means the widget was told that its
    // picture is gone.
    widgets[0]->GetObject()->SetActive(false);
    RunFrames(2);
    EXPECT_FALSE(shown[0]);
    EXPECT_TRUE(shown[1]);

    // The same name again tells the picture shown once more, inside the call.
    const Handle<Texture2D> first = shown[1];
    // Emptied by hand, so that finding the texture here again proves a fresh call of the callback.
    // No frame runs before the check.
    shown[1] = {};
    widgets[1]->SetFileName("Images/2x/Brand/7.png");
    EXPECT_EQ(shown[1], first);
    // A name given while the object is inactive is loaded once it is active again.
    widgets[0]->SetFileName("Images/2x/Brand/7.png");
    RunFrames(2);
    EXPECT_FALSE(shown[0]);
    widgets[0]->GetObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(shown[0]); }, 60));
    // The second widget kept the texture in use all along, so the first is given that same one and
    // not a second copy of the file.
    EXPECT_EQ(shown[0], first) << "the file's one texture";
    // The callbacks refer to shown, a local of this test, and must be detached before it goes out
    // of scope in case a widget outlives it.
    for (const auto& widget : widgets)
        widget->TextureLoaded = nullptr;
}

TEST_F(PictureThreads, ABoundPictureShowsItsFileUntilTheNameIsEmptiedAndGivesItsLoaderBack)
{
    Serve("Images/2x/Brand/7.png", _picture);
    const auto picture = SceneObject::Create("Picture")->AddComponent<Ui::Picture>();
    // Looks the component up afresh at each call, because the binding adds and removes it during
    // the test.
    const auto loaderOf = [&] { return picture->GetObject()->GetComponent<UITextureLoader>(); };
    Corvane::Bindwell::Binding::Vessa::Target::BnxUITextureMainTextureTargetBinding binding(picture);
    // An empty string and an empty Value both count as no name.
    binding.SetValue(Value(""));
    binding.SetValue(Value());
    EXPECT_FALSE(loaderOf()) << "no name, no loader";

    binding.SetValue(Value("Images/2x/Brand/7.png"));
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(picture->MainTexture()); }, 60));
    Settle();
    EXPECT_EQ(picture->MainTexture()->WrapMode, TextureWrapMode::Clamp);
    binding.SetValue(Value(""));
    EXPECT_FALSE(picture->MainTexture());
    // Emptying the name takes the picture away at once but leaves the loader in place for the next
    // name; only Dispose gives it back, as seen a frame later.
    EXPECT_TRUE(loaderOf());

    binding.Dispose();
    RunFrames(1);
    EXPECT_FALSE(loaderOf());
}

TEST_F(PictureThreads, TheDownloaderHandsOutOnlyWholePicturesThatDecode)
{
    Serve("good.png", _picture);
    // Arrives whole and with a good status, so it can fail only when it is decoded.
    Serve("page.png", AsBytes(std::string_view("<html>Not here</html>")));
    const auto loader = WWWTextureLoader::Instance();
    std::map<std::string, Handle<Texture2D>> got;
    std::map<std::string, int> calls;
    // The name is copied into each callback, since the answers come after the loop has ended.
    for (const std::string name : {"good.png", "page.png", "missing.png"})
        loader->Load(_backend.Url() + "/content/qoxa/sources/" + name, [&, name](const Handle<Texture2D>& texture) {
            got[name] = texture;
            ++calls[name];
        });
    // A picture that comes with an error status, or cut off, is no picture however well it would decode.
    const std::string whole(reinterpret_cast<const char*>(_picture.data()), _picture.size());
    ScriptedServer failing(ScriptedServer::Reply{
        fmt::format("HTTP/1.1 500 Internal Server Error\r\nContent-Length: {}\r\n\r\n{}", whole.size(), whole)});
    ScriptedServer cut(ScriptedServer::Reply{
        fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\n\r\n{}", whole.size() + 100, whole)});
    loader->Load(failing.Url() + "/error.png", [&](const Handle<Texture2D>& texture) { got["error.png"] = texture; });
    loader->Load(cut.Url() + "/cut.png", [&](const Handle<Texture2D>& texture) { got["cut.png"] = texture; });
    int failures = 0;
    // Subscribed after the loads are asked for but before Settle runs the frames in which they
    // fail. The warning's text is the same for each failure, so they can only be counted, not told
    // apart.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        failures += entry.Kind == LogKind::Warning && entry.Text == "Error attempting to load image: Test";
    });
    Settle();
    EXPECT_TRUE(got["good.png"]);
    EXPECT_FALSE(got["page.png"]);
    EXPECT_FALSE(got["missing.png"]);
    // Reading got for a name that was never answered would also give an empty handle; this count
    // shows that the answer did come.
    EXPECT_EQ(calls["missing.png"], 1);
    // contains has to be asked first, because the square brackets would add the missing entry
    // themselves and hide a callback that never ran.
    EXPECT_TRUE(got.contains("error.png") && !got["error.png"]);
    EXPECT_TRUE(got.contains("cut.png") && !got["cut.png"]);
    // The HTML page is not among them: it was downloaded properly and only failed to decode, which
    // doesn't log this warning.
    EXPECT_EQ(failures, 3) << "the missing, the failed and the cut-off picture";
    EXPECT_EQ(loader->TextureList(), std::vector{got["good.png"]}) << "only the picture kept";
    Handle<Texture2D> kept;
    loader->Load(_backend.Url() + "/content/qoxa/sources/good.png",
                 [&](const Handle<Texture2D>& texture) { kept = texture; });
    EXPECT_EQ(kept, got["good.png"]) << "a kept picture is handed over inside the call";
    // Kept pictures are looked up by the full address they were loaded from, so the same address
    // has to be given here.
    loader->Unload(_backend.Url() + "/content/qoxa/sources/good.png");
    EXPECT_TRUE(loader->TextureList().empty());
}

namespace {

/// Makes an "asset" of a request in two steps.
Routine ReadInTwo(Ptr<WebRequest> request, std::shared_ptr<std::string> read)
{
    // The yielded values are the routine's own progress from 0 to 1. The text is read only after
    // this first pause, so a load that ends earlier leaves the string untouched. Both parameters
    // are taken by value and live as long as the routine does.
    co_yield 0.5f;
    *read = request->Text();
    co_yield 1.0f;
}

}

TEST_F(PictureThreads, ALocalFileIsReadThroughAWebRequestAndAMissingOneFails)
{
    const std::string path = Path::Join(DataFolder(), "note.txt");
    File::WriteAllText(path, "read me");
    const auto read = std::make_shared<std::string>();
    std::vector<float> progress;
    // Each call makes a fresh loader, as Unloaded, Error and Progress belong to a single load. All
    // of them report into the same string and progress list, which have to be cleared between
    // cases.
    const auto make = [&](std::string file) {
        const auto loader = New<Vessa::Loader::WWWLoader>();
        loader->Identifier = "Note";
        loader->FilePath = std::move(file);
        loader->CreateWebRequest = [](const std::string& address) { return WebRequest::Get(address)->Send(); };
        // The asset is made in two halves.
        loader->CreateAssetFromWebRequest = [read](Ptr<WebRequest> done) { return ReadInTwo(done, read); };
        loader->SetProgress = [&](float value) { progress.push_back(value); };
        return loader;
    };
    const auto load = [](const Ptr<Vessa::Loader::WWWLoader>& loader) {
        return Vessa::Loader::WWWLoader::Load(loader);
    };
    const Routine found = load(make(path));
    // The test drives the load itself: Step advances it once and returns false when it has ended.
    ASSERT_TRUE(RunUntil([&] { return !found.Step(); }, 60));
    EXPECT_EQ(*read, "read me");
    ASSERT_GE(progress.size(), 3u);
    // Making the asset fills the range from 0.5 to 0.95. ReadInTwo's 0.5 therefore shows as 0.5 +
    // 0.45 * 0.5 = 0.725, its 1.0 as 0.95, and the final 1 follows when the load is done. They are
    // counted from the end because reading the file may report any number of values first.
    EXPECT_FLOAT_EQ(progress[progress.size() - 3], 0.5f + 0.45f * 0.5f);
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.95f);
    EXPECT_FLOAT_EQ(progress.back(), 1);

    // Its owner stops it: it ends without an error and without reaching the end.
    read->clear();
    progress.clear();
    const auto stopped = make(path);
    const Routine stopping = load(stopped);
    // Set before the test takes its first step, so the routine has to notice it on its own and
    // simply stop.
    stopped->Unloaded = true;
    EXPECT_NO_THROW(while (stopping.Step()) RunFrames(1));
    EXPECT_EQ(*read, "");
    EXPECT_TRUE(progress.empty() || progress.back() < 1);
    EXPECT_FALSE(stopped->Error);

    const auto unmade = make(path);
    unmade->CreateWebRequest = nullptr;
    // With nothing to make a request, the very first step throws. The failed loader still ends at
    // progress 1, with Error telling it apart from a finished one.
    EXPECT_THROW(load(unmade).Step(), StateError);
    EXPECT_TRUE(unmade->Error);
    EXPECT_FLOAT_EQ(unmade->Progress, 1);

    const Routine missing = load(make(path + ".gone"));
    EXPECT_THROW(
        {
            while (missing.Step())
                RunFrames(1);
        },
        StateError);

    // All checks above have run by now; only the simulated faults are skipped.
    if (!Device::IsDebugBuild())
        GTEST_SKIP() << "an optimised build leaves the loaders' debuggers out";
    // A developer's debugger has the same file fail as its reading, then as its making of an asset.
    for (const char* fault : {"SimulateWWWError", "SimulateCreateAssetError"}) {
        read->clear();
        // The fault's name becomes the attribute that is switched on, so each pass turns on just
        // one of the two.
        const auto debugger = Spawn(fmt::format(R"(<Object><Vessa.Loader.LoaderDebugger {}="true"/></Object>)", fault));
        RunFrames(1);
        const Routine simulated = load(make(path));
        EXPECT_THROW(
            {
                while (simulated.Step())
                    RunFrames(1);
            },
            StateError)
            << fault;
        // Even the fault in making the asset strikes before ReadInTwo gets past its first pause,
        // so nothing has been read.
        EXPECT_EQ(*read, "") << fault;
        Destroy(debugger);
    }
    // These settings are static and would outlast the debugger's object, making later loads in the
    // same process fail too.
    Vessa::Loader::LoaderDebugger::CurrentSettings.reset();
}

TEST_F(PictureThreads, AnotherLoadLocationFetchesFromTheTestServerAndEveryWebPrefixGoesFromALocalName)
{
    // The load location is shared by the whole process. It is changed only while the manager is
    // made and put back at once, so the check of OnlinePath shows that the manager keeps the
    // address it started with.
    const auto location = Vessa::Net::HttpRequest::CurrentLoadLocation.load();
    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa::Net::LoadLocation::VessaACP;
    const auto resources = ResourcesManager::Instance();
    Vessa::Net::HttpRequest::CurrentLoadLocation = location;
    EXPECT_EQ(resources->OnlinePath,
              "http://" + Vessa::Net::ServerSettings::Current().TestHost + "/content/Projects/Korrin/Korrin/")
        << "as it was when the manager was made";
    // The callback is empty, so the failure can be seen only in the download list, which holds the
    // full address and not the short name.
    resources->Load("event/elsewhere.png", ResourcesManager::SimpleCallback{});
    Settle();
    EXPECT_THAT(resources->DownloadList(),
                testing::ElementsAre("http://" + Vessa::Net::ServerSettings::Current().TestHost +
                                     "/content/Projects/Korrin/Korrin/event/elsewhere.png"));

    EXPECT_EQ(ResourcesManager::RemoveHttp("https://host/a/http://b.png"), "host/a/b.png");

    // A manager made for the live servers: a picture is downloaded and kept, and then read from the device, named
    // after its file.
    Destroy(resources->GetObject());
    RunFrames(1);
    const auto live = ResourcesManager::Instance();
    Serve("event/pic.png", _picture);
    Handle<Texture2D> shown;
    // Takes a plain name here, where the damaged-record test passes a full address.
    live->LoadByWebRequest("event/pic.png", [&](const Handle<Texture2D>& texture) { shown = texture; });
    Settle();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Name(), "pic.png");
    EXPECT_EQ(File::ReadAllBytes(Local("event/pic.png")), _picture);
    Destroy(shown);

    // The manager and what it knows outlast a change of scene.
    live->LoadFromNetwork("event/not-there.png", {});
    Settle();
    Scene::LoadNow("Splash");
    RunFrames(2);
    EXPECT_EQ(ResourcesManager::Instance(), live);
    EXPECT_THAT(live->DownloadList(), testing::SizeIs(1));
}
