/*
 * Exercises the bundle update service in queue mode, from the download queue and its file on disk
 * to tag requests, launching handlers, statistics and thread channels. The fixture gets a service
 * by fixed settings and points it at a temporary folder; a test then publishes a package list,
 * puts download records into the states it needs, and checks what the queue hands out or saves.
 * Progress records are shared by name, so a state set through the fixture is the one the queue
 * sees. Disk space, connectivity, tracing and download speed are process-wide values, which is why
 * they are put back after use. Hooks and events arrive on later frames, so tests run frames before
 * they look at them.
 */
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateServiceController.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "net/http/Response.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/io/File.h"
#include "support/Folders.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa::WebService;
using testing::ElementsAre;
using Types = BundleFileQueue::BundleTypes;

namespace {

// One file of the package list, filled by position: {"b.bun", {"level"}, {}, 5} has no tags,
// priority 5 and the default checksum. Since "M1" is that default, a history entry of "M1" means
// an unchanged file, and a list entry of "M2" against it means a changed one.
struct Listed {
    std::string Name;
    std::vector<std::string> Types;
    std::vector<std::string> Tags = {};
    int Priority = 0;
    std::string Md5 = "M1";
};

/// The parallel service of queue mode, with a package list of its own and an empty history.
class QueueMode : public FoundationTest {
protected:
    // The controller tests repeat the name "qoxa", the platform, the texture quality and the name
    // "default" to reach this same service. Change a setting here and their comparisons with
    // Service no longer hold.
    QueueMode()
    {
        CheckForUpdateSettings settings;
        settings.Platform = Vessa::BuildPlatform::GetCurrentPlatform();
        settings.TextureQuality = TextureQuality::hd_pvretc1;
        Service = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>("qoxa", settings, "default", false);
        // Tests that take a controller through its whole launch turn this on first.
        Service->UseNewBundleUpdateService = false;
        Service->Folders.SecureDocuments = Secure.Path();
        BundleUpdateService::FakeDiskSpaceAvailable = 1'000'000'000;
    }
    // The body runs before the members are destroyed, so the reset happens while the service and
    // its temporary folder both still exist.
    ~QueueMode() override
    {
        BundleUpdateService::FakeDiskSpaceAvailable = -1;
        ParallelBundleUpdateService::Reset();
    }

    // Publishes the files as the service's package and saves it. Each file gets the size 100,
    // given as text, whereas the priority is a number. Tests call this before they look up bundle
    // info, because GetBundleInfo answers from this package.
    void List(const std::vector<Listed>& files)
    {
        Json entries = Json::List();
        for (const auto& file : files)
            entries.Add(Json::Table({{"name", file.Name},
                                     {"size", "100"},
                                     {"md5", file.Md5},
                                     {"types", Json::ListOf(file.Types)},
                                     {"tags", Json::ListOf(file.Tags)},
                                     {"priority", file.Priority}}));
        Service->Package()->SetPackingList(
            Json::Table({{"version_hash", "H"}, {"base_url", "http://server/"}, {"size", 100}, {"files", entries}}));
        Service->Package()->Save();
    }
    // Creates the record on first use and gives the same one afterwards, so a test can set a
    // file's state before the queue is asked about it.
    Ptr<BundleFileDownloadProgress> Record(const std::string& name)
    {
        return Service->FileProgresses->GetOrCreate(name, nullptr);
    }
    // An empty string means that nothing was handed out. A file that is handed out moves to
    // Downloading as part of the call, so calling this twice gives two different files.
    std::string Next(const std::vector<Types>& accepted)
    {
        const auto info = Queue().GetNextBundleFile(accepted, ProgressState::Downloading);
        return info ? info->Name : "";
    }
    BundleFileQueue& Queue() { return *Service->Queue; }

    // Declared before Service so that it is destroyed after it: members go in reverse order, and
    // the service keeps its documents in this folder.
    const TemporaryFolder Secure;
    Ptr<ParallelBundleUpdateService> Service;
};

}

TEST_F(QueueMode, AFileIsQueuedOnceUnderEachOfItsTypesAndOnlyActivatedTypesAreHandedOut)
{
    List({{"both.bun", {"initial", "common"}}, {"common.bun", {"common"}}, {"done.bun", {"common"}}});
    Record("done.bun")->SetState(ProgressState::Complete);
    // The second both.bun changes nothing: it keeps order 1, common.bun keeps order 2, and the
    // name is listed once although the file has two types.
    for (const auto* name : {"both.bun", "common.bun", "both.bun", "done.bun"})
        Queue().EnqueueBundleFile(name, false, false, 0);
    EXPECT_THAT(Queue().QueuedNames(), ElementsAre("both.bun", "common.bun")) << "complete files stay out";
    EXPECT_EQ(Record("both.bun")->OrderId, 1);
    EXPECT_EQ(Record("common.bun")->OrderId, 2);
    // The third argument forces the file in, which turns its Complete state back to Queued.
    Queue().EnqueueBundleFile("done.bun", false, true, 0);
    EXPECT_EQ(Record("done.bun")->State(), ProgressState::Queued) << "unless forced";

    EXPECT_EQ(Next({Types::Initial, Types::Common}), "") << "nothing is activated";
    Queue().ActivateBundleTypes({"common"});
    // Both types are accepted but only common is active. The file both.bun is found through its
    // common entry, and comes first because its order 1 is below the 2 of common.bun.
    EXPECT_EQ(Next({Types::Initial, Types::Common}), "both.bun");
    EXPECT_EQ(Record("both.bun")->State(), ProgressState::Downloading);
    Queue().ActivateBundleTypes({"initial"});
    // The file both.bun also stood under initial, but it is already Downloading, so that entry is
    // passed over instead of handing the file out twice.
    EXPECT_EQ(Next({Types::Initial, Types::Common}), "common.bun") << "the entry under initial went stale";
    EXPECT_EQ(Next({Types::Initial, Types::Common}), "done.bun");
    EXPECT_EQ(Next({Types::Initial, Types::Common}), "");

    // Being handed out does not take a file off the books: the first call still finds it and
    // returns true, and the second finds nothing left.
    EXPECT_TRUE(Queue().DequeueBundleFile("both.bun", true, ProgressState::Complete));
    EXPECT_FALSE(Queue().DequeueBundleFile("both.bun", true, ProgressState::Complete));
    // The overload that takes the bundle info does the same work as the one by name, and leaves
    // the record in the state given.
    EXPECT_TRUE(
        Queue().DequeueBundleFile(*Service->Package()->GetBundleInfo("common.bun"), true, ProgressState::Complete));
    EXPECT_EQ(Record("common.bun")->State(), ProgressState::Complete);
}

TEST_F(QueueMode, AnExplicitOrderRaisesTheCounterAndPriorityOutweighsTheOrder)
{
    List({{"a.bun", {"level"}, {}, 2}, {"b.bun", {"level"}, {}, 5}, {"c.bun", {"level"}, {}, 2}});
    // Seven names that the package does not list. They may be queued, but GetQueuedBundleFiles
    // leaves them out because there is no bundle info to return for them.
    for (int i = 0; i < 7; ++i)
        Queue().EnqueueBundleFile(fmt::format("other-{}.bun", i), false, false, 0);
    // A last argument of 0 asks for the next number, and any other value is used as it stands.
    // After the explicit 50 the counter goes on from there, so c.bun gets 51 and b.bun 52.
    Queue().EnqueueBundleFile("a.bun", false, false, 50);
    Queue().EnqueueBundleFile("c.bun", false, false, 0);
    Queue().EnqueueBundleFile("b.bun", false, false, 0);
    EXPECT_EQ(Record("a.bun")->OrderId, 50);
    EXPECT_EQ(Record("c.bun")->OrderId, 51);
    EXPECT_EQ(Record("b.bun")->OrderId, 52);
    std::vector<std::string> names;
    // Higher priority comes first, then lower order: b.bun leads with priority 5 despite its order
    // 52, and a.bun (50) precedes c.bun (51) because both have priority 2.
    for (const auto& info : Queue().GetQueuedBundleFiles())
        names.push_back(info->Name);
    EXPECT_THAT(names, ElementsAre("b.bun", "a.bun", "c.bun")) << "unlisted names are left out";
}

TEST_F(QueueMode, TheQueueFileKeepsTheOrderAndTheOutdatedMarkAcrossARestart)
{
    List({{"a.bun", {"level"}}, {"b.bun", {"level"}}});
    const std::string path = Queue().GetQueuePath();
    EXPECT_EQ(Path::FileName(path), "bundle-queue.default.default.ggl-hd_pvretc1-2x.json");
    // A leading star marks a file as outdated. Loading strips it from the name and adds the type
    // "outdated" to the bundle info; saving puts it back.
    File::WriteAllText(path, R"(["a.bun", "*b.bun", "gone.bun"])");
    Queue().LoadBundleFileDownloadQueue();
    EXPECT_THAT(Queue().QueuedNames(), ElementsAre("a.bun", "b.bun", "gone.bun"));
    EXPECT_TRUE(Service->Package()->GetBundleInfo("b.bun")->ContainsType("outdated"));
    Queue().SaveBundleFileDownloadQueue();
    // The unlisted gone.bun was loaded into the queue but is not written back, so a save drops
    // names that the package no longer has.
    EXPECT_EQ(Json::Parse(File::ReadAllText(path)), Json::List({"a.bun", "*b.bun"}));
    // With the file deleted, what is read next can only have come from the older form of the save.
    File::Delete(path);
    Queue().SaveBundleFileDownloadQueue_Old();
    EXPECT_EQ(Json::Parse(File::ReadAllText(path)), Json::List({"a.bun", "*b.bun"}))
        << "the older form writes the same";
    EXPECT_FALSE(Queue().IsSaveBundleFileDownloadQueue);

    // A failed file goes back to the queue; with none failed, nothing is rewritten.
    File::WriteAllText(path, "unchanged");
    // No record is in the Error state here, so there is nothing to replace and the marker text
    // must survive.
    Queue().ReplaceBundleFileDownloadState(ProgressState::Error, ProgressState::Queued, false);
    EXPECT_EQ(File::ReadAllText(path), "unchanged");

    // What is no list of names is an empty queue.
    for (const auto* text : {R"({"a.bun": 1})", "[broken", ""}) {
        // An object, broken text and an empty file. The empty one comes last, when the queue is
        // already empty; what it does to a filled queue is checked further down.
        File::WriteAllText(path, text);
        Queue().LoadBundleFileDownloadQueue();
        EXPECT_TRUE(Queue().QueuedNames().empty()) << text;
    }
    // Only a file with nothing in it leaves the queue as it was; blanks are no list either.
    File::WriteAllText(path, R"(["a.bun"])");
    // Fills the queue with one name, so that the empty file and the blank one can be told apart:
    // the first keeps a.bun, the second clears it.
    Queue().LoadBundleFileDownloadQueue();
    File::WriteAllText(path, "");
    Queue().LoadBundleFileDownloadQueue();
    EXPECT_THAT(Queue().QueuedNames(), ElementsAre("a.bun"));
    File::WriteAllText(path, " \n");
    Queue().LoadBundleFileDownloadQueue();
    EXPECT_TRUE(Queue().QueuedNames().empty());

    // Clearing the service's status forgets the queue: it is not loaded again at the next set-up.
    Queue().SaveBundleFileDownloadQueue();
    // The save just before left a queue file in place, so its absence afterwards is the work of
    // this call.
    Service->ResetStatus();
    EXPECT_FALSE(File::Exists(path));
}

TEST_F(QueueMode, TheSnapshotHoldsTheFilesOnTheirWayAndNoOthers)
{
    // One file for each case: idle.bun is never touched and done.bun is complete, so both stay
    // out. A failed file still counts as on its way.
    List({{"idle.bun", {"level"}}, {"queued.bun", {"level"}}, {"failed.bun", {"level"}}, {"done.bun", {"level"}}});
    Record("queued.bun")->SetState(ProgressState::Queued);
    Record("failed.bun")->SetState(ProgressState::Error);
    Record("done.bun")->SetState(ProgressState::Complete);
    const auto snapshot = Service->GetBundleDownloadProgressSnapshot();
    EXPECT_THAT(snapshot->GetBundleFileNames(), testing::UnorderedElementsAre("queued.bun", "failed.bun"));
    EXPECT_TRUE(snapshot->IsBundleFilesAddingComplete());
}

TEST_F(QueueMode, TheLaunchSearchQueuesMissingInitialFilesAndThoseTheHistoryHoldsInAnotherVersion)
{
    // The four outcomes of the launch search: first.bun is initial and missing, so it is queued;
    // there.bun is complete with a matching checksum, so it is not; changed.bun is only common but
    // the history holds "M1" against the listed "M2", so it is queued as outdated; later.bun is
    // common and unknown to the history, so it waits for the background search.
    List({{"first.bun", {"initial"}},
          {"there.bun", {"initial"}},
          {"changed.bun", {"common"}, {}, 0, "M2"},
          {"later.bun", {"common"}}});
    Service->History()->SetMd5("there.bun", "M1");
    Service->History()->SetMd5("changed.bun", "M1");
    Record("there.bun")->SetState(ProgressState::Complete);
    Queue().SearchBundleFilesForInitialDownload();
    EXPECT_THAT(Queue().QueuedNames(), ElementsAre("first.bun", "changed.bun"));
    EXPECT_TRUE(Service->Package()->GetBundleInfo("changed.bun")->ContainsType("outdated"));
    // The initial progress covers files that are already there as well as those to fetch, so
    // there.bun is in it without being queued.
    EXPECT_THAT(Service->InitialBundleDownloadProgress->GetBundleFileNames(), ElementsAre("first.bun", "there.bun"));
    EXPECT_THAT(Service->UpdatedBundleDownloadProgress->GetBundleFileNames(), ElementsAre("changed.bun"));
    EXPECT_EQ(Json::Parse(File::ReadAllText(Queue().GetQueuePath())), Json::List({"first.bun", "*changed.bun"}));

    // The background search adds to the queue that the launch search left: later.bun goes to the
    // end and the other two are not entered again.
    Queue().SearchBundleFilesForBackgroundDownload();
    EXPECT_THAT(Queue().QueuedNames(), ElementsAre("first.bun", "changed.bun", "later.bun"));
}

TEST_F(QueueMode, OneRequestStandsForASetOfTagsAndOnlySingleTagRequestsReport)
{
    List({{"x.bun", {"level"}, {"x"}}, {"y.bun", {"level"}, {"y"}}, {"xy.bun", {"level"}, {"x", "y"}}});
    std::vector<std::string> events;
    const auto hook = Service->StatisticsCollector->LogEvent.Subscribe(
        [&](const std::string& name, const Vessa::Diagnostics::EventParameters& parameters) {
            events.push_back(name + " " + parameters.at("tag").ToString() + " " + parameters.at("state").ToString());
        });
    // Statistics events are dropped without a connection, so the requests below would report
    // nothing if this were not set.
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;

    // The order of the tags does not matter, since a request is found by a key of its sorted tags.
    // The key keeps duplicates, so {"y", "x", "x"} would be a different request, "x,x,y".
    const auto both = Service->RequestBundle({"y", "x"});
    EXPECT_EQ(Service->RequestBundle({"x", "y"}), both);
    EXPECT_EQ(BundleDownloadRequestManager::BundleTagsToKey({"y", "x", "x"}), "x,x,y");
    // Nobody has asked for x alone yet, so the request for the pair has already brought one for
    // its single tag.
    EXPECT_EQ(Service->FindRequestsByBundleTags({"x"}).size(), 2U) << "[x, y] and [x], not [y]";
    // A request covers files with any of its tags, and xy.bun, which has both, counts once.
    EXPECT_EQ(both->GetBundleFiles().size(), 3U);

    // A tag that no file carries gives a request that is complete from the start, with progress 1
    // and not 0.
    const auto none = Service->RequestBundle({"nothing"});
    EXPECT_EQ(none->GetProgress()->State(), ProgressState::Complete);
    EXPECT_FLOAT_EQ(none->GetProgress()->Progress(), 1);

    const auto x = Service->RequestBundle({"x"});
    Record("x.bun")->SetState(ProgressState::Downloading);
    Record("x.bun")->SetDownloadedFileSize(10);
    // Progress is worked out from the file records on an update. Forcing one here, between the two
    // states, lets the request pass through its start; after the next one it is complete.
    x->GetProgress()->ForceUpdateProgress();
    Record("x.bun")->SetState(ProgressState::Complete);
    Record("xy.bun")->SetState(ProgressState::Complete);
    x->GetProgress()->ForceUpdateProgress();
    // This request has two tags, so its update adds no event to the list.
    both->GetProgress()->ForceUpdateProgress();
    RunFrames(2);
    EXPECT_THAT(events, ElementsAre("PBUS:Bundle x Start", "PBUS:Bundle x Complete"));

    File::WriteAllText(Queue().GetQueuePath(), "unchanged");
    // All files of x are complete, so none is queued, but the save still happens and replaces the
    // marker text with an empty list.
    x->Download(0);
    EXPECT_TRUE(Queue().QueuedNames().empty()) << "all of x is there";
    EXPECT_EQ(Json::Parse(File::ReadAllText(Queue().GetQueuePath())), Json::List()) << "yet the queue is saved";
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;

    // Changing the tags leaves the file list alone. After the reset the tag x gives x.bun and
    // xy.bun, hence 2.
    none->SetBundleTags({"x"});
    EXPECT_THAT(none->BundleTags(), ElementsAre("x"));
    EXPECT_TRUE(none->GetBundleFiles().empty()) << "its files are worked out again only by a reset";
    none->Reset();
    EXPECT_EQ(none->GetBundleFiles().size(), 2U);
}

namespace {

/// Hears its own launch.
class HeardController : public SimplifiedParallelBundleUpdateServiceController {
public:
    // Names are added in the order in which the hooks run, so a test can check both the sequence
    // and how often a hook was heard.
    std::vector<std::string> Heard;

    void OnInitStart() override { Heard.push_back("InitStart"); }
    void OnInitComplete() override { Heard.push_back("InitComplete"); }
    void OnSetupStart() override { Heard.push_back("SetupStart"); }
};

// A handler that is no scene component and counts only set-up starts. Its overrides are private,
// so the hooks are reached through the interface.
class Bystander : public Object, public IParallelBundleUpdateServiceLaunchingHandler {
public:
    /// On the main thread, as every hook runs.
    int SetupStarts = 0;

private:
    void Init() override {}
    void OnSetupStart() override { ++SetupStarts; }
    void OnSetupFailure() override {}
    void OnSetupComplete() override {}
    void OnCheckForUpdateStart() override {}
    void OnCheckForUpdateFailure() override {}
    void OnCheckForUpdateComplete() override {}
    void OnInitialDownloadStart() override {}
    void OnInitialDownloadFailure() override {}
    void OnInitialDownloadComplete() override {}
    void OnNotEnoughContentToProceedAndNoInternetConnection() override {}
    void OnEnterGame() override {}
};

}

namespace {

/// A controller whose service can be made only once the test says so.
class LateServiceController : public ParallelBundleUpdateServiceController {
public:
    // Null until a test assigns it. Creation returns it whatever the settings, so null stands for
    // a service that cannot be made yet.
    Ptr<ParallelBundleUpdateService> Ready;
    int Updates = 0;

protected:
    Ptr<ParallelBundleUpdateService> CreateBundleUpdateService(const std::string&, const CheckForUpdateSettings&,
                                                               const std::string&, bool) override
    {
        return Ready;
    }
    void OnUpdate() override { ++Updates; }
};

}

TEST_F(QueueMode, AControllerWhoseServiceCannotBeMadeYetLeavesTheRestOfItsFrame)
{
    const auto controller = SceneObject::Create("Bundles")->AddComponent<LateServiceController>();
    RunFrames(3);
    EXPECT_GT(controller->Updates, 0) << "every frame before Init";

    controller->Init();
    // One frame lets Init take hold before the counter is cleared. From then on, updates stop for
    // as long as the service is lacking.
    RunFrames(1);
    controller->Updates = 0;
    RunFrames(3);
    EXPECT_EQ(controller->Updates, 0);
    EXPECT_FALSE(controller->IsInitialized());

    // No second Init is needed: the controller tries again by itself on later frames, and updates
    // resume once it has its service.
    controller->Ready = Service;
    RunFrames(3);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_GT(controller->Updates, 0);
}

// Each refusal is one warning, tagged with the controller's class.
TEST_F(QueueMode, AControllerWarnsOfEachCallItRefusesBeforeAndAfterItsInit)
{
    const bool wasTracing = Vessa::VessaDebugTrace::IsEnabled();
    Vessa::VessaDebugTrace::SetEnabled(true);
    // Restores the setting on each way out, including the early return of a failed ASSERT.
    const ScopeExit restore([wasTracing] { Vessa::VessaDebugTrace::SetEnabled(wasTracing); });
    std::vector<std::string> warnings;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        // Other warnings are ignored. Of a matching one, only the text after the last colon is
        // kept, so the expected messages below stand without their class tag.
        if (entry.Kind == LogKind::Warning && entry.Text.starts_with("ParallelBundleUpdateServiceController:"))
            warnings.push_back(entry.Text.substr(entry.Text.rfind(':') + 1));
    });
    const auto controller = SceneObject::Create("Bundles")->AddComponent<LateServiceController>();
    controller->Ready = Service;
    EXPECT_FALSE(controller->GetSetupProgress());
    EXPECT_FALSE(controller->IsBundleReady({}));
    controller->Init();
    // No frame has run since the first Init, so this one meets a launch still under way. The call
    // after the frames meets a finished one and gets the other message.
    controller->Init();
    RunFrames(3);
    ASSERT_TRUE(controller->IsInitialized());
    controller->Init();
    EXPECT_THAT(warnings, ElementsAre("cannot execute GetSetupProgress(), it is not initialized!",
                                      "cannot execute IsBundleReady(), it is not initialized!",
                                      "Cannot proceed another Init() call, another Init() process is still running?",
                                      "Cannot proceed another Init() call, service is already initialized?"));
}

TEST_F(QueueMode, AControllerComponentDoesNothingUntilItsInitAndThenDrivesTheServiceOfItsSettings)
{
    const auto controller = SceneObject::Create("Bundles")->AddComponent<HeardController>();
    // With the custom project, these values name the same service as the fixture's constructor
    // does, which the comparisons with Service below rely on.
    controller->TargetProject = BundleUpdateServiceSupportedProject::Custom;
    controller->BundleUpdateServiceDmName = "qoxa";
    controller->Platform = Vessa::BuildPlatform::GetCurrentPlatform();
    controller->TextureQuality = TextureQuality::hd_pvretc1;
    controller->BundleName = "default";
    Service->UseNewBundleUpdateService = true;
    RunFrames(3);
    // Only the start of the initialisation is heard, however many frames pass; the getters stay
    // empty until Init is called.
    EXPECT_THAT(controller->Heard, ElementsAre("InitStart"));
    EXPECT_FALSE(controller->GetSetupProgress());
    EXPECT_FALSE(controller->IsBundleReady({}));
    EXPECT_FALSE(controller->GetParallelBundleUpdateService());

    controller->Init();
    controller->Init();
    EXPECT_TRUE(controller->CanInitialize());
    RunFrames(3);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_EQ(controller->GetBundleUpdateService(), Service) << "the settings name the fixture's service";
    EXPECT_EQ(controller->GetParallelBundleUpdateService(), Service);
    EXPECT_EQ(controller->GetSetupProgress(), Service->NewSetupProgress);
    // Stops the test before the index below could go past the end.
    ASSERT_GE(controller->Heard.size(), 2U);
    EXPECT_EQ(controller->Heard[1], "InitComplete");
    EXPECT_TRUE(RunUntil([&] { return std::ranges::count(controller->Heard, "SetupStart") == 1; }, 60))
        << "set-up starts once initialised";

    const auto other = New<Bystander>();
    // A service has one handler. Setting another clears the old one's link to the service and
    // fills the new one's.
    Service->SetLaunchingHandler(other);
    EXPECT_FALSE(controller->GetParallelBundleUpdateService()) << "one handler at a time";
    EXPECT_EQ(other->ParallelBundleUpdateService, Service);

    // Settings given in code attach the component to the same service again, and its hooks reach it.
    CheckForUpdateSettings settings;
    settings.Platform = Vessa::BuildPlatform::GetCurrentPlatform();
    settings.TextureQuality = TextureQuality::hd_pvretc1;
    EXPECT_EQ(controller->ApplySettings("qoxa", settings, "default", false), Service);
    EXPECT_EQ(controller->GetParallelBundleUpdateService(), Service);
    EXPECT_FALSE(other->ParallelBundleUpdateService);

    // A hook still on its way to the main thread when another handler takes over is not heard.
    Service->NewSetupProgress->OnStart.Raise(*Service->NewSetupProgress);
    // No frame has run since the raise, so its hook is still waiting when the handler changes. The
    // count therefore stays at the 1 heard earlier.
    Service->SetLaunchingHandler(other);
    RunFrames(3);
    EXPECT_EQ(std::ranges::count(controller->Heard, "SetupStart"), 1) << "the replaced handler hears nothing more";

    // Settings that bring their own update service attach the same way, to the one service of those settings.
    const auto web = New<Vessa::WebService::GeneralBundleUpdateServiceWebService3>("elsewhere");
    const auto own = controller->ApplySettings(web, settings, "default", false);
    ASSERT_TRUE(own);
    EXPECT_NE(own, Service);
    EXPECT_EQ(controller->GetParallelBundleUpdateService(), own);
    // The same web service and settings lead to the same bundle service, even for another handler.
    // The call also moves the service over to that handler.
    EXPECT_EQ(
        IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(other, web, settings, "default", false),
        own);
    EXPECT_EQ(other->ParallelBundleUpdateService, own);
    EXPECT_FALSE(controller->GetParallelBundleUpdateService());
}

using QueueModeThreads = QueueMode;

// Pool workers post the handler's hooks while the main thread hands the service from one handler to another: each
// hook reaches the handler of its moment, or none, and the handler's own request to be initialised is the
// controller's.
TEST_F(QueueModeThreads, HooksPostedFromPoolWorkersMeetTheHandlerThatTheMainThreadReplaces)
{
    const auto first = New<Bystander>(), second = New<Bystander>();
    Service->SetLaunchingHandler(first);
    constexpr int Workers = 4, Posts = 200, Swaps = 100;
    ThreadPool& pool = Vessa::Threading::ThreadService::WorkerPool();
    std::atomic<int> started = 0;
    // The work captures locals by reference, so the test waits for the pool to be idle before it
    // goes on.
    for (int worker = 0; worker < Workers; ++worker)
        pool.Queue([&] {
            ++started;
            for (int post = 0; post < Posts; ++post)
                Service->NewSetupProgress->OnStart.Raise(*Service->NewSetupProgress);
        });
    // Without this wait the swaps could be over before a worker had posted anything, and the two
    // would never overlap.
    ASSERT_TRUE(AwaitInRealTime([&] { return started.load() > 0; }));
    // Even swaps set second and odd ones set first. The last swap is number 99, so first ends up
    // as the handler.
    for (int swap = 0; swap < Swaps; ++swap)
        Service->SetLaunchingHandler(swap % 2 == 0 ? second : first);
    ASSERT_TRUE(pool.WaitForIdle(std::chrono::seconds(60)));
    EXPECT_EQ(Service->LaunchingHandler(), first);
    EXPECT_FALSE(second->ParallelBundleUpdateService);
    // The hooks still on their way were posted to the handlers of their moments: a new one hears only its own.
    const auto third = New<Bystander>();
    Service->SetLaunchingHandler(third);
    Service->NewSetupProgress->OnStart.Raise(*Service->NewSetupProgress);
    EXPECT_TRUE(RunUntil([&] { return third->SetupStarts > 0; }, 600));
    // Gives late hooks time to arrive. Those posted for first or second must not be counted by
    // third, which stays at 1.
    RunFrames(30);
    EXPECT_EQ(third->SetupStarts, 1);
    // A hook reaches one handler at most, so the two together cannot exceed 4 * 200 = 800. Fewer
    // is fine, since a hook whose handler was replaced is lost.
    EXPECT_LE(first->SetupStarts + second->SetupStarts, Workers * Posts);

    const auto controller = SceneObject::Create("Bundles")->AddComponent<HeardController>();
    CheckForUpdateSettings settings;
    settings.Platform = Vessa::BuildPlatform::GetCurrentPlatform();
    settings.TextureQuality = TextureQuality::hd_pvretc1;
    ASSERT_EQ(controller->ApplySettings("qoxa", settings, "default", false), Service);
    controller->TargetProject = BundleUpdateServiceSupportedProject::Custom;
    controller->BundleUpdateServiceDmName = "qoxa";
    controller->Platform = settings.Platform;
    controller->TextureQuality = settings.TextureQuality;
    controller->BundleName = "default";
    Service->UseNewBundleUpdateService = true;
    // Init is called through the service's handler, not on the controller. ApplySettings made the
    // controller that handler, so it is the one that becomes initialised.
    Service->LaunchingHandler()->Init();
    RunFrames(3);
    EXPECT_TRUE(controller->IsInitialized()) << "through the handler's Init";
    // The set-up that Init began runs on a worker: it ends within the test, not among the statics at its exit.
    EXPECT_TRUE(AwaitInRealTime([] { return !LocalWorkHold::Any(); }));
}

TEST_F(QueueMode, StatisticsEventsCarryTheirDownloaderAndDurationAndNeedAConnection)
{
    auto& collector = *Service->StatisticsCollector;
    std::vector<Vessa::Diagnostics::EventParameters> heard;
    const auto hook =
        collector.LogEvent.Subscribe([&](const std::string&, const Vessa::Diagnostics::EventParameters& parameters) {
            heard.push_back(parameters);
        });
    using State = BundleUpdateServiceStatisticsCollector::ProgressState;

    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    collector.LogBundleFileDownloadStatsImpl({.Url = "http://server/a.bun", .Downloader = "www"}, 1);
    EXPECT_TRUE(heard.empty()) << "no connection, no event";

    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    // The event names the downloader given in the statistics: it says "www" even though the
    // service does not allow it here.
    Service->AllowWWW = false;
    collector.LogBundleFileDownloadStatsImpl({.Url = "http://server/a.bun", .Downloader = "www"}, 2);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].at("downloader").ToString(), "www");
    EXPECT_EQ(heard[0].at("attempt").ToString(), "2");

    // The last speed is the own client's, whatever downloader fetched the last file.
    Http::Response::LastDownloadSpeed = 1234;
    collector.LogBundleDownloadProgressImpl("a", State::Progress, 0.5f, BundleErrorType::None, "");
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[1].at("last_bps").ToString(), "1234");
    Http::Response::LastDownloadSpeed = 0;

    // A start begins a watch for the name and returns 0. The completion three seconds later
    // returns about 3 and removes the watch, so a second completion has nothing to measure.
    EXPECT_DOUBLE_EQ(collector.GetDuration(State::Start, "Bundle:a", false), 0);
    StayAway(3);
    EXPECT_NEAR(collector.GetDuration(State::Complete, "Bundle:a", false), 3, 0.5);
    EXPECT_DOUBLE_EQ(collector.GetDuration(State::Complete, "Bundle:a", false), 0) << "a completion forgets the watch";
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
}

TEST_F(QueueMode, StatisticsWithoutAListenerWarnOnceWithTheFirstEventsParameters)
{
    const bool wasTracing = Vessa::VessaDebugTrace::IsEnabled();
    Vessa::VessaDebugTrace::SetEnabled(true);
    const ScopeExit restore([wasTracing] { Vessa::VessaDebugTrace::SetEnabled(wasTracing); });
    std::vector<std::string> warnings;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Warning && entry.Text.starts_with("BundleUpdateServiceStatisticsCollector:"))
            warnings.push_back(entry.Text);
    });
    // A collector of its own, to which nobody has subscribed, so both events below go without a
    // listener.
    const auto collector = New<BundleUpdateServiceStatisticsCollector>();
    // An empty value is printed as "null". The second event adds no warning, so the one that is
    // kept carries the parameters of the first.
    collector->InternalLogEvent("Bundle", {{"tag", Value("a")}, {"error", Value()}});
    collector->InternalLogEvent("BundleFile", {});
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_THAT(warnings[0], testing::HasSubstr("LogEvent(string, Dictionary<string, object>) is not set\n"
                                                "Event name : Bundle\ntag : a\nerror : null\n"));
}

TEST_F(QueueMode, TheThreadChannelsAreMadeOnceAndOutliveAShutdown)
{
    using Threads = ParallelBundleUpdateServiceThreadManager;
    using Channel = Threads::ThreadPoolChannel;
    Threads::Instantiate();
    // Kept by reference so that its address can be compared: a second Instantiate must leave the
    // pool where it is, or references held elsewhere would dangle.
    ThreadPool& download = Threads::GetWorkerPool(Channel::Download);
    Threads::Instantiate();
    EXPECT_EQ(&Threads::GetWorkerPool(Channel::Download), &download);
    std::atomic<bool> ran = false;
    Threads::StartThread(Channel::Extract, [&] { ran = true; })->Wait();
    EXPECT_TRUE(ran);
    // The count is polled, so the test does not depend on its having dropped by the time Wait
    // returns.
    EXPECT_TRUE(AwaitInRealTime([] { return Threads::GetThreadCount(Channel::Extract) == 0; }));
    Threads::Shutdown();
    EXPECT_TRUE(Threads::IsInstantiated());
}
