#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "bundles/BundleFixture.h"
#include "bundles/BundleInfoDB.h"
#include "bundles/NewBundleProgress.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "net/http/Request.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "services/analytics/UserStatLogger.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

using Vessa::WebService::IStateAndProgress;
using Vessa::WebService::ProgressState;

namespace {

class DownloadThreads : public BundleTest {
protected:
    struct Heard {
        int Completed = 0, Failed = 0, GaveUp = 0;
        float Fraction = 0;
    };

    Ptr<NewBundleProgress> Listen(Heard& heard)
    {
        const auto record = New<NewBundleProgress>();
        record->OnComplete = [&heard] { ++heard.Completed; };
        record->OnError = [&heard] { ++heard.Failed; };
        record->OnGiveUp = [&heard] { ++heard.GaveUp; };
        record->OnProgressChanged = [&heard](float fraction) { heard.Fraction = fraction; };
        return record;
    }

    /// Where the back end serves the bundles of the server's catalogue from.
    std::string ServedFolder() const { return Path::Join(ServerFolder.Path(), "qoxa/bundles/1.0/H2"); }

    /// Puts a bundle of the server's catalogue where the back end serves it; `again` over the one served before.
    void Serve(const std::string& bundle, bool again = false)
    {
        File::Copy(Path::Join(ServerFolder.Path(), bundle), Path::Join(ServedFolder(), bundle), again);
    }

    /// The device ships the pictures, and the server's catalogue holds them too; a test adds its own bundles to it.
    void ShipThePictures()
    {
        Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        Shipped.Finish("H1");
        Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
    }

    /// Finishes the server's catalogue, has the back end serve the bundles named of it, and launches online.
    void LaunchServing(const std::vector<std::string>& served)
    {
        Server.Finish("H2");
        Directory::Create(ServedFolder());
        for (const std::string& bundle : served)
            Serve(bundle);
        GoOnline(ServerFolder.Path());
        ASSERT_TRUE(Launch()->Has("EnterGame"));
    }

    /// A socket that listens on the back end's address, once it has stopped; -1 when it cannot.
    static int ListenOn(const std::string& url)
    {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{.sin_family = AF_INET,
                            .sin_port = htons(std::stoi(url.substr(url.rfind(':') + 1))),
                            .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
            close(listener);
            return -1;
        }
        return listener;
    }

    /// A device whose shipped content is whole, and a server whose catalogue adds a level's bundle.
    void LaunchWithALevelBundleOnTheServer(bool isServed = true)
    {
        ShipThePictures();
        Server.Bundle("level-5.bun", {{"Images/2x/level5.png", std::string(200'000, 'L')}}, "level-5");
        LaunchServing(isServed ? std::vector<std::string>{"level-5.bun"} : std::vector<std::string>{});
    }
};

}

TEST_F(DownloadThreads, ABundleThatDidNotShipIsFetchedOnceForAllWhoAskAndThenAnsweredAtOnce)
{
    LaunchWithALevelBundleOnTheServer();
    EXPECT_FALSE(Service().IsLevelBundleDownloaded(5));
    Heard first, second, later;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(first));
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(second));
    ASSERT_TRUE(AwaitInRealTime([&] { return first.Completed + second.Completed == 2; }));
    EXPECT_EQ(first.Failed + second.Failed, 0);
    EXPECT_FLOAT_EQ(second.Fraction, 1);
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/level5.png")).size(), 200'000u);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));

    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(later));
    RunFrames(2);
    EXPECT_EQ(later.Completed, 1);
    EXPECT_FLOAT_EQ(later.Fraction, 1);
}

// A bundle asked for while its server is away: the fetch that cannot reach it marks the servers away and fails for good
// at once, keeping nothing, rather than trying on against a server that is not there; one asked for while they are
// marked away fails at once without a fetch, so that no caller waits for it. Once they are back and have answered (the
// game's probe looks for them every ten seconds), the same name asked for again is fetched.
TEST_F(DownloadThreads, ABundleAskedForWhileTheServersAreAwayFailsAtOnceAndIsFetchedOnceTheyAreBack)
{
    LaunchWithALevelBundleOnTheServer();
    StopServer();
    Heard gone, away, back;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(gone));
    ASSERT_TRUE(AwaitInRealTime([&] { return gone.GaveUp == 1; }));
    EXPECT_EQ(gone.Failed, 1) << "tried once";
    EXPECT_FALSE(Vessa::Net::HttpRequest::IsInternetConnectionAvailable()) << "marked away";
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(away));
    RunFrames(2);
    EXPECT_EQ(away.Failed, 1);
    EXPECT_EQ(away.GaveUp, 1);
    EXPECT_EQ(gone.Completed + away.Completed, 0);
    EXPECT_FALSE(Service().IsLevelBundleDownloaded(5));
    EXPECT_FALSE(File::Exists(Content("Images/2x/level5.png")));

    StartServerAgain();
    const auto probe = New<Vessa::Net::HttpRequest>();
    probe->Url = Application::Settings().BackendUrl + "/connection_testing.txt";
    probe->DownloadProcessThreaddable();
    EXPECT_TRUE(Vessa::Net::HttpRequest::IsInternetConnectionAvailable()) << "found";
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(back));
    ASSERT_TRUE(AwaitInRealTime([&] { return back.Completed == 1; }));
    EXPECT_EQ(back.Failed, 0);
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/level5.png")).size(), 200'000u);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));
}

// A caller of several tags hears their completion once, though each tag's download of a shared bundle tells it.
TEST_F(DownloadThreads, ACallerOfSeveralTagsHearsTheirCompletionOnce)
{
    LaunchWithALevelBundleOnTheServer();
    Heard heard;
    Service().DownloadBundleByTags({"level-5", "level-5"}, Listen(heard));
    ASSERT_TRUE(AwaitInRealTime([&] { return heard.Completed > 0; }));
    RunFrames(5);
    EXPECT_EQ(heard.Completed, 1);
    EXPECT_EQ(heard.Failed, 0);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));
}

TEST_F(DownloadThreads, ANameThatLeavesTheContentFolderIsRefused)
{
    LaunchWithALevelBundleOnTheServer();
    const std::string save = Path::Join(Paths()->SecureDocumentPath(), "app.db");
    File::WriteAllText(save, "the save");
    for (const std::string name : {"../app.db", "../../.Qoxa/app.db", "/etc/passwd", ""}) {
        Heard heard;
        Service().DownloadBundleByBundleFileInfo(name, Listen(heard));
        RunFrames(2);
        EXPECT_EQ(heard.Failed, 1) << name;
        EXPECT_EQ(heard.GaveUp, 1) << name;
    }
    EXPECT_EQ(File::ReadAllText(save), "the save");
}

// A server that takes the connection and never answers is as good as away: the first attempt that hears nothing for
// its socket's time-out marks the servers away, and the bundle gives up rather than being tried a hundred times more,
// half a minute each; once they answer again it is fetched.
TEST_F(DownloadThreads, ABundleWhoseServerNeverAnswersGivesUpAndIsFetchedOnceItAnswers)
{
    LaunchWithALevelBundleOnTheServer();
    const std::string url = Application::Settings().BackendUrl;
    StopServer();
    // Listening, and never taking a connection up: each one is made and then hears nothing.
    const int silent = ListenOn(url);
    ASSERT_GE(silent, 0);
    Heard gone, back;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(gone));
    // One attempt's time-out of 30 s, and then no other.
    ASSERT_TRUE(AwaitInRealTime([&] { return gone.GaveUp == 1; }, 90));
    EXPECT_EQ(gone.Failed, 1) << "tried once";
    close(silent);
    EXPECT_EQ(gone.Completed, 0);
    EXPECT_FALSE(Vessa::Net::HttpRequest::IsInternetConnectionAvailable()) << "marked away";
    EXPECT_FALSE(File::Exists(Content("Images/2x/level5.png")));

    StartServerAgain();
    const auto probe = New<Vessa::Net::HttpRequest>();
    probe->Url = url + "/connection_testing.txt";
    probe->DownloadProcessThreaddable();
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(back));
    ASSERT_TRUE(AwaitInRealTime([&] { return back.Completed == 1; }));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/level5.png")).size(), 200'000u);
}

// A server that answers a byte at a time has stalled as well: the attempt that keeps under a kilobyte a second for a
// span fails, marks the servers away, and the bundle gives up, rather than dripping for the ten minutes of a
// download's answer and starting again from nothing a hundred times more.
TEST_F(DownloadThreads, ABundleWhoseServerDripsGivesUpAtTheFirstStall)
{
    const Http::ReplyPace pace = Http::Request::DefaultPace();
    const ScopeExit restore([pace] { Http::Request::SetDefaultPace(pace); });
    // The rule, over a span short enough for a test.
    Http::Request::SetDefaultPace({1024, std::chrono::milliseconds(1000)});
    LaunchWithALevelBundleOnTheServer();
    const std::string url = Application::Settings().BackendUrl;
    StopServer();
    const int listener = ListenOn(url);
    ASSERT_GE(listener, 0);
    // Each connection in turn hears a reply's head and then a byte every 50 ms, until it hangs up.
    std::atomic<bool> stopping = false;
    std::atomic<int> served = 0;
    std::thread dripper([&] {
        while (!stopping) {
            pollfd waiting{.fd = listener, .events = POLLIN};
            if (poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ++served;
            char request[4096];
            [[maybe_unused]] const auto got = recv(connection, request, sizeof request, 0);
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
            bool open = send(connection, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            while (open && !stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                open = send(connection, "x", 1, MSG_NOSIGNAL) == 1;
            }
            close(connection);
        }
    });
    const ScopeExit stop([&] {
        stopping = true;
        dripper.join();
        close(listener);
    });
    Heard gone;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(gone));
    ASSERT_TRUE(AwaitInRealTime([&] { return gone.GaveUp == 1; }, 60));
    EXPECT_EQ(gone.Failed, 1) << "tried once";
    EXPECT_EQ(served, 1);
    EXPECT_EQ(gone.Completed, 0);
    EXPECT_FALSE(Vessa::Net::HttpRequest::IsInternetConnectionAvailable()) << "marked away";
    EXPECT_FALSE(File::Exists(Content("Images/2x/level5.png")));
}

TEST_F(DownloadThreads, AFileThatCannotBeFetchedIsNotRecordedAndEveryWaiterHearsIt)
{
    LaunchWithALevelBundleOnTheServer();
    Heard first, second;
    Service().DownloadBundleByBundleFileInfo("Images/2x/not-served.png", Listen(first));
    Service().DownloadBundleByBundleFileInfo("Images/2x/not-served.png", Listen(second));
    ASSERT_TRUE(AwaitInRealTime([&] { return first.GaveUp + second.GaveUp == 2; }));
    EXPECT_EQ(first.Completed + second.Completed, 0);
    EXPECT_EQ(first.Failed, 1) << "a single file is not fetched again";
    EXPECT_FALSE(Service().IsFileDownloaded("Images/2x/not-served.png"));
    EXPECT_FALSE(File::Exists(Content("Images/2x/not-served.png")));
}

// Each failure of a bundle reaches its records; after a hundred more attempts they hear that it has failed for good.
TEST_F(DownloadThreads, ABundleThatCannotBeFetchedIsTriedAHundredTimesMore)
{
    LaunchWithALevelBundleOnTheServer(false);
    Heard heard;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(heard));
    ASSERT_TRUE(AwaitInRealTime([&] { return heard.GaveUp == 1; }, 60));
    EXPECT_EQ(heard.Failed, 101);
    EXPECT_EQ(heard.Completed, 0);
    EXPECT_FALSE(Service().IsLevelBundleDownloaded(5));
}

// The retries belong to the record: one that waits for two bundles of a tag that cannot be fetched has a hundred in
// all, and then hears of each that it has failed for good.
TEST_F(DownloadThreads, TheRetriesOfARecordAreCountedOverAllItsBundles)
{
    ShipThePictures();
    Server.Bundle("level-6a.bun", {{"Images/2x/level6a.png", "six a"}}, "level-6");
    Server.Bundle("level-6b.bun", {{"Images/2x/level6b.png", "six b"}}, "level-6");
    LaunchServing({});
    Heard heard;
    const auto record = Listen(heard);
    Service().DownloadBundleByTag("level-6", record);
    ASSERT_TRUE(AwaitInRealTime([&] { return heard.GaveUp == 2; }, 60));
    EXPECT_EQ(heard.Failed, 102) << "two first attempts and a hundred more";
    EXPECT_EQ(record->RetryCount, 100);
    EXPECT_EQ(heard.Completed, 0);
}

TEST_F(DownloadThreads, ARowWithANegativeIdCompletesWithoutAFetch)
{
    LaunchWithALevelBundleOnTheServer();
    const std::string catalogue = Library().nbus->BundleInfoDbFilePath();
    BundleInfoDB::Instance()->CloseConnection();
    {
        SQLite::SQLiteConnection database(catalogue);
        database.Execute("UPDATE bundle_info SET bundle_info_id = -bundle_info_id WHERE bundle_name = 'level-5.bun'");
        database.Close();
    }
    BundleInfoDB::Instance()->SetupBundleInfoDb(catalogue);
    Heard heard;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(heard));
    RunFrames(2);
    EXPECT_EQ(heard.Completed, 1);
    EXPECT_EQ(heard.Failed, 0);
    EXPECT_FALSE(File::Exists(Content("Images/2x/level5.png")));
}

// A level's download is work of the game bundle pool, which the frames forget once it has ended and a shutdown
// cancels while it has not.
TEST_F(DownloadThreads, ALevelIsFetchedOnTheBundlePoolWhoseEndedWorkIsForgotten)
{
    LaunchWithALevelBundleOnTheServer();
    EXPECT_EQ(Service().QoxaBundleSTP().MaxThreads(), 4);
    EXPECT_EQ(Service().QoxaBundleSTP().Priority(), ThreadPriority::AboveNormal);
    EXPECT_EQ(Service().STP().Priority(), ThreadPriority::Lowest);
    Service().DownloadLevelBundle(5);
    Service().CleanupTaskWork();
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().IsLevelBundleDownloaded(5); }));
    Service().CleanupTaskWork();
    EXPECT_EQ(Service().QoxaBundleSTPTasks(), 0u);

    Service().DownloadLevelBundle(6);
    EXPECT_EQ(Service().QoxaBundleSTPTasks(), 1u);
    Service().CancelAllDownload();
    EXPECT_EQ(Service().QoxaBundleSTPTasks(), 0u);
}

// A level at or below the shipped ones is asked for as well: what the server holds of it and the device lacks arrives.
TEST_F(DownloadThreads, ALevelThatShippedIsStillAskedForWhatTheDeviceLacks)
{
    ShipThePictures();
    Server.Bundle("level-2.bun", {{"Images/2x/level2.png", "two"}}, "level-2");
    ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-2.bun"}));
    ASSERT_LT(2, Service().InitialBundleLevel());

    Service().DownloadLevelBundleStartGame(2);
    EXPECT_TRUE(AwaitInRealTime([&] { return File::Exists(Content("Images/2x/level2.png")); }));
}

TEST_F(DownloadThreads, AFileThatCannotBePutInItsPlaceIsNotRecordedAndFails)
{
    LaunchWithALevelBundleOnTheServer();
    const std::string name = "Images/2x/blocked.png";
    const std::string url = Service().GetDownloadUrl(name);
    const std::string served = Path::Join(ServerFolder.Path(), url.substr(url.find("/content/") + 9));
    Directory::Create(Path::DirectoryName(served));
    File::WriteAllText(served, "blocked");
    // A folder with a file in it stands where the picture goes.
    Directory::Create(Content(name));
    File::WriteAllText(Path::Join(Content(name), "inside"), "x");
    Heard heard;
    Service().DownloadBundleByBundleFileInfo(name, Listen(heard));
    ASSERT_TRUE(AwaitInRealTime([&] { return heard.GaveUp + heard.Completed > 0; }));
    EXPECT_EQ(heard.Completed, 0);
    EXPECT_GE(heard.Failed, 1);
    EXPECT_FALSE(Service().IsFileDownloaded(name));
}

// The live servers keep bundles, archives and loose files apart; the test servers keep the makers' own folders.
TEST_F(DownloadThreads, EachKindOfNameIsAskedOfItsOwnPathOnTheLiveOrTheTestServer)
{
    ShipThePictures();
    ASSERT_NO_FATAL_FAILURE(LaunchServing({}));
    const std::string furniture = NewBundleUpdateService::FurnitureDownloadPath();
    NewBundleUpdateService::SetFurnitureDownloadPath("FD");
    const auto& servers = Vessa::Net::ServerSettings::Current();
    const std::string live = "http://" + servers.BundleUpdateHost + "/content/";
    const std::string test = "http://" + servers.TestHost + "/content/";
    using enum Vessa::Net::LoadLocation;
    const struct {
        Vessa::Net::LoadLocation Location;
        std::string Name, Url;
    } cases[] = {
        {Vessa, "x.bun", live + "qoxa/bundles/1.0/H2/x.bun"},
        {VessaACPDev, "x.bun", test + "Download/qoxa/bundles/1.0/H2/x.bun"},
        {Vessa, "FurnitureSofa.assetbundle", live + "qoxa/AssetBundles/FD/FurnitureSofa.assetbundle"},
        {VessaAPIDev, "FurnitureSofa.assetbundle",
         test + "Projects/Korrin/Korrin/FD/Furniture/FurnitureSofa.assetbundle"},
        {VessaACP, "DisplayGraphicRack.assetbundle",
         test + "Projects/Korrin/Korrin/FD/DisplayGraphic/DisplayGraphicRack.assetbundle"},
        {VessaACP, "CosmeticLipstick.assetbundle",
         test + "Projects/Korrin/Korrin/FD/Props/CosmeticLipstick.assetbundle"},
        {VessaACP, "Shop02.assetbundle", test + "Projects/Korrin/Korrin/FD/Shop/Shop02.assetbundle"},
        {Vessa, "Images/2x/ChicChoice/a.png", live + "qoxa/sources/Images/2x/ChicChoice/a.png"},
        {VessaACP, "Images/2x/ChicChoice/a.png", test + "Projects/Korrin/Korrin/Images/2x/ChicChoice/a.png"},
        {VessaACP, "Images/2x/a.png", test + "Projects/Korrin/Korrin/StreamingAssets/Images/2x/a.png"},
    };
    for (const auto& [location, name, url] : cases) {
        Vessa::Net::HttpRequest::CurrentLoadLocation = location;
        EXPECT_EQ(Service().GetDownloadUrl(name), url) << EnumName(location) << " " << name;
    }
    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa;
    NewBundleUpdateService::SetFurnitureDownloadPath(furniture);
}

TEST(ProgressThreads, AChangeThatAnotherThreadMakesDuringANotificationIsAnnounced)
{
    const auto progress = New<Vessa::WebService::BundleFileDownloadProgress>("a.bun");
    std::vector<ProgressState> announced;
    progress->OnStateChanged.Add([&](IStateAndProgress& changed, ProgressState) {
        announced.push_back(changed.State());
        if (changed.State() == ProgressState::Downloading) {
            // A worker finishes while this handler still runs; a nested change on this thread stays silent.
            std::thread([&] { progress->SetState(ProgressState::Complete); }).join();
            progress->SetState(ProgressState::Complete);
        }
    });
    int completions = 0;
    progress->OnComplete.Add([&](IStateAndProgress&) { ++completions; });
    progress->SetState(ProgressState::Downloading);
    EXPECT_EQ(progress->State(), ProgressState::Complete);
    EXPECT_THAT(announced, testing::ElementsAre(ProgressState::Downloading, ProgressState::Complete));
    EXPECT_EQ(completions, 1);
}

TEST_F(DownloadThreads, ARecoveryFetchesWhatThePlayersLevelNeedsAndTellsHowFarItIs)
{
    LaunchWithALevelBundleOnTheServer();
    bool done = false;
    Service().CheckAndDownloadBundles_Threaded(5, [&] { done = true; });
    EXPECT_TRUE(Service().IsCalculatingOutdatedBundle);
    std::set<std::string> steps;
    ASSERT_TRUE(AwaitInRealTime([&] {
        steps.insert(Service().GetCalculatingProgress());
        return done;
    }));
    EXPECT_TRUE(Service().IsCalculatingOutdatedBundleComplate);
    EXPECT_EQ(Service().GetCalculatingProgress(), "9/9");
    EXPECT_TRUE(steps.contains("1/9") && steps.contains("5/9")) << "the boot screen sees the steps go by, a frame each";
    EXPECT_EQ(Service().GetDownloadFilesStatus(), "1/1");
    EXPECT_FLOAT_EQ(Service().GetDownloadProgress(), 1);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));

    bool again = false;
    Service().CheckAndDownloadBundles_Threaded(5, [&] { again = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return again; }));
    EXPECT_EQ(Service().GetDownloadFilesStatus(), "1/1") << "nothing more to fetch: the run's one fetch is done";
    EXPECT_FLOAT_EQ(Service().GetDownloadProgress(), 1);
    EXPECT_EQ(Service().GetCalculatingProgress(), "9/9") << "each recovery counts its steps afresh";
    EXPECT_FALSE(Service().IsCalculatingOutdatedBundleComplate) << "with nothing to fetch it is still working it out";

    bool third = false;
    Vessa::Net::HandToMainThread(Service().CheckAndDownloadBundlesNBUSNew(5, [&] { third = true; }));
    ASSERT_TRUE(AwaitInRealTime([&] { return third; })) << "the routine by itself, as the recovery runs it";
    EXPECT_EQ(Service().GetCalculatingProgress(), "9/9");
}

// With the newer updater the older one's start of a single tag does nothing; a list of tags is queued all the same.
TEST_F(DownloadThreads, TheOlderUpdatersStartOfATagIsLeftToItself)
{
    LaunchWithALevelBundleOnTheServer();
    const auto library = Service().BundleUpdaterService();
    Service().StartDownloadBundle("level-5");
    Service().StartDownloadBundle(std::vector<std::string>{"level-4"});
    ASSERT_TRUE(AwaitInRealTime([&] { return !library->FindRequestsByBundleTags({"level-4"}).empty(); }, 20));
    EXPECT_TRUE(library->FindRequestsByBundleTags({"level-5"}).empty());
}

// The older way of working out a recovery fetches a bundle whole when more than half of its files are needed.
TEST_F(DownloadThreads, TheOlderFormOfTheRecoveryFetchesWhatIsNeededAndCallsBackOnceItIsThere)
{
    LaunchWithALevelBundleOnTheServer();
    bool done = false;
    Vessa::Net::HandToMainThread(Service().CheckAndDownloadBundlesNBUS(5, [&] { done = true; }));
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_TRUE(Service().IsCalculatingOutdatedBundleComplate);
    EXPECT_EQ(Service().GetDownloadFilesStatus(), "1/1");
    EXPECT_TRUE(File::Exists(Content("Images/2x/level5.png")));

    bool again = false;
    Vessa::Net::HandToMainThread(Service().CheckAndDownloadBundlesNBUS(5, [&] { again = true; }));
    ASSERT_TRUE(AwaitInRealTime([&] { return again; })) << "nothing is needed: it calls back at once";
    EXPECT_TRUE(Service().IsCalculatingOutdatedBundle) << "cleared only by a run that fetches something";
}

// Several downloads of tags report to one callback, which runs on the main thread once none is left.
TEST_F(DownloadThreads, ACallbackForSeveralTagsRunsOnceTheLastHasCompleted)
{
    LaunchWithALevelBundleOnTheServer();
    const auto progress = New<Vessa::WebService::BundleFileDownloadProgress>("a.bun");
    int calls = 0;
    Service().DLCount = 2;
    Service().MultiTagCompleteCallback([&] { ++calls; }, *progress);
    RunFrames(2);
    EXPECT_EQ(calls, 0) << "one is left";
    std::thread([&] { Service().MultiTagCompleteCallback([&] { ++calls; }, *progress); }).join();
    EXPECT_EQ(calls, 0) << "not on the calling worker";
    RunFrames(2);
    EXPECT_EQ(calls, 1);
    Service().MultiTagCompleteCallback([&] { ++calls; }, *progress);
    RunFrames(2);
    EXPECT_EQ(calls, 2) << "below one, every call runs its callback";
    EXPECT_EQ(Service().DLCount, -1);

    // Each tag of a batch becomes its current tag in turn.
    const auto record = New<NewBundleProgress>();
    auto level = Service().GetTagToDownload("level-1", 1, true, false);
    EXPECT_EQ(level.Tag, "level-1");
    EXPECT_EQ(level.Level, 1);
    EXPECT_TRUE(level.ForceDownload);
    EXPECT_FALSE(level.CheckedHistory);
    level.NewBundleProgress = record;
    const auto shop = Service().GetTagToDownload("shop-2", 4, false, true);
    EXPECT_EQ(shop.Tag, "shop-2");
    EXPECT_EQ(shop.Level, 4);
    EXPECT_FALSE(shop.ForceDownload);
    EXPECT_TRUE(shop.CheckedHistory);
    EXPECT_EQ(shop.NewBundleProgress, nullptr) << "the copy handed out earlier is the caller's own";
}

namespace {

/// With the real alerts.
class RecoveryThreads : public DownloadThreads, public ScreenTest {};

}

// A recovery that cannot fetch a file for good offers the retry instead of leaving the boot screen waiting; the retry
// asks for what is still missing, and the boot screen hears the end once.
TEST_F(RecoveryThreads, ARecoveryThatFailsForGoodOffersARetryThatFetchesWhatIsMissing)
{
    ShowBackdrop();
    LaunchWithALevelBundleOnTheServer(false);
    int done = 0;
    Service().CheckAndDownloadBundles_Threaded(5, [&] { ++done; });
    ASSERT_TRUE(AwaitInRealTime([&] { return IsVisible("Frame/Button"); }, 60)) << "the alert";
    EXPECT_EQ(done, 0);
    RunSeconds(1);
    Shot("recovery-retry");

    Serve("level-5.bun");
    Tap("Frame/Button");
    ASSERT_TRUE(AwaitInRealTime([&] { return done > 0; }));
    RunFrames(3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));
}

// A check that ends just as the connection goes tells the player so, with the alert whose button only closes it.
TEST_F(RecoveryThreads, ACheckThatEndsOfflineWithInitialBundlesToFetchSaysTheConnectionFailed)
{
    ShowBackdrop();
    LaunchWithALevelBundleOnTheServer();
    auto& updater = *Library().nbus;
    updater.IsInitialBundleDownloaded = false;
    updater.OutdatedInitialBundleInfoNameList = {"level-5.bun"};
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    static_cast<Vessa::WebService::IBundleUpdateServiceLaunchingHandler&>(Service()).OnCheckForUpdateComplete();
    ASSERT_TRUE(AwaitInRealTime([&] { return IsVisible("\"Connection Failed - 4001\""); }));
    EXPECT_TRUE(IsVisible("\"Please check the network and make sure it is on.\""));
    RunSeconds(1);
    Shot("check-offline-4001");
    Tap("\"Okay\"");
    RunSeconds(1);
    EXPECT_FALSE(IsVisible("\"Connection Failed - 4001\""));
}

namespace {

class BoutiqueThreads : public DownloadThreads, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const int id : {2, 3})
            Add<DB::Boutique>([id](auto& boutique) {
                boutique.BoutiqueId = id;
                boutique.UnlockLevel = id;
            });
        Owned = Add<DB::Item>([](auto& row) {
            row.ItemId = 20123;
            row.AssetType = "vorn";
            row.AppLibrary3DAssetId = 20123;
        });
        OwnedPose = Add<DB::Pose>([](auto& row) {
            row.PoseId = 31;
            row.BodyAnimationAssetId = 7031;
        });
        OwnedExpression = Add<DB::Expression>([](auto& row) {
            row.ExpressionId = 12;
            row.FaceAnimationAssetId = 8012;
        });
        StockedProps = Add<DB::Props>([](auto& row) {
            row.PropsId = 4;
            row.PropsBundleName1 = "Hanger04";
        });
        Add<DB::Product>([](auto& row) {
            row.ProductId = 900;
            row.PropsId = 4;
        });
        StartPlayer();
    }

    /// What a test may give the player: a figure item, a pose, an expression, and the props of product 900.
    Ptr<DB::Item> Owned;
    Ptr<DB::Pose> OwnedPose;
    Ptr<DB::Expression> OwnedExpression;
    Ptr<DB::Props> StockedProps;
    void TearDown() override { PlayerDataTest::TearDown(); }
};

}

// Forcing the boutiques calls back on the main thread for each failure, and once when every tag is there: the caller
// tells the two apart by asking the tags again.
TEST_F(BoutiqueThreads, ForcingTheBoutiquesCallsBackForEachFailureAndOnceWhenAllAreThere)
{
    ShipThePictures();
    Server.Bundle("shop-2.bun", {{"Shop02.ggl.assetbundle", "two"}}, "shop-2");
    Server.Bundle("shop-3.bun", {{"Shop03.ggl.assetbundle", "three"}}, "shop-3");
    ASSERT_NO_FATAL_FAILURE(LaunchServing({}));

    int calls = 0;
    const auto count = [&] {
        EXPECT_TRUE(MainThread::IsCurrent());
        ++calls;
    };
    Service().ForceDownloadBoutiqueBundle(5, count);
    ASSERT_TRUE(AwaitInRealTime([&] { return calls > 0; }));
    RunSeconds(3);
    EXPECT_GE(calls, 2) << "neither bundle is on the server: each failure is told";
    EXPECT_LT(Service().GetDownloadedBoutiqueProgress({"shop-2", "shop-3"}), 1);
    EXPECT_EQ(Service().GetDownloadedBoutiqueProgress({}), 0) << "no tag has been counted";

    for (const auto* bundle : {"shop-2.bun", "shop-3.bun"})
        Serve(bundle);
    calls = 0;
    Service().ForceDownloadBoutiqueBundle(5, count);
    ASSERT_TRUE(AwaitInRealTime([&] { return calls > 0; }));
    RunSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Service().GetDownloadedBoutiqueProgress({"shop-2", "shop-3"}), 1);
}

// The scan at the start of the game reads the levels up to the player's own: a bundle of a level above hers, fetched
// ahead, does not count as her highest yet, and counts once she reaches it.
TEST_F(BoutiqueThreads, TheStartsScanOfLevelsStopsAtThePlayersLevel)
{
    ShipThePictures();
    for (const int level : {4, 5})
        Server.Bundle(fmt::format("level-{}.bun", level), {{fmt::format("Images/2x/level{}.png", level), "L"}},
                      fmt::format("level-{}", level));
    ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-4.bun", "level-5.bun"}));
    int fetched = 0;
    for (const auto* bundle : {"level-4.bun", "level-5.bun"}) {
        const auto record = New<NewBundleProgress>();
        record->OnComplete = [&fetched] { ++fetched; };
        Service().DownloadBundleByBundleFileInfo(bundle, record);
    }
    ASSERT_TRUE(AwaitInRealTime([&] { return fetched == 2; }));
    const auto stats = Data->UserStatLogger();
    stats->CurrentBundleLevel = 0;

    Player()->UserLevel = 4;
    Service().PreCheckBundleDownloaded();
    RunFrames(20);
    EXPECT_EQ(stats->CurrentBundleLevel.Get(), 4);

    Player()->UserLevel = 5;
    Service().PreCheckBundleDownloaded();
    RunFrames(20);
    EXPECT_EQ(stats->CurrentBundleLevel.Get(), 5);
}

// A level that the newer updater fetched counts as the player's highest when it is next asked after.
TEST_F(BoutiqueThreads, ALevelFetchedByTheNewerUpdaterRaisesThePlayersBundleLevelWhenAsked)
{
    ShipThePictures();
    Server.Bundle("level-5.bun", {{"Images/2x/level5.png", "L"}}, "level-5");
    ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-5.bun"}));
    const auto stats = Data->UserStatLogger();
    stats->CurrentBundleLevel = 0;
    Service().DownloadLevelBundle(5);
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().GetDownloadedBoutiqueProgress({"level-5"}) == 1; }));
    // The download's own end has passed by now.
    RunFrames(20);
    EXPECT_EQ(stats->CurrentBundleLevel.Get(), 0);
    EXPECT_TRUE(Service().IsLevelBundleDownloaded(5));
    RunFrames(3);
    EXPECT_EQ(stats->CurrentBundleLevel.Get(), 5);
}

TEST_F(BoutiqueThreads, ARecoveryAlsoFetchesWhatThePlayerOwnsAboveTheLevel)
{
    const auto item = Data->GetItem(Owned->ItemId);
    ASSERT_TRUE(item);
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, item->ItemId);
    Data->AddUserUnlockItem(UnlockTypeEnum::Pose, OwnedPose->PoseId);
    Data->AddUserUnlockItem(UnlockTypeEnum::Expression, OwnedExpression->ExpressionId);
    Data->CreateUserAsset(900, 0);
    ShipThePictures();
    Server.Bundle("level-40.bun", {{item->VornFileName(), "figure"}, {item->Thumbnail(), "thumbnail"}}, "level-40");
    Server.Bundle("level-41.bun", {{OwnedPose->StreamingAssetPath(), "pose"}}, "level-41");
    Server.Bundle("level-42.bun", {{OwnedExpression->Thumbnail(), "expression"}}, "level-42");
    Server.Bundle("level-43.bun", {{"Hanger04.ggl.assetbundle", "hanger"}}, "level-43");
    ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-40.bun", "level-41.bun", "level-42.bun", "level-43.bun"}));

    bool done = false;
    Service().CheckAndDownloadBundles_Threaded(2, [&] { done = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_EQ(File::ReadAllText(Content(item->VornFileName())), "figure");
    EXPECT_TRUE(Service().IsItemExist(item));
    EXPECT_EQ(File::ReadAllText(Content(OwnedPose->StreamingAssetPath())), "pose");
    EXPECT_EQ(File::ReadAllText(Content(OwnedExpression->Thumbnail())), "expression");
    EXPECT_EQ(File::ReadAllText(Content("Hanger04.ggl.assetbundle")), "hanger") << "the props of a product she has";

    EXPECT_TRUE(Service().IsLevelBundleDownloaded(41));
    RunFrames(2);
    EXPECT_EQ(Data->UserStatLogger()->CurrentBundleLevel.Get(), 41) << "the player's highest downloaded level";
}

// A package that came from the server and is found damaged while the game runs is fetched again by the load that found
// it, though its bundle was fetched before in this run, and it reads whole once it is back.
TEST_F(DownloadThreads, ADamagedPackageThatDidNotShipIsFetchedAgainByTheLoadThatFindsIt)
{
    using Korrin::Services::AssetVornService;
    const auto figures = Resources::FindFile("figures.bun");
    ASSERT_TRUE(figures);
    const ZipReader archive(*figures);
    const Bytes body = archive.Read(*archive.Find(AssetVornService::BodyVornFileName()));
    const std::string name = "3DPackages/Item/item.990.vorn";
    ShipThePictures();
    Server.Bundle("level-5.bun", {{name, std::string(body.begin(), body.end())}}, "level-5");
    ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-5.bun"}));
    Heard fetched;
    Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(fetched));
    ASSERT_TRUE(AwaitInRealTime([&] { return fetched.Completed == 1; }));

    const auto game = SceneObject::Create("Game")->AddComponent<GameController>();
    game->SetEnabled(false);
    game->QoxaBundleUpdateService = Bus;
    const std::string path = Content(name);
    Bytes damaged = body;
    damaged.resize(damaged.size() / 2);
    File::WriteAllBytes(path, damaged);
    const auto packages = SceneObject::Create("Packages")->AddComponent<AssetVornService>();
    EXPECT_TRUE(packages->GetAssetVorn(name)->PlixLoaders.empty()) << "it is not there until it arrives";
    ASSERT_TRUE(AwaitInRealTime([&] { return File::Exists(path) && File::ReadAllBytes(path) == body; }));
    EXPECT_FALSE(packages->GetAssetVorn(name)->PlixLoaders.empty());
    EXPECT_EQ(File::ReadAllBytes(path + ".damaged"), damaged);
}

namespace {

/// A figure whose item's package came from the back end, in the level's bundle, before it was found damaged; the
/// back end serves the bundle again with the package that it is given.
class FigureThreads : public DownloadThreads {
protected:
    /// Until the figure has been dressed, the package found damaged; the bundle served again holds it sound, or
    /// damaged once more.
    void Start(bool servesDamaged)
    {
        using namespace Korrin::Services;
        const auto figures = Resources::FindFile("figures.bun");
        ASSERT_TRUE(figures);
        const ZipReader archive(*figures);
        const auto shipped = [&](const std::string& name) { return archive.Read(*archive.Find(name)); };
        Body = shipped(AssetVornService::BodyVornFileName());
        Item->ItemId = Item->AppLibrary3DTextureId = 990;
        Item->AssetType = "vorn";
        Item->CategoryId = 1;
        const std::string name = Item->VornFileName();
        ShipThePictures();
        Server.Bundle("level-5.bun", {{name, std::string(Body.begin(), Body.end())}}, "level-5");
        ASSERT_NO_FATAL_FAILURE(LaunchServing({"level-5.bun"}));
        Heard fetched;
        Service().DownloadBundleByBundleFileInfo("level-5.bun", Listen(fetched));
        ASSERT_TRUE(AwaitInRealTime([&] { return fetched.Completed == 1; }));
        if (servesDamaged) {
            const Bytes served = Damaged(Body);
            Server.Bundle("level-5.bun", {{name, std::string(served.begin(), served.end())}}, "level-5");
            Server.Finish("H2");
            Serve("level-5.bun", true);
        }

        const auto game = SceneObject::Create("Game")->AddComponent<GameController>();
        game->SetEnabled(false);
        game->QoxaBundleUpdateService = Bus;
        // The figure's own packages, as the start unpacks them.
        for (const std::string& own : {AssetVornService::BodyVornFileName(), AssetVornService::HeadVornFileName()})
            File::WriteAllBytes(Content(own), shipped(own));
        const auto packages = SceneObject::Create("Packages")->AddComponent<AssetVornService>();
        Figure = SceneObject::Create("Figure")->AddComponent<Vessa::Vorn::CharacterComponent>();
        Figure->SetBody(packages->SpawnBody());
        ASSERT_TRUE(Figure->Body());
        Figure->Body()->GetObject()->SetActive(true);
        Dresser = Figure->AddComponent<Korrin::Services::EquipmentController>();
        Dresser->AssetVornService = packages;
        Dresser->CharacterComponent = Figure;

        File::WriteAllBytes(Content(name), Damaged(Body));
        Dresser->EquipItem(Item);
        EXPECT_TRUE(Dresser->IsEquipped(Item));
        EXPECT_TRUE(Figure->Assets.empty()) << "she goes without it while it is fetched";
    }

    static Bytes Damaged(Bytes bytes)
    {
        bytes.resize(bytes.size() / 2);
        return bytes;
    }

    Bytes Body;
    Ptr<DB::Item> Item = New<DB::Item>();
    Handle<Vessa::Vorn::CharacterComponent> Figure;
    Handle<Korrin::Services::EquipmentController> Dresser;
};

}

// A figure that wears an item whose package came from the server and is found damaged goes without it only until the
// back end has served the package again: she puts it on as it arrives, in the same run, without being dressed again.
TEST_F(FigureThreads, AFigurePutsOnAnItemWhoseDamagedPackageWasFetchedAgainAsItArrives)
{
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ASSERT_TRUE(AwaitInRealTime([&] { return !Figure->Assets.empty(); }));
    EXPECT_EQ(File::ReadAllBytes(Content(Item->VornFileName())), Body);
    EXPECT_EQ(Figure->Assets.size(), 1);
    EXPECT_TRUE(Figure->Assets.front()->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(Figure->Assets.front()->GetTransform()->Parent(), Figure->Body()->GetTransform());
}

// A back end that serves the package damaged again and again is asked for it a few times in the run, not for ever, and
// the figure goes on without it.
TEST_F(FigureThreads, APackageThatKeepsArrivingDamagedIsFetchedAFewTimesInARun)
{
    std::atomic<int> fetches = 0;
    std::atomic<bool> isGivenUp = false;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        fetches += int(Strings::Contains(entry.Text, "is fetched again with"));
        isGivenUp = isGivenUp || Strings::Contains(entry.Text, "it stays aside until the next start");
    });
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_TRUE(AwaitInRealTime([&] { return isGivenUp.load(); }));
    RunFrames(10);
    EXPECT_EQ(fetches, 3);
    EXPECT_TRUE(Figure->Assets.empty());
    EXPECT_TRUE(Dresser->IsEquipped(Item));
}
