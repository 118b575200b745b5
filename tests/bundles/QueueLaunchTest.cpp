#include "bundles/BundleFixture.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "foundation/config/ApplicationDetails.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "services/analytics/UserStatLogger.h"
#include "social/UserProfile.h"
#include "support/game/PlayerDataTest.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>

using testing::ElementsAre;
using Vessa::WebService::BundleUpdateService;
using Vessa::WebService::ProgressState;

namespace {

/// Launches in queue mode: the package list names the files, and the older updater's history records them.
class QueueLaunchThreads : public BundleTest {
protected:
    struct Listed {
        std::string Name;
        ShippedContent::Files Files;
        std::string Type = "initial";
        bool Ships = true;
        bool Direct = false;
    };

    QueueLaunchThreads() { QueueMode = true; }

    /// Writes the bundles and their package list into the folder; gives each bundle's digest.
    static void Package(const std::string& folder, const std::string& hash, const std::vector<Listed>& bundles)
    {
        Json files = Json::List();
        for (const auto& bundle : bundles) {
            ZipWriter writer;
            for (const auto& [path, text] : bundle.Files)
                writer.AddText(path, text);
            const Bytes zip = writer.ToBytes();
            if (bundle.Ships)
                File::WriteAllBytes(Path::Join(folder, bundle.Name), zip);
            files.Add(Json::Table({{"name", bundle.Name},
                                   {"size", std::to_string(zip.size())},
                                   {"md5", Md5Of(bundle.Name, zip)},
                                   {"types", Json::List({bundle.Type})},
                                   {"direct_mode", bundle.Direct},
                                   {"tags", Json::List({Path::FileNameWithoutExtension(bundle.Name)})}}));
        }
        File::WriteAllText(Path::Join(folder, "bundle-package.default.general.ggl-hd_pvretc1-2x.json"),
                           Json::Table({{"version_hash", hash},
                                        {"base_url", "http://127.0.0.1/content/"},
                                        {"size", 0},
                                        {"initial_file_size", 0},
                                        {"files", files}})
                               .Serialize());
    }
    /// The first bundle ships with the game, and the server lists them all under a newer hash; the game launches
    /// online. True once it has entered the game.
    bool LaunchOnlineWith(const std::vector<Listed>& bundles)
    {
        Package(ShippedFolder.Path(), "Q1", {bundles[0]});
        Package(ServerFolder.Path(), "Q2", bundles);
        GoOnline(ServerFolder.Path());
        return Launch()->Has("EnterGame");
    }
    static std::string Md5Of(const std::string& name, const Bytes& zip)
    {
        return BundleUpdateService::GetFileMd5(zip) + "-" + name;
    }
    std::optional<std::string> Recorded(const std::string& name) { return Library().History()->GetMd5(name); }
};

}

TEST_F(QueueLaunchThreads, AFirstLaunchOfflineUnpacksTheInitialFilesOfThePackageListAndALaterOneNothing)
{
    Package(ShippedFolder.Path(), "Q1",
            {{"start.bun", {{"Images/2x/a.png", "picture a"}}}, {"later.bun", {{"Images/2x/b.png", "b"}}, "level"}});
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a");
    EXPECT_FALSE(File::Exists(Content("Images/2x/b.png"))) << "only initial files ship into the content";
    EXPECT_THAT(Recorded("start.bun"), testing::Optional(testing::EndsWith("-start.bun")));
    EXPECT_FALSE(Recorded("later.bun"));
    EXPECT_EQ(Library().GetVersionHash(), "Q1");
    EXPECT_EQ(Library().FileProgresses->GetOrCreate("start.bun", nullptr)->State(), ProgressState::Complete);
    const auto unpacked = Library().CurrentExtractProgress();
    EXPECT_EQ(unpacked.FileName, "start.bun") << "each entry unpacked is told, as the newer updater's are";
    EXPECT_EQ(unpacked.CurrentCount, 1);
    EXPECT_EQ(unpacked.TotalCount, 1);
    EXPECT_EQ(unpacked.CurrentSize, std::string("picture a").size());

    Quit();
    File::Delete(Content("Images/2x/a.png"));
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_FALSE(File::Exists(Content("Images/2x/a.png"))) << "the history holds it: nothing is unpacked again";
}

TEST_F(QueueLaunchThreads, AChangedBuildRefreshesTheShippedFilesAndTheirRecords)
{
    Package(ShippedFolder.Path(), "Q1", {{"start.bun", {{"Images/2x/a.png", "picture a"}}}});
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    const auto before = Recorded("start.bun");
    Quit();

    Package(ShippedFolder.Path(), "Q2",
            {{"start.bun", {{"Images/2x/a.png", "picture a, redrawn"}}},
             {.Name = "placed.png", .Type = "level", .Ships = false, .Direct = true},
             {.Name = "packed.bun", .Type = "level", .Ships = false}});
    // Older builds kept files placed as they are in the cache folder; the update takes them away.
    const std::string placed = Path::Join(Paths()->CachePath(), "placed.png");
    const std::string packed = Path::Join(Paths()->CachePath(), "packed.bun");
    Directory::Create(Paths()->CachePath());
    for (const std::string& path : {placed, packed})
        File::WriteAllText(path, "left by an older build");
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "2";
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a, redrawn");
    EXPECT_EQ(Library().GetVersionHash(), "Q2");
    EXPECT_NE(Recorded("start.bun"), before);
    EXPECT_FALSE(File::Exists(placed));
    EXPECT_TRUE(File::Exists(packed)) << "only a file placed as it is";
}

TEST_F(QueueLaunchThreads, ASetUpWithoutTheSpaceForTheInitialFilesFails)
{
    Package(ShippedFolder.Path(), "Q1",
            {{"start.bun", {{"Images/2x/a.png", "picture a"}}},
             {"later.bun", {{"Images/2x/b.png", "picture b"}}, "initial", false}});
    BundleUpdateService::FakeDiskSpaceAvailable = 10;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    BundleUpdateService::FakeDiskSpaceAvailable = -1;
    EXPECT_TRUE(Library().ExtractInitialBundlesNotEnoughSpace);
    // A shipped archive is copied before it is unpacked; a file still to come needs its own size.
    EXPECT_EQ(Library().InitialBundleRequiredSpace, 2 * File::Length(Path::Join(ShippedFolder.Path(), "start.bun")) +
                                                        Library().Package()->GetBundleInfo("later.bun")->Size);
    EXPECT_EQ(Library().NewSetupProgress->GetDiskSpaceRequired(), Library().InitialBundleRequiredSpace);
    EXPECT_FALSE(File::Exists(Content("Images/2x/a.png")));

    // A shipped file that is no archive stops set-up there, and its progress names it.
    Quit();
    Package(ShippedFolder.Path(), "Q1", {{"start.bun", {{"Images/2x/a.png", "picture a"}}}});
    File::WriteAllText(Path::Join(ShippedFolder.Path(), "start.bun"), "no archive");
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    EXPECT_EQ(Library().SetupProgress().State, Vessa::WebService::BundleUpdateProgressState::Error);
    EXPECT_EQ(Library().SetupProgress().Message, "error extracting initial bundle - start.bun");
    EXPECT_EQ(Library().SetupProgress().FileName, "start.bun");
    EXPECT_THAT(Library().ExtractInitialBundleExceptionMessage, testing::EndsWith(":start.bun"));
    EXPECT_EQ(Library().ExtractInitialBundleErrorMsg, "") << "the newer updater's step, which this one has not";
}

// Offline the game is not entered without its initial files; the check waits for the connection, and the initial
// download then brings them from the server.
TEST_F(QueueLaunchThreads, OfflineWithoutAnInitialFileTheBootScreenIsToldAndTheComingConnectionFetchesIt)
{
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"extra.bun", {{"Images/2x/x.png", "picture x"}}, "initial", false}};
    Package(ShippedFolder.Path(), "Q1", bundles);
    const auto launch = Launch();
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "NotEnoughContent"));
    EXPECT_FALSE(Library().RetryCheckForUpdate()) << "no connection yet";

    auto served = bundles;
    served[1].Ships = true;
    Package(ServerFolder.Path(), "Q1", served);
    GoOnline(ServerFolder.Path());
    // The last test still says offline: the retry tests the connection again at once.
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    EXPECT_TRUE(Library().RetryCheckForUpdate());
    EXPECT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame"); }));
    // The download's start is told only when a refresh of its set finds a file on its way, which a quick one may not.
    auto heard = launch->Heard;
    std::erase(heard, "DownloadStart");
    EXPECT_THAT(heard, ElementsAre("SetupStart", "SetupComplete", "NotEnoughContent", "CheckStart", "CheckComplete",
                                   "DownloadComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/x.png")), "picture x");
    EXPECT_THAT(Recorded("extra.bun"), testing::Optional(testing::EndsWith("-extra.bun")));
}

TEST_F(QueueLaunchThreads, OnlineTheServersPackageListIsAdoptedAndAFailedCheckStillEntersWithWholeContent)
{
    Package(ShippedFolder.Path(), "Q1", {{"start.bun", {{"Images/2x/a.png", "picture a"}}}});
    Package(ServerFolder.Path(), "Q2",
            {{"start.bun", {{"Images/2x/a.png", "picture a"}}}, {"later.bun", {{"Images/2x/b.png", "b"}}, "level"}});
    GoOnline(ServerFolder.Path());
    EXPECT_THAT(Launch()->Heard,
                ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "EnterGame"));
    EXPECT_EQ(Library().GetVersionHash(), "Q2");
    EXPECT_TRUE(Library().Package()->GetBundleInfo("later.bun"));
    EXPECT_TRUE(Library().GetBaseUrl().starts_with("http://127.0.0.1:")) << "the server's address";

    // The server goes away: the check fails, and the content on the device lets the game start.
    Quit();
    StopServer();
    EXPECT_THAT(Launch()->Heard,
                ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "EnterGame", "CheckFailure"));
    EXPECT_EQ(Library().NewCheckForUpdateProgress->State(), ProgressState::Complete) << "the check stays complete";
}

// Resuming needs the connection, and starts the download streams only once the check has completed.
TEST_F(QueueLaunchThreads, AResumeWaitsForTheConnectionAndTheCheck)
{
    Package(ShippedFolder.Path(), "Q1",
            {{"start.bun", {{"Images/2x/a.png", "picture a"}}},
             {"extra.bun", {{"Images/2x/x.png", "picture x"}}, "initial", false}});
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "NotEnoughContent"));
    auto& library = Library();
    EXPECT_FALSE(library.ResumeDownload()) << "offline";
    GoOnline(ServerFolder.Path());
    // The last test still says offline: the resume tests the connection again at once.
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    EXPECT_TRUE(library.ResumeDownload());
    EXPECT_FALSE(AwaitInRealTime([&] { return library.IsStarted(); }, 0.5)) << "no check has completed";
}

TEST_F(QueueLaunchThreads, AutoResumeSwitchedOnAgainResumesAtOnce)
{
    Package(ShippedFolder.Path(), "Q1", {{"start.bun", {{"Images/2x/a.png", "picture a"}}}});
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    auto& library = Library();
    ASSERT_TRUE(library.IsCheckForUpdateComplete()) << "whole content offline counts as checked";
    EXPECT_FALSE(library.ResumeDownload()) << "offline";
    GoOnline(ServerFolder.Path());
    library.EnableAutoResumeOnError();
    EXPECT_FALSE(AwaitInRealTime([&] { return library.IsStarted(); }, 0.5)) << "auto-resume was on already";
    library.DisableAutoResumeOnError();
    library.EnableAutoResumeOnError();
    EXPECT_TRUE(AwaitInRealTime([&] { return library.IsStarted(); }));
}

// A file that failed goes back to the queue when the connection comes back, unless auto-resume is off.
TEST_F(QueueLaunchThreads, AFileThatFailedIsFetchedAgainWhenTheConnectionComesBack)
{
    using Vessa::WebService::BundleDownloadStream;
    // The streams wait long when idle from their first pass on: no idle cycle ends to put the failed file back in
    // the queue, so it stays failed until the connection comes back. The file and its type are queued before the
    // streams start, so their first pass takes it without a cycle.
    const double idle = BundleDownloadStream::IdleSeconds;
    BundleDownloadStream::IdleSeconds = 600;
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"later.bun", {{"Images/2x/b.png", "picture b"}}, "level"}};
    Package(ShippedFolder.Path(), "Q1", {bundles[0]});
    Package(ServerFolder.Path(), "Q2", bundles);
    const std::string served = Path::Join(ServerFolder.Path(), "later.bun");
    File::Move(served, served + ".aside");
    GoOnline(ServerFolder.Path());
    ASSERT_TRUE(Launch()->Has("EnterGame"));

    auto& library = Library();
    const auto record = library.FileProgresses->GetOrCreate("later.bun", nullptr);
    library.ActivateLevelBundles();
    library.DownloadBundle({"later"});
    ASSERT_TRUE(AwaitInRealTime([&] { return record->State() == ProgressState::Error; }))
        << static_cast<int>(record->State());
    ASSERT_FALSE(AwaitInRealTime([&] { return record->State() != ProgressState::Error; }, 0.3))
        << "only the connection puts it back";

    File::Move(served + ".aside", served);
    library.DisableAutoResumeOnError();
    Vessa::Net::HttpRequest::ExecuteOnInternetConnectionAvailable();
    EXPECT_FALSE(AwaitInRealTime([&] { return record->State() != ProgressState::Error; }, 1)) << "auto-resume is off";

    library.EnableAutoResumeOnError();
    library.DisableAutoResumeOnError();
    library.EnableAutoResumeOnError();
    Vessa::Net::HttpRequest::ExecuteOnInternetConnectionAvailable();
    EXPECT_TRUE(AwaitInRealTime([&] { return record->State() == ProgressState::Queued; })) << "back in the queue";
    // A stream waiting idle takes it once its wait is over.
    BundleDownloadStream::IdleSeconds = 0.05;
    EXPECT_TRUE(AwaitInRealTime([&] { return record->State() == ProgressState::Complete; }));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    BundleDownloadStream::IdleSeconds = idle;
}

// A package list that names no content server has the address fetched: a worker waits for the answer, the main
// thread only sends the request. The answer names the server's latest version; the address asked for is that of the
// version on the device.
TEST_F(QueueLaunchThreads, ABaseUrlThatNoListNamesIsFetchedForTheVersionHeld)
{
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}}};
    Package(ShippedFolder.Path(), "Q1", bundles);
    const std::string shippedList =
        Path::Join(ShippedFolder.Path(), "bundle-package.default.general.ggl-hd_pvretc1-2x.json");
    Json list = Json::Parse(File::ReadAllText(shippedList));
    list.Set("base_url", "");
    File::WriteAllText(shippedList, list.Serialize());
    // The back end's address of its content holds the word that the server gives as its version.
    Package(ServerFolder.Path(), "content", bundles);
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    auto& library = Library();
    EXPECT_EQ(library.GetBaseUrl(), "") << "offline";
    EXPECT_FALSE(library.IsFetchingBaseUrl());

    GoOnline(ServerFolder.Path());
    EXPECT_EQ(library.GetBaseUrl(), "") << "the main thread does not wait";
    EXPECT_TRUE(library.IsFetchingBaseUrl());
    ASSERT_TRUE(AwaitInRealTime([&] { return !library.IsFetchingBaseUrl(); }));
    const std::string url = library.GetBaseUrl();
    EXPECT_TRUE(url.starts_with("http://127.0.0.1:")) << url;
    EXPECT_TRUE(url.ends_with("/Q1/")) << "the server's version is replaced by the one held: " << url;
    EXPECT_EQ(library.Package()->BaseUrl(), url) << "the package list holds it";
    EXPECT_EQ(Json::Parse(File::ReadAllText(library.Package()->FilePath))["base_url"].ToString(), "")
        << "its file keeps what the server sent";

    // A changed build takes the shipped list again, which names no server: a worker's call waits for the answer.
    Quit();
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "2";
    StopServer();
    ASSERT_TRUE(Launch()->Has("EnterGame"));
    GoOnline(ServerFolder.Path());
    auto& again = Library();
    std::string fromWorker;
    std::atomic<bool> answered = false;
    std::thread worker([&] {
        fromWorker = again.GetBaseUrl();
        answered = true;
    });
    const bool hasAnswered = AwaitInRealTime([&] { return answered.load(); });
    worker.join();
    EXPECT_TRUE(hasAnswered);
    EXPECT_TRUE(fromWorker.ends_with("/Q1/")) << fromWorker;
}

/// The server's package list names no files, as a reply that only names the version.
void ListNoFiles(const std::string& folder)
{
    const std::string list = Path::Join(folder, "bundle-package.default.general.ggl-hd_pvretc1-2x.json");
    Json package = Json::Parse(File::ReadAllText(list));
    package.Remove("files");
    File::WriteAllText(list, package.Serialize());
}

// A reply without files is the package list all the same: of the version held, it has the stored list read again
// and gives its address.
TEST_F(QueueLaunchThreads, AReplyOfTheVersionHeldWithoutFilesGivesItsAddress)
{
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}}};
    Package(ShippedFolder.Path(), "Q1", bundles);
    Package(ServerFolder.Path(), "Q1", bundles);
    ListNoFiles(ServerFolder.Path());
    GoOnline(ServerFolder.Path());
    ASSERT_THAT(Launch()->Heard,
                ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "EnterGame"));
    const auto& package = Library().Package();
    EXPECT_THAT(package->BaseUrl(), testing::StartsWith("http://127.0.0.1:")) << "the reply's address";
    EXPECT_THAT(Json::Parse(File::ReadAllText(package->FilePath))["base_url"].ToString(),
                testing::StartsWith("http://127.0.0.1:"));
    EXPECT_TRUE(package->GetBundleInfo("start.bun")) << "the stored files stay";
}

// Of a newer version, a full reply without files is not valid and fails the check. The check asked for again goes
// by the list held, without the server's reply, and fetches what that list lacks.
TEST_F(QueueLaunchThreads, AFullReplyWithoutFilesFailsTheCheckAndTheRetryGoesByTheListHeld)
{
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"extra.bun", {{"Images/2x/b.png", "picture b"}}, "initial", false}};
    Package(ShippedFolder.Path(), "Q1", bundles);
    const std::string shippedList =
        Path::Join(ShippedFolder.Path(), "bundle-package.default.general.ggl-hd_pvretc1-2x.json");
    Json list = Json::Parse(File::ReadAllText(shippedList));
    list.Set("base_url", "");
    File::WriteAllText(shippedList, list.Serialize());
    Package(ServerFolder.Path(), "Q2",
            {{"start.bun", {{"Images/2x/a.png", "picture a"}}}, {"extra.bun", {{"Images/2x/b.png", "picture b"}}}});
    ListNoFiles(ServerFolder.Path());
    GoOnline(ServerFolder.Path());
    const auto launch = Launch();
    ASSERT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckFailure"));
    EXPECT_EQ(Library().CheckForUpdateProgress().Message, "Invalid bundle data received");
    EXPECT_EQ(Library().GetVersionHash(), "Q1") << "the list held stays";

    Service().TryCheckForUpdate();
    EXPECT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame") || launch->Heard.size() > 5; }));
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckFailure", "CheckComplete",
                                           "DownloadComplete", "EnterGame"));
    EXPECT_EQ(Library().GetVersionHash(), "Q1");
    EXPECT_TRUE(File::Exists(Content("Images/2x/b.png")));
}

// With the older updater a recovery fetches whole tags: the levels up to the player's that are not there.
TEST_F(QueueLaunchThreads, ARecoveryOfTheOlderUpdaterFetchesTheMissingLevelTagsAndReportsItsShare)
{
    const std::vector<Listed> bundles{{"level-1.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"level-2.bun", {{"Images/2x/b.png", "picture b"}}, "level"},
                                      {"level-3.bun", {{"Images/2x/c.png", "picture c"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    EXPECT_FLOAT_EQ(Service().GetDownloadProgress(), 1) << "nothing is watched";
    EXPECT_THAT(Service().CheckTags(2), ElementsAre("level-2"));
    EXPECT_THAT(Service().CheckTags(0), testing::IsEmpty());

    bool done = false;
    Service().CheckAndDownloadBundles_Threaded(2, [&] { done = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return done; }));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    EXPECT_FALSE(File::Exists(Content("Images/2x/c.png"))) << "above the level";
    EXPECT_THAT(Service().CheckTags(2), testing::IsEmpty());
    EXPECT_GT(Service().GetDownloadProgress(), 0);

    bool again = false;
    Service().CheckAndDownloadBundles(2, [&] { again = true; });
    ASSERT_TRUE(AwaitInRealTime([&] { return again; })) << "all is there: it calls back at once";
}

// The older updater fetches a level by its tag and then counts the level as there; a level already there is noted.
TEST_F(QueueLaunchThreads, ALevelOfTheOlderUpdaterIsFetchedByItsTagAndThenCountsAsThere)
{
    const std::vector<Listed> bundles{{"level-1.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"level-4.bun", {{"Images/2x/d.png", "picture d"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    ASSERT_FALSE(Service().IsLevelBundleDownloaded(4));

    Service().DownloadLevelBundle(4);
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().IsLevelBundleDownloaded(4); }, 20));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/d.png")), "picture d");
    Service().DownloadLevelBundle(1);
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().IsLevelBundleDownloaded(1); }));
}

// A contest's bundles fetched by the older updater report their completion to the game's handler.
TEST_F(QueueLaunchThreads, AContestsItemFetchedByTheOlderUpdaterReportsItsCompletion)
{
    const std::vector<Listed> bundles{{"level-1.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"contest-item-9.bun", {{"Images/2x/c9.png", "reward"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    std::atomic<int> completed = 0;
    Service().OnDownloadBundleCompleteCallback = [&](Vessa::WebService::IStateAndProgress&) { ++completed; };
    Service().DownloadContestItem(9);
    ASSERT_TRUE(AwaitInRealTime([&] { return completed > 0; }, 20));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/c9.png")), "reward");
    Service().OnDownloadBundleCompleteCallback = nullptr;
}

// A service may be made with an update service of its own, or with no name at all; clearing the history forgets
// the services of the class, so that the next asks for a new one.
TEST_F(QueueLaunchThreads, AServiceMadeWithItsOwnWebServiceIsForgottenWithTheHistory)
{
    using Vessa::WebService::ParallelBundleUpdateService;
    const auto web = New<Vessa::WebService::GeneralBundleUpdateServiceWebService3>("another");
    const Vessa::WebService::CheckForUpdateSettings settings;
    const auto made = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(web, settings, "", false);
    EXPECT_EQ(made->UpdateServiceDmName(), "another");
    EXPECT_EQ(BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(web, settings, "default", false), made);
    const auto plain = New<Vessa::WebService::GeneralBundleUpdateServiceWebService>(
        "another", Vessa::WebService::RequestMethods::AppCode);
    EXPECT_NE(BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(plain, settings, "", false), made)
        << "the plain service of the same name is another";
    EXPECT_NE(BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(
                  New<Vessa::WebService::GeneralBundleUpdateServiceWebService3>("yet another"), settings, "", false),
              made)
        << "nor is one of its kind that asks for another name";
    EXPECT_NO_THROW(BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>("", settings, "x", false));
    EXPECT_THROW(BundleUpdateService::GetOrCreate<BundleUpdateService>("", settings, "x", false),
                 Vessa::WebService::BundleUpdateServiceException)
        << "the plain service needs its name";
    struct MadeForIt : Vessa::WebService::GeneralBundleUpdateServiceWebService3 {
        MadeForIt() : GeneralBundleUpdateServiceWebService3("made for it") {}
    };
    const auto own = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService, MadeForIt>(settings, "", false);
    EXPECT_EQ(own->UpdateServiceDmName(), "made for it");
    EXPECT_EQ((BundleUpdateService::GetOrCreate<ParallelBundleUpdateService, MadeForIt>(settings, "", false)), own);
    ParallelBundleUpdateService::ClearHistory();
    EXPECT_EQ(made->UpdateServiceDmName(), "") << "a disposed service lets go of its server";
    EXPECT_NE(BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(web, settings, "", false), made);
}

namespace {

class QueueLaunchWithPlayer : public QueueLaunchThreads, public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
    }
    void TearDown() override { PlayerDataTest::TearDown(); }
};

}

// The player's statistics keep the tags asked for, and the highest level fetched; a set of tags is there once each is.
TEST_F(QueueLaunchWithPlayer, ALevelFetchedByTheOlderUpdaterIsKeptInThePlayersStatistics)
{
    const std::vector<Listed> bundles{{"level-1.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"level-4.bun", {{"Images/2x/d.png", "picture d"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    const auto stats = Data->UserStatLogger();
    EXPECT_TRUE(stats->DownloadingBundles.Get().empty());
    const std::vector<std::string> both{"level-1", "level-4"};
    EXPECT_FALSE(Service().IsBundleExist(both));

    Service().DownloadLevelBundle(4);
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().IsLevelBundleDownloaded(4); }, 20));
    RunFrames(3);
    EXPECT_TRUE(Service().IsBundleExist(both));
    EXPECT_THAT(stats->DownloadingBundles.Get(), ElementsAre("level-4"));
    EXPECT_EQ(stats->CurrentBundleLevel.Get(), 4);
}

// Another player's outfit, with the older updater: the tags of the files the device lacks are fetched, and counted;
// once they are there nothing is.
TEST_F(QueueLaunchWithPlayer, AnotherPlayersOutfitFetchesTheTagsOfTheFilesTheOlderUpdaterLacks)
{
    const std::vector<Listed> bundles{{"level-1.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"level-4.bun", {{"Images/2x/stage.png", "stage"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    // Nothing of the game writes the list of which bundle holds which file; without it every file counts as there.
    UserProfile profile;
    profile.face_animation_asset_path = "none";
    EXPECT_EQ(Service().CheckUserProfileAssetDownload(nullptr, profile, "Images/2x/stage.png", {}), 0);
    File::WriteAllText(Path::Join(Library().Folders.SecureDocuments, "packing_list.json"),
                       R"({"bundles": {"4": {"filename": "level-4.bun", "tags": ["level-4"],
                                             "files": [{"file": "Images/2x/stage.png"}]},
                                       "1": {"filename": "level-1.bun", "tags": ["level-1"],
                                             "files": [{"file": "Images/2x/a.png"}]}}})");
    ASSERT_TRUE(Library().DecodePackingList());
    // As in the game, where the levels behind it have started the background download.
    Service().StartBackgroundDownload();

    EXPECT_EQ(Service().CheckUserProfileAssetDownload(nullptr, profile, "Images/2x/stage.png", {}), 1);
    ASSERT_TRUE(AwaitInRealTime([&] { return File::Exists(Content("Images/2x/stage.png")); }, 20));
    ASSERT_TRUE(AwaitInRealTime([&] { return Service().IsBundleExist(std::vector<std::string>{"level-4"}); }));
    EXPECT_EQ(Service().CheckUserProfileAssetDownload(nullptr, profile, "Images/2x/stage.png", {}), 0);
    EXPECT_EQ(Service().CheckUserProfileAssetDownload(nullptr, profile, "Images/2x/a.png", {}), 0) << "it shipped";
}

// A caller that waits downloads one file into its temporary path and has it unpacked; a file that does not come
// whole is an error that names it, and is not left behind.
TEST_F(QueueLaunchThreads, OneFileIsDownloadedAndUnpackedForACallerThatWaits)
{
    const std::vector<Listed> bundles{{"start.bun", {{"Images/2x/a.png", "picture a"}}},
                                      {"later.bun", {{"Images/2x/b.png", "picture b"}}, "level"}};
    ASSERT_TRUE(LaunchOnlineWith(bundles));
    auto& library = Library();
    const auto later = library.Package()->GetBundleInfo("later.bun");
    ASSERT_TRUE(later);

    auto misstated = New<Vessa::WebService::BundleFileInfo>(*later);
    misstated->Size = later->Size + 1;
    try {
        library.DownloadBundleFileInfo_Task(misstated);
        ADD_FAILURE() << "the size is not the listed one";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("Bundle file size not as expected: later.bun ["));
    }
    EXPECT_FALSE(File::Exists(library.GetTempPath("later.bun")));

    EXPECT_TRUE(library.DownloadBundleFileInfo_Task(later));
    EXPECT_EQ(File::Length(library.GetTempPath("later.bun")), later->Size);
    EXPECT_TRUE(library.DownloadBundleFileInfo_Task(later)) << "a whole file is there already";
    library.UseExtractionManager = false;
    EXPECT_FALSE(library.ExtractBundleFileInfo_Task(later));
    library.UseExtractionManager = true;
    EXPECT_TRUE(library.ExtractBundleFileInfo_Task(later));
    EXPECT_TRUE(AwaitInRealTime([&] { return File::Exists(Content("Images/2x/b.png")); }));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
}
