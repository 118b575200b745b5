#include "bundles/BundleFixture.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "foundation/config/ApplicationDetails.h"
#include "net/NetworkStatus.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "services/analytics/StatisticsCollector.h"

#include <atomic>
#include <mutex>

#include <gmock/gmock.h>

using testing::ElementsAre;
using Vessa::WebService::BundleUpdateService;

namespace {

class LaunchThreads : public BundleTest {
protected:
    ~LaunchThreads() override { BundleUpdateService::FakeDiskSpaceAvailable = -1; }

    void ShipTwoBundles()
    {
        Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
        Shipped.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
        Shipped.Finish();
    }

    /// The server's bundles sit where the content root's bundle path leads, under the version's hash.
    void Serve(const std::string& bundle, const std::string& hash)
    {
        const std::string folder = Path::Join(ServerFolder.Path(), "qoxa/bundles/1.0", hash);
        Directory::Create(folder);
        File::Copy(Path::Join(ServerFolder.Path(), bundle), Path::Join(folder, bundle), true);
    }

    /// The server comes with a catalogue of the pictures and the figures, which the shipped content lacks, and serves
    /// the figures; the device is online, and the check is tried again.
    void ServeTheFiguresAndRetry()
    {
        Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
        Server.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}});
        Server.Finish("H2");
        Serve("figures.bun", "H2");
        GoOnline(ServerFolder.Path());
        Service().CheckForUpdateRetry();
    }

    static std::string Status(const std::string& name)
    {
        return UserBundleDownloadInfoController::Instance()->GetUserBundleDownloadInfoByBundleInfoName(name).Status;
    }
};

}

TEST_F(LaunchThreads, AFirstLaunchUnpacksTheShippedBundlesOfflineAndALaterOneNothing)
{
    ShipTwoBundles();
    const auto first = Launch();
    EXPECT_THAT(first->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    EXPECT_EQ(File::ReadAllText(Content("Shop01.ggl.assetbundle")), "shop one");
    const auto record =
        UserBundleDownloadInfoController::Instance()->GetUserBundleDownloadInfoByBundleInfoName("Images/2x/a.png");
    EXPECT_EQ(record.Status, "Downloaded");
    EXPECT_EQ(record.Md5, ShippedContent::Md5("picture a"));

    // What is in the content folder at its catalogued size stays as it is: the second launch unpacks nothing.
    File::WriteAllText(Content("Images/2x/a.png"), "picture A");
    Quit();
    const auto second = Launch();
    EXPECT_THAT(second->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture A");
}

TEST_F(LaunchThreads, ALaterLaunchUnpacksAgainWhatWasLostCutShortOrNotRecordedAndACatalogueThatCannotBeRead)
{
    ShipTwoBundles();
    Launch();
    File::Delete(Content("Images/2x/b.png"));
    File::WriteAllText(Content("Shop01.ggl.assetbundle"), "shop");
    Quit();
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    EXPECT_EQ(File::ReadAllText(Content("Shop01.ggl.assetbundle")), "shop one");

    Quit();
    File::WriteAllText(Content("bundle_info.db"), "not a catalogue at all");
    File::Delete(Content("Images/2x/a.png"));
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a");

    // Whole, but not recorded: a start that ended between the unpacking and its record, by a kill or a full disk at
    // the history's commit, left it so, and offline the check of what is recorded would fail every start after.
    UserBundleDownloadInfoController::Instance()->RemoveRecord("Shop01.ggl.assetbundle");
    Quit();
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(Status("Shop01.ggl.assetbundle"), "Downloaded");
}

// The history is a cache of what is unpacked: damaged, it is kept aside and filled again, not taken for content that
// is missing (which offline ends in the alert of a failed connection).
TEST_F(LaunchThreads, ADamagedHistoryIsKeptAsideAndTheShippedBundlesAreUnpackedAgain)
{
    ShipTwoBundles();
    Launch();
    Quit();
    const std::string history = Path::Join(Paths()->SecureDocumentPath(), NewBundleUpdateService::HistoryDbFileName());
    const std::string damaged = "SQLite format 3" + std::string(3000, '\x5a');
    File::WriteAllText(history, damaged);
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(Status("Shop01.ggl.assetbundle"), "Downloaded");
    EXPECT_EQ(File::ReadAllText(Path::Join(Paths()->SecureDocumentPath(), "bundle-history-crash.db")), damaged);
}

TEST_F(LaunchThreads, AChangedBuildRefreshesTheBundlesAndKeepsTheSave)
{
    ShipTwoBundles();
    Launch();
    const std::string save = Path::Join(Paths()->SecureDocumentPath(), "save.db");
    File::WriteAllText(save, "the player's save");
    // Copies of the state files where older builds kept them go with the build; the live history stays.
    const std::string history = Library().GetHistoryPath();
    const std::string package = Path::FileName(Library().GetPackagePath());
    const std::vector<std::string> stale{Content(package), Content(Path::FileName(history)),
                                         Path::Join(Paths()->CachePath(), package),
                                         Path::Join(Paths()->CachePath(), Path::FileName(history))};
    for (const std::string& path : stale)
        File::WriteAllText(path, "{}");
    File::WriteAllText(history, "{}");
    Quit();

    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a, redrawn"}, {"Images/2x/b.png", "picture b"}});
    Shipped.Finish("H2");
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "2";
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a, redrawn");
    EXPECT_EQ(Library().GetVersionHash(), "H2");
    EXPECT_EQ(File::ReadAllText(save), "the player's save");
    for (const std::string& path : stale)
        EXPECT_FALSE(File::Exists(path)) << path;
    EXPECT_TRUE(File::Exists(history));
}

// The build is told by its version, its build and, once raised from 0, its bundle version code: a stored version that
// lacks the code of the build now running is another build, and the shipped bundles are unpacked again.
TEST_F(LaunchThreads, ARaisedBundleVersionCodeCountsAsAnotherBuild)
{
    ShipTwoBundles();
    Launch();
    const std::string first = Library().ApplicationBuildVersion();
    EXPECT_TRUE(first.ends_with("@1")) << first;
    Quit();

    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a, redrawn"}, {"Images/2x/b.png", "picture b"}});
    Shipped.Finish("H2");
    Vessa::ApplicationDetails::CurrentDetails()->BundleVersionCode = 5;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(Library().ApplicationBuildVersion(), first + "#5");
    EXPECT_TRUE(Library().IsAppVersionChanged());
    EXPECT_FALSE(Library().IsNewlyInstalled());
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a, redrawn");
}

TEST_F(LaunchThreads, ALaunchKilledBeforeSetUpEndedUnpacksAgain)
{
    ShipTwoBundles();
    Launch();
    // As a kill leaves it: files half there, and no note that set-up completed.
    Prefs()->DeleteKey(BundleUpdateService::LastAppVersionKey);
    File::Delete(Content("Images/2x/b.png"));
    File::Delete(Content("bundle_info.db"));
    const std::string leftover = Path::Join(Paths()->TemporaryPath(), "H1/figures.bun");
    Directory::Create(Path::DirectoryName(leftover));
    File::WriteAllText(leftover, "half a download");
    Quit();
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/b.png")), "picture b");
    EXPECT_FALSE(File::Exists(leftover));
}

// A shipped bundle is unpacked from its copy in the temporary folder, which goes once it is read; a bundle that is no
// archive ends set-up at the step that reads that copy.
TEST_F(LaunchThreads, ShippedBundlesAreUnpackedFromATemporaryCopy)
{
    ShipTwoBundles();
    Launch();
    EXPECT_EQ(File::ReadAllText(Content("Images/2x/a.png")), "picture a");
    EXPECT_FALSE(File::Exists(Path::Join(Paths()->TemporaryPath(), "pictures.bun")));
    EXPECT_FALSE(File::Exists(Path::Join(Paths()->TemporaryPath(), "bundle_info.bun")));
    Quit();

    File::WriteAllText(Path::Join(Shipped.Folder, "boutiques.bun"), "no archive");
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "2";
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    EXPECT_EQ(Library().ExtractInitialBundleErrorMsg,
              "start unzip : " + Path::Join(Paths()->TemporaryPath(), "boutiques.bun"));
    EXPECT_FALSE(Library().ExtractInitialBundleExceptionMessage.empty());
    EXPECT_FALSE(Library().ExtractInitialBundlesNotEnoughSpace);
}

TEST_F(LaunchThreads, AShippedFileIsCopiedOutWholeAndAnEmptyOneNotAtAll)
{
    ShipTwoBundles();
    File::WriteAllText(Path::Join(Shipped.Folder, "empty.txt"), "");
    Launch();
    int completed = 0;
    const std::string copy = Path::Join(Paths()->TemporaryPath(), "out/pictures.bun");
    Library().CopyFileFromStreamingAssetsAsync("pictures.bun", copy, [&] { ++completed; });
    EXPECT_EQ(File::ReadAllBytes(copy), File::ReadAllBytes(Path::Join(Shipped.Folder, "pictures.bun")));
    const std::string none = Path::Join(Paths()->TemporaryPath(), "out/empty.txt");
    Library().CopyFileFromStreamingAssetsAsync("empty.txt", none, [&] { ++completed; });
    EXPECT_FALSE(File::Exists(none));
    EXPECT_EQ(completed, 2);
}

TEST_F(LaunchThreads, AFullDiskEndsSetUpWithTheSpaceItNeeds)
{
    ShipTwoBundles();
    BundleUpdateService::FakeDiskSpaceAvailable = 0;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    EXPECT_TRUE(Library().ExtractInitialBundlesNotEnoughSpace);
    EXPECT_FALSE(File::Exists(Content("Images/2x/a.png")));

    // With the size known from an earlier launch, the alert can tell how much is needed.
    BundleUpdateService::FakeDiskSpaceAvailable = -1;
    Quit();
    Launch();
    Quit();
    Vessa::ApplicationDetails::CurrentDetails()->BuildVersion = "2";
    BundleUpdateService::FakeDiskSpaceAvailable = 10;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    const int64_t size = std::string("picture a").size() + std::string("picture b").size() + 8;
    EXPECT_EQ(Library().InitialBundleRequiredSpace, size * 3 / 2);
    EXPECT_EQ(Library().NewSetupProgress->GetDiskSpaceRequired(), size * 3 / 2) << "as the set-up's stage works it out";

    // Just that much free is not enough; a byte more is.
    Quit();
    BundleUpdateService::FakeDiskSpaceAvailable = size * 3 / 2;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupFailure"));
    Quit();
    BundleUpdateService::FakeDiskSpaceAvailable = size * 3 / 2 + 1;
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "EnterGame"));
    EXPECT_EQ(Library().NewSetupProgress->GetDiskSpaceRequired(), 0) << "a set-up that is done needs nothing";
}

// Offline with content missing, the check fails at once rather than waiting; its retry fails again while the device
// is offline, and once it is online runs the check, which fetches what is missing.
TEST_F(LaunchThreads, OfflineWithoutTheInitialContentTheCheckFailsUntilARetryFindsTheConnection)
{
    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
    Shipped.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}}, "initial-bundle", false);
    Shipped.Finish();
    std::atomic<int> warned = 0;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Text.find("OnCheckForUpdateFailure") != std::string::npos)
            ++warned;
    });
    const auto launch = Launch();
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckFailure"));
    EXPECT_EQ(Status("figures.bun"), "Queued");
    EXPECT_EQ(warned, 1);

    // A retry that is refused is reported as the library's own failure is, its log line included.
    Service().CheckForUpdateRetry();
    RunFrames(3);
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckFailure", "CheckFailure"));
    EXPECT_EQ(warned, 2);

    ServeTheFiguresAndRetry();
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame"); }));
    EXPECT_FALSE(launch->Has("NotEnoughContent"));
    EXPECT_EQ(File::ReadAllText(Content("3DPackages/a.vorn")), "figure");
}

TEST_F(LaunchThreads, OnlineANewerCatalogueIsFetchedAndItsNewInitialBundleDownloaded)
{
    ShipTwoBundles();
    Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
    Server.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
    Server.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure a"}});
    Server.Finish("H2");
    Serve("figures.bun", "H2");
    GoOnline(ServerFolder.Path());

    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "EnterGame"))
        << "the boot screen hears only the initial bundles' shares";
    EXPECT_EQ(Library().GetVersionHash(), "H2");
    EXPECT_TRUE(Library().nbus->IsCheckForUpdateComplete) << "the server named its version";
    EXPECT_TRUE(Vessa::WebService::BundleUpdateServiceConfiguration::Instance()->IsFromServer())
        << "the settings are the server's, though it sent none";
    EXPECT_EQ(File::ReadAllText(Content("3DPackages/a.vorn")), "figure a");
    EXPECT_EQ(Status("3DPackages/a.vorn"), "Downloaded");
}

/// The check's request stays with the service for the next commit, so its handlers must not hold the service.
TEST_F(LaunchThreads, AQuitAfterAnOnlineCheckFreesTheService)
{
    ShipTwoBundles();
    Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
    Server.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
    Server.Finish();
    GoOnline(ServerFolder.Path());

    EXPECT_TRUE(Launch()->Has("EnterGame"));
    ASSERT_TRUE(Library().CurrentRequest);
    const WeakPtr<Vessa::WebService::ParallelBundleUpdateService> service = Self(&Library());
    Quit();
    EXPECT_FALSE(service);
}

// The quit ends the newer updater's pools first, and only while that updater is in use, then the library, and the
// service's own pools last.
TEST_F(LaunchThreads, AQuitEndsTheNewerUpdaterThenTheLibraryThenTheServicesPools)
{
    ShipTwoBundles();
    Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
    Server.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
    Server.Finish();
    GoOnline(ServerFolder.Path());
    for (const bool isNewerUpdater : {true, false}) {
        SCOPED_TRACE(isNewerUpdater);
        ASSERT_TRUE(Launch()->Has("EnterGame"));
        ASSERT_TRUE(Library().nbus);
        Library().UseNewBundleUpdateService = isNewerUpdater;
        std::vector<std::string> lines;
        std::mutex linesLock;
        const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
            const std::lock_guard lock(linesLock);
            if (entry.Text == "Shutdown 1" || entry.Text == "Download Shutdown" || entry.Text == "Shutdown 2")
                lines.push_back(entry.Text);
        });
        Quit();
        if (isNewerUpdater)
            EXPECT_THAT(lines, ElementsAre("Shutdown 1", "Download Shutdown", "Shutdown 2"));
        else
            EXPECT_THAT(lines, ElementsAre("Shutdown 2"));
    }
}

TEST_F(LaunchThreads, ABundleThatTheServerLacksEndsInTheAlertWhoseRetryFetchesItOnceThere)
{
    ShipTwoBundles();
    Server.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}, {"Images/2x/b.png", "picture b"}});
    Server.Bundle("boutiques.bun", {{"Shop01.ggl.assetbundle", "shop one"}});
    Server.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure a"}});
    Server.Finish("H2");
    GoOnline(ServerFolder.Path());

    const auto launch = Launch();
    EXPECT_THAT(launch->Heard,
                ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "DownloadFailure"));
    Serve("figures.bun", "H2");
    Service().InitialDownloadRetry();
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame"); }));
    EXPECT_EQ(File::ReadAllText(Content("3DPackages/a.vorn")), "figure a");
}

TEST_F(LaunchThreads, AServerThatGivesABadCatalogueKeepsTheOldOneAndFailsTheCheck)
{
    ShipTwoBundles();
    Server.Finish("H2");
    File::WriteAllText(Path::Join(ServerFolder.Path(), "bundle_info.bun"), "not a zip");
    GoOnline(ServerFolder.Path());

    const auto launch = Launch();
    // The content on the device is whole, so the game starts all the same.
    EXPECT_THAT(launch->Heard,
                ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckComplete", "CheckFailure", "EnterGame"));
    EXPECT_EQ(Library().NewCheckForUpdateProgress->State(), Vessa::WebService::ProgressState::Complete)
        << "the check stays complete";
    EXPECT_EQ(Library().GetVersionHash(), "");
    EXPECT_EQ(Status("Images/2x/a.png"), "Downloaded");
}

TEST_F(LaunchThreads, AServerThatHasGoneEndsInTheCheckAlertWhenContentIsMissing)
{
    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
    Shipped.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}}, "initial-bundle", false);
    Shipped.Finish();
    Server.Finish("H2");
    GoOnline(ServerFolder.Path());
    StopServer();
    const auto launch = Launch();
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckFailure"));
    EXPECT_FALSE(launch->Has("EnterGame"));
    // The check's bar goes on through the failure, so that a retry, however it comes, is reported.
    launch->CheckProcesses.clear();
    RunSeconds(0.5);
    EXPECT_FALSE(launch->CheckProcesses.empty());

    // The alert's retry runs the check at once while the device is online: no connection event would come.
    ServeTheFiguresAndRetry();
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame"); }));
    EXPECT_EQ(File::ReadAllText(Content("3DPackages/a.vorn")), "figure");
}

// A reply that names no version leaves the version on the device in use: the check completes, and what that version
// lacks is fetched. A first launch holds no version yet, so its check fails.
TEST_F(LaunchThreads, AReplyThatNamesNoVersionKeepsTheOneHeldAndFetchesWhatItLacks)
{
    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
    Shipped.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}}, "initial-bundle", false);
    Shipped.Finish("H1");
    Server.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}});
    Server.Finish("");
    Serve("figures.bun", "H1");
    GoOnline(ServerFolder.Path());
    EXPECT_THAT(Launch()->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckFailure"));
    Quit();

    GoOnline(ServerFolder.Path());
    const auto launch = Launch();
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("EnterGame"); }));
    EXPECT_FALSE(launch->Has("CheckFailure"));
    EXPECT_EQ(Library().GetVersionHash(), "H1");
    EXPECT_EQ(File::ReadAllText(Content("3DPackages/a.vorn")), "figure");
}

// A request that fails tells the failure at once; the version on the device then completes the check all the same, and
// what that version lacks is asked for. Without a version held, the failure is told once.
TEST_F(LaunchThreads, AFailedRequestIsToldAndTheVersionHeldStillCompletesTheCheck)
{
    Shipped.Bundle("pictures.bun", {{"Images/2x/a.png", "picture a"}});
    Shipped.Bundle("figures.bun", {{"3DPackages/a.vorn", "figure"}}, "initial-bundle", false);
    Shipped.Finish("H1");
    Server.Finish("");
    GoOnline(ServerFolder.Path());
    StopServer();
    std::atomic<int> failures = 0;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        failures += entry.Kind == LogKind::Error &&
                    entry.Text == "!!!!!!!!!!!!!!!!!!!!!!!Check for Update failure!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
    });
    auto launch = Launch();
    RunSeconds(0.5);
    EXPECT_THAT(launch->Heard, ElementsAre("SetupStart", "SetupComplete", "CheckStart", "CheckFailure"));
    EXPECT_EQ(failures, 1) << "the failed check is logged as an error";
    Quit();

    GoOnline(ServerFolder.Path());
    EXPECT_TRUE(Launch()->Has("CheckComplete"));
    Quit();

    GoOnline(ServerFolder.Path());
    StopServer();
    launch = Launch();
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("CheckComplete"); }));
    ASSERT_GE(launch->Heard.size(), 5U);
    EXPECT_EQ(launch->Heard[3], "CheckFailure");
    EXPECT_EQ(launch->Heard[4], "CheckComplete");
    EXPECT_EQ(Library().GetVersionHash(), "H1");
    ASSERT_TRUE(AwaitInRealTime([&] { return launch->Has("DownloadFailure"); }));
    EXPECT_FALSE(launch->Has("EnterGame"));
}

// The library's statistics are handed on as persistent events: one that finds no network is dropped, not kept.
TEST_F(LaunchThreads, TheLibrarysStatisticsAreSentOnlyWhileThereIsANetwork)
{
    GoOnline(ServerFolder.Path());
    const auto collector = Vessa::Diagnostics::StatisticsCollector::Instantiate(Details);
    const auto bus = New<Korrin::Services::QoxaBundleUpdateService>();
    bus->Init();
    bus->SetLogEvent(collector);
    auto& events = bus->ParallelBundleUpdateService->StatisticsCollector->LogEvent;

    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    events.Raise("PBUS:Bundle", {});
    EXPECT_EQ(collector->CallsWaiting(), 0);

    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    events.Raise("PBUS:Bundle", {});
    EXPECT_EQ(collector->CallsWaiting(), 1);
    ASSERT_TRUE(AwaitInRealTime([&] { return collector->CallsWaiting() == 0; }));
}
