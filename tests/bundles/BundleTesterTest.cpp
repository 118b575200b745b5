/*
 * Drives the bundle testers and the progress panel as components on scene objects, through the
 * public fields that they read and write. The fixture puts a back end online, and its helpers
 * raise a tester's flags in turn, set-up first and then the download, waiting in real time for
 * each answer. The first two tests look at downloads that end once their check is answered, the
 * last two at what the panel shows with and without a service. Services, time-outs and history are
 * static, so they are put back or cleared after use.
 */
#include "bundles/BundleFixture.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleUpdateService.h"
#include "bundles/update/ExtendedBundleUpdateService.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "devtools/testers/bundles/BundleUpdateServiceDebugger.h"
#include "devtools/testers/bundles/BundleUpdateServiceTester.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"

#include <gmock/gmock.h>

using namespace Vessa::WebService;

namespace {

/// The developers' bundle testers against the loopback back end, on a device set up from the shipped content.
class BundleTesterTest : public BundleTest {
protected:
    void SetUp() override
    {
        // The catalogue is finished before the back end goes online with its folder, and no test
        // here adds a bundle to it.
        Server.Finish();
        GoOnline(ServerFolder.Path());
    }
    // The services and both time-outs belong to classes, not to the fixture, so a value such as
    // the 7 set below would otherwise reach the next test in the same process.
    void TearDown() override
    {
        BundleUpdateService::Reset(typeid(BundleUpdateService));
        ExtendedBundleUpdateService::Reset();
        BundleUpdateService::ExtractTimeout = 0;
        BundleUpdateService::DownloadTimeout = 1;
    }

    // The name and the tag are in place before Setup is raised, since the service is set up from
    // the tester's fields. A set-up that does not end in time fails the test but still returns the
    // tester, because the check is an EXPECT.
    template <class T> Handle<T> SetUpTester(const std::string& bundleName)
    {
        const auto tester = Spawn("<Object/>")->AddComponent<T>();
        tester->BundleName = bundleName;
        tester->Tag = "level-8";
        RunFrames();
        tester->Setup = true;
        EXPECT_TRUE(AwaitInRealTime([&] { return tester->GetBundleUpdateService()->IsSetupComplete(); }));
        return tester;
    }
    /// Until the check that the download began has been answered.
    template <class T> void AwaitCheck(const Handle<T>& tester)
    {
        RunFrames();
        // Guards the wait below: were the flag already true, the wait would end at once and prove
        // nothing about this check.
        EXPECT_FALSE(tester->IsCheckDone);
        EXPECT_TRUE(AwaitInRealTime([&] { return tester->IsCheckDone; }));
        // The answer only raises the flag; these frames give the tester time to go on to a
        // download, so that the tests can tell that it did not.
        RunFrames(3);
    }
};

}

TEST_F(BundleTesterTest, ADownloadOfTagsThatAreAllCompleteEndsAfterTheCheckWithNothingDownloaded)
{
    const auto tester = SetUpTester<BundleUpdateServiceTester>("");
    tester->DownloadUpdate = true;
    AwaitCheck(tester);

    const std::vector<std::string> faults = Faults::Take();
    // The tag asked for is level-8 from the helper, and with nothing to fetch for it the request
    // ends in this fault instead of a download.
    EXPECT_THAT(faults, testing::Contains(testing::HasSubstr("Tag is not in IncompleteTags")));
    EXPECT_TRUE(tester->IsCheckDone);
    EXPECT_FALSE(tester->IsDownloadDone) << "no download wait was started";
    EXPECT_FALSE(tester->GetBundleUpdateService()->IsDownloading());
}

TEST_F(BundleTesterTest, ADownloadByTypeWithoutATypeEndsAfterTheCheckAndTouchesNoTimeOut)
{
    const auto tester = SetUpTester<ExtendedBundleUpdateServiceTester>("");
    tester->DownloadByType = true;
    // Set after the set-up and just before the download, so that a change seen at the end can only
    // come from the download. It also differs from the 0 that TearDown puts back.
    BundleUpdateService::ExtractTimeout = 7;
    tester->DownloadUpdate = true;
    AwaitCheck(tester);
    EXPECT_THAT(Faults::Take(), testing::Contains(testing::HasSubstr("No bundle type to download")));
    EXPECT_FALSE(tester->IsDownloadDone);
    EXPECT_EQ(BundleUpdateService::ExtractTimeout, 7) << "the download by type leaves the time-outs alone";
}

// A panel that watches nothing shows the empty state every frame; asked about tags that its service does not know, it
// shows no progress for them and registers no request.
TEST_F(BundleTesterTest, AnEmptyPanelShowsNothingAndUnknownTagsRegisterNoRequest)
{
    const auto panel = Spawn("<Object/>")->AddComponent<ParallelBundleUpdateServiceDebugger>();
    panel->Tag = "nowhere-1";
    // All three lists are switched on while the panel has no service, so each has to cope with
    // having nothing to read.
    panel->TrackTagList = panel->TrackBundleList = panel->TrackBundleQueue = true;
    RunFrames(2);
    EXPECT_EQ(panel->IsTagReady, "");
    EXPECT_TRUE(panel->TagsAvailable.empty());
    EXPECT_TRUE(panel->Bundles.empty());
    EXPECT_TRUE(panel->BundlesQueue.empty());
    EXPECT_FALSE(panel->IsStarted || panel->IsSetupComplete || panel->IsCheckComplete);
    EXPECT_FALSE(panel->BundleDownloadProgress);

    const auto service = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(
        New<GeneralBundleUpdateServiceWebService>("plain", RequestMethods::AppCode), CheckForUpdateSettings(), "panel",
        false);
    panel->SetBundleUpdateService(service);
    // Called directly rather than through a frame, so the expectations below see the result of
    // exactly this update.
    panel->UpdateProgressState();
    EXPECT_EQ(panel->BundleTagsProgress, 0);
    EXPECT_FALSE(panel->BundleDownloadProgress);
    EXPECT_TRUE(panel->BundleTagsDownloadProgresses.empty());
    // Asks the request manager itself: looking up the progress of an unknown tag must not leave a
    // request behind.
    EXPECT_TRUE(service->RequestManager->FindByBundleTags({"nowhere-1"}).empty());
    ParallelBundleUpdateService::ClearHistory();
}

TEST_F(BundleTesterTest, APanelNamesThePlainChecksServerAndAnyOtherKindOfServerByItsClass)
{
    const CheckForUpdateSettings settings;
    const auto panel = Spawn("<Object/>")->AddComponent<ParallelBundleUpdateServiceDebugger>();
    // Gives the panel a service whose current request is assigned by hand, so there is a request
    // to describe without running a check, and returns the server name that the panel derives from
    // it. The tag check shows that the panel read this very request.
    const auto domainModelOf = [&](const Ptr<GeneralBundleUpdateServiceWebService>& webService) {
        const auto service =
            BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(webService, settings, "panel", false);
        service->CurrentRequest =
            webService->ActionLatestVersion("1.0", "desktop", "high", "high", Json("level-1"), "", true, {});
        panel->SetBundleUpdateService(service);
        panel->UpdateProgressState();
        EXPECT_EQ(panel->RequestInformation.Tag, "level-1");
        return panel->RequestInformation.DomainModel;
    };
    EXPECT_EQ(domainModelOf(New<GeneralBundleUpdateServiceWebService>("plain", RequestMethods::AppCode)), "plain");
    // Built with "newer", yet shown by its class name; only the plain kind above is shown by the
    // name it was given.
    EXPECT_EQ(domainModelOf(New<GeneralBundleUpdateServiceWebService3>("newer")),
              "GeneralBundleUpdateServiceWebService3");
    ParallelBundleUpdateService::ClearHistory();
}
