/*
 * Checks how the download, unpacking and moving of bundle files turn into states, shares, disk
 * needs, error texts and log lines. A file's progress object sits in a registry under its name; a
 * set finds its files there by name and works out its own state when refreshed, so the tests
 * change files, call ForceUpdateProgress and then look at the set. The launch stages go by the
 * reports handed to Follow instead. Free disk space and network reachability are static values
 * that the tests overwrite. The last parts cover the download order and the stored server
 * settings.
 */
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/progress/LaunchProgress.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateService.h"
#include "net/NetworkStatus.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Strings.h"
#include "support/Folders.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

#include <thread>

using namespace Vessa::WebService;
using testing::ElementsAre;

namespace {

/// A set of bundle files on a registry of their own, and a disk with room.
class SetProgress : public testing::Test {
protected:
    // The free space is a static value that outlives the fixture, so the destructor has to set it
    // to -1 again; otherwise a later test would run with the last number set here, such as 4000
    // bytes.
    SetProgress() { BundleUpdateService::FakeDiskSpaceAvailable = 1'000'000; }
    ~SetProgress() override { BundleUpdateService::FakeDiskSpaceAvailable = -1; }

    // Registers the file with its size. Call it before adding the name to a set: Add gets no file
    // info in these tests, so the size has to be known to the registry already.
    Ptr<BundleFileDownloadProgress> File(const std::string& name, int64_t size)
    {
        BundleFileInfo info{.Name = name, .Size = size};
        return Registry->GetOrCreate(info);
    }

    const Ptr<BundleFileDownloadProgressManager> Registry = New<BundleFileDownloadProgressManager>();
};

}

TEST_F(SetProgress, TheFractionIsWeightedByBytesAndTheStateFollowsTheFiles)
{
    // The second argument says whether a set without files may complete. It has no bearing here,
    // since the set gets two files.
    const auto set = New<BundleDownloadProgress>(Registry, true);
    const auto small = File("small.bun", 100);
    const auto large = File("large.bun", 300);
    set->Add("small.bun", nullptr);
    set->Add("large.bun", nullptr);
    set->Add("large.bun", nullptr);
    EXPECT_EQ(set->GetBundleFileNames(), (std::vector<std::string>{"small.bun", "large.bun"})) << "a name counts once";
    EXPECT_EQ(Registry->GetOrCreate("large.bun", nullptr), large) << "one progress object for each name";

    // No bytes are reported for small.bun: being Complete is enough for its whole 100 bytes to
    // count in the fraction.
    small->SetState(ProgressState::Complete);
    large->SetState(ProgressState::Downloading);
    // Downloading makes up the first half of a file's progress, so 150 of 300 bytes is 0.5 * 0.5 =
    // 0.25 of large.bun, or 75 weighted bytes. With the 100 of small.bun the set stands at 175 /
    // 400 = 0.4375.
    large->SetDownloadedFileSize(150);
    set->ForceUpdateProgress();
    EXPECT_FLOAT_EQ(set->Progress(), (100 + 75) / 400.0f) << "half downloaded is a quarter of a bundle file";
    EXPECT_EQ(set->State(), ProgressState::Downloading);
    EXPECT_EQ(set->CompletedBundleFiles(), 1);
    // The space needed goes by reported bytes, not by states: small.bun is complete but reported
    // none, so its 100 still count, giving 100 + (300 - 150) = 250. Once the whole set is complete
    // the answer is 0, whatever was reported.
    EXPECT_EQ(set->GetDiskSpaceRequired(), 400 - 150);

    large->Fail(std::make_exception_ptr(Error("reset by peer")));
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Error) << "one file in error is enough";
    EXPECT_EQ(set->GetErrorMessage(), "Error: reset by peer") << "the failure's kind and text";

    int completions = 0;
    set->OnComplete.Add([&](IStateAndProgress&) { ++completions; });
    large->SetState(ProgressState::Complete);
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Complete) << "leaving the error keeps the new state";
    EXPECT_EQ(completions, 1) << "and is told as complete";
    // This refresh finds the state unchanged, so OnComplete must not fire again: the event belongs
    // to the change, not to the state.
    set->ForceUpdateProgress();
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(set->Progress(), 1);
    EXPECT_EQ(set->GetDiskSpaceRequired(), 0);
}

// Whatever a refresh holds while it tells its listeners must be let go when one of them throws.
// The exception reaches the caller of ForceUpdateProgress, and the next refresh must still bring
// the set to Complete.
TEST_F(SetProgress, AListenerThatThrowsLeavesLaterRefreshesWorking)
{
    const auto set = New<BundleDownloadProgress>(Registry, true);
    const auto file = File("one.bun", 100);
    set->Add("one.bun", nullptr);
    bool thrown = false;
    set->OnStart.Add([&](IStateAndProgress&) {
        // std::exchange gives back the old value while setting the flag, so the first call throws
        // and a later one would pass quietly.
        if (!std::exchange(thrown, true))
            throw Error("the bar has gone");
    });
    file->SetState(ProgressState::Downloading);
    EXPECT_THROW(set->ForceUpdateProgress(), Error);

    file->SetState(ProgressState::Complete);
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Complete);
}

TEST_F(SetProgress, AnEmptySetIsCompleteOnlyWhenAllowedAndOnceAddingIsOver)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        const auto set = New<BundleDownloadProgress>(Registry, allowed);
        // While files may still be added, an empty set stays Idle whether or not it may be empty.
        // Its total is 0 bytes, so the share has to be a plain 0 and not the result of 0 / 0.
        set->ForceUpdateProgress();
        EXPECT_EQ(set->State(), ProgressState::Idle);
        EXPECT_FLOAT_EQ(set->Progress(), 0);
        // Closing the set settles its state by itself; no ForceUpdateProgress is needed
        // afterwards.
        set->BundleFilesAddingComplete();
        EXPECT_EQ(set->State(), allowed ? ProgressState::Complete : ProgressState::Error);
        EXPECT_FLOAT_EQ(set->Progress(), allowed ? 1 : 0);
        EXPECT_EQ(set->GetErrorMessage(),
                  allowed ? "None" : "Vessa::WebService::BundleUpdateServiceException: bundle file list is empty");
    }
}

TEST_F(SetProgress, AFullDiskOutweighsEverythingAndLeavingTheErrorStartsTheUnfinishedFilesAgain)
{
    const auto set = New<BundleDownloadProgress>(Registry, true);
    const auto file = File("big.bun", 5'000);
    set->Add("big.bun", nullptr);
    file->SetState(ProgressState::Downloading);
    file->SetDownloadedFileSize(1'000);
    // 5000 - 1000 = 4000 bytes are still to come, exactly what is free. The comparison is strict,
    // and the set goes into Error although its one file is still Downloading.
    BundleUpdateService::FakeDiskSpaceAvailable = 4'000;
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Error) << "4000 bytes are needed, and only 4000 are free";
    EXPECT_EQ(set->GetErrorMessage(),
              "Vessa::WebService::BundleUpdateServiceException: Running out of disk space. Disk full!");
    EXPECT_FALSE(set->IsSpaceAvailableEnough()) << "as much free as needed is not enough";
    using Vessa::Net::NetworkStatus;
    // ErrorType is worked out anew at each call from the current reachability: the same error
    // changes its type here without a refresh in between.
    NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    EXPECT_EQ(set->ErrorType(), BundleErrorType::InternetConnection) << "offline, the disk is not to blame";
    NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(set->ErrorType(), BundleErrorType::NotEnoughDiskSpace);
    // Offline again before the space returns: leaving the disk error depends on the free space and
    // does not wait for a connection.
    NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;

    BundleUpdateService::FakeDiskSpaceAvailable = 1'000'000;
    // Collects the state left at each change. A single Error means the set went straight to
    // Downloading; a further entry would mean that the reset of its file had shown through as a
    // change of the set.
    std::vector<ProgressState> left;
    set->OnStateChanged.Add([&](IStateAndProgress&, ProgressState last) { left.push_back(last); });
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Downloading) << "the state it left the error for stays";
    EXPECT_EQ(file->DownloadedFileSize(), 0) << "the file starts again";
    set->ForceUpdateProgress();
    EXPECT_EQ(set->State(), ProgressState::Downloading);
    EXPECT_THAT(left, ElementsAre(ProgressState::Error)) << "the reset itself is not told";
}

TEST_F(SetProgress, EachStateOfAFileIsOneLineOfTheRequestLog)
{
    std::vector<std::string> lines;
    // The event is static and carries the lines of other files too. Subscribe before creating the
    // file, or its START line is missed. The handler holds the vector by reference, so the
    // subscription is declared after it and is destroyed first.
    const auto listening =
        BundleFileDownloadProgress::LogMessage().Subscribe([&](const std::string& line) { lines.push_back(line); });
    const auto file = File("Shop01.bun", 300);
    file->SetState(ProgressState::Queued);
    file->SetState(ProgressState::Downloading);
    file->SetDownloadedFileSize(300);
    // SetExtracted moves the file to Extracting by itself. SetMoved with 2 of 2 then writes two
    // lines, MOVING and END, because the last file moved also completes the bundle. Reporting the
    // 300 bytes above wrote none.
    file->SetExtracted(1, 2);
    file->SetMoved(2, 2);
    // The error line begins with the error type, which depends on reachability; offline makes it
    // InternetConnection.
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
    // Both kinds of line break must come out as a written backslash and n, the pair of \r and \n
    // as one, or a single error would spread over several log lines.
    file->Fail(std::make_exception_ptr(std::runtime_error("reset\r\nby\npeer")));
    // A line has ten fields parted by tabs. The checks below rely on field 7 for the phase, 8 for
    // the error text and 9 for the bytes.
    const auto fields = [](const std::string& line) { return Strings::Split(line, '\t'); };
    ASSERT_EQ(lines.size(), 7);
    EXPECT_THAT(fields(lines[0]),
                ElementsAre("bundles.invalid", "80", "GET", "BUSF", testing::_, "/Shop01.bun", "0", "START", "", "0"));
    std::vector<std::string> phases;
    for (const auto& line : lines)
        phases.push_back(fields(line).at(7));
    EXPECT_THAT(phases, ElementsAre("START", "QUEUED", "DOWNLOADING", "EXTRACTING", "MOVING", "END", "ERROR"));
    EXPECT_EQ(fields(lines[3]).at(9), "300") << "an unpacking reports the bytes it unpacks";
    EXPECT_EQ(fields(lines[6]).at(8), "InternetConnection: std::runtime_error: reset\\nby\\npeer");

    // The second Error comes without a new exception, and the log repeats the text of the earlier
    // one: going back to Queued does not drop the stored exception.
    file->SetState(ProgressState::Queued);
    file->SetState(ProgressState::Error);
    EXPECT_EQ(fields(lines.back()).at(8), "InternetConnection: std::runtime_error: reset\\nby\\npeer");
    const auto bare = File("bare.bun", 10);
    bare->SetState(ProgressState::Error);
    EXPECT_EQ(fields(lines.back()).at(8), "InternetConnection: ?") << "an error without its exception";
}

TEST_F(SetProgress, ARefreshAskedForByItsOwnHandlerReturnsAndProgressRefreshesOnceASecond)
{
    const auto set = New<BundleDownloadProgress>(Registry, true);
    const auto file = File("a.bun", 100);
    set->Add("a.bun", nullptr);
    int changes = 0;
    const auto hook = set->OnStateChanged.Subscribe([&](IStateAndProgress&, ProgressState) {
        ++changes;
        // The handler runs inside a refresh and asks for another. That inner call has to return
        // without telling a change again, or the two would call each other without end.
        set->ForceUpdateProgress();
    });
    file->SetState(ProgressState::Downloading);
    file->SetDownloadedFileSize(50);
    set->ForceUpdateProgress();
    EXPECT_EQ(changes, 1);
    // A fresh look would give 0.5 for 100 of 100 bytes. Progress() refreshes by itself only when
    // the last refresh is at least a second old, so it still gives 0.25; the other tests call
    // ForceUpdateProgress to avoid this delay.
    file->SetDownloadedFileSize(100);
    EXPECT_FLOAT_EQ(set->Progress(), 0.25f) << "the last refresh is younger than a second";
}

TEST_F(SetProgress, AFileStartsOnceWhenItBeginsDownloadingAndItsSharesNeverFallBack)
{
    const auto file = File("f.bun", 100);
    int starts = 0;
    std::vector<int64_t> sizesTold;
    const auto started = file->OnStart.Subscribe([&](IStateAndProgress&) { ++starts; });
    const auto changed = file->OnStateChanged.Subscribe(
        [&](IStateAndProgress&, ProgressState) { sizesTold.push_back(file->DownloadedFileSize()); });
    // Queueing does not count as a start; OnStart waits for Downloading.
    file->SetState(ProgressState::Queued);
    file->SetState(ProgressState::Downloading);
    file->SetDownloadedFileSize(100);
    file->SetExtracted(0, 0);
    EXPECT_FLOAT_EQ(file->ExtractProgress(), 0) << "nothing to unpack is nothing unpacked";
    file->SetExtracted(6, 10);
    EXPECT_FLOAT_EQ(file->ExtractProgress(), 0.6f);
    file->SetExtracted(3, 10);
    EXPECT_FLOAT_EQ(file->ExtractProgress(), 0.6f) << "a share never falls below what it last said";
    file->SetExtracted(0, 10);
    EXPECT_FLOAT_EQ(file->ExtractProgress(), 0.6f) << "not even to nothing, once there is something to unpack";
    // Downloading weighs 0.5, unpacking 0.4 and moving 0.1. With the download done and 0.6
    // unpacked that is 0.5 + 0.24 = 0.74.
    EXPECT_FLOAT_EQ(file->Progress(), 0.5f + 0.4f * 0.6f);
    // Once moving begins, unpacking counts in full although its share last stood at 0.6: 0.5 + 0.4
    // + 0.1 * 5 / 10 = 0.95.
    file->SetMoved(5, 10);
    EXPECT_FLOAT_EQ(file->Progress(), 0.95f);
    EXPECT_EQ(file->ToString(), "f.bun Moving 95.0%");

    file->Fail(std::make_exception_ptr(std::runtime_error("reset")));
    // Leaving Error wipes the counters, but after the change is told, so a handler can still read
    // how far the failed attempt came.
    file->SetState(ProgressState::Queued);
    EXPECT_EQ(sizesTold.back(), 100) << "the change out of Error is told before the counters are wiped";
    EXPECT_EQ(file->DownloadedFileSize(), 0);
    EXPECT_EQ(file->TotalFilesMoved, 0);
    EXPECT_EQ(file->TotalFilesToMove, 10) << "what is to be moved stays";
    file->SetState(ProgressState::Downloading);
    EXPECT_EQ(starts, 1) << "a second download after an error starts nothing";
    file->SetMoved(10, 10);
    EXPECT_EQ(file->State(), ProgressState::Complete) << "the last file moved completes it";

    const auto failed = File("e.bun", 10);
    int errors = 0;
    const auto erred = failed->OnError.Subscribe([&](IStateAndProgress&) { ++errors; });
    failed->SetState(ProgressState::Error);
    // The reset puts the state back to what it was, and going back into Error counts and is told
    // like a new error: one from SetState, one from here.
    failed->ResetProgress();
    EXPECT_EQ(failed->State(), ProgressState::Error);
    EXPECT_EQ(failed->ErrorCount(), 2) << "a reset passes through Idle and back into the error";
    EXPECT_EQ(errors, 2);

    const auto direct = File("d.png", 40);
    // Set the mode before reporting the bytes, since that report is what completes a direct file.
    // Without it, a file with its bytes in would still wait to be unpacked and moved.
    direct->DirectMode = true;
    int directStarts = 0;
    const auto directStarted = direct->OnStart.Subscribe([&](IStateAndProgress&) { ++directStarts; });
    direct->SetDownloadedFileSize(40);
    EXPECT_EQ(direct->State(), ProgressState::Complete) << "a direct file is done with its bytes";
    EXPECT_EQ(directStarts, 0) << "it never began downloading from the queue";
}

TEST(DownloadOrder, HigherPriorityFirstWhenBothAreListedElseTheOrderOfQueueing)
{
    const TemporaryFolder folder;
    const auto package = New<BundleUpdateInfo>(folder / "bundle-package.json", "");
    Json files = Json::List();
    for (const auto& [name, priority] : {std::pair{"p5.bun", 5}, {"p1.bun", 1}, {"p1b.bun", 1}})
        files.Add(Json::Table({{"name", name}, {"size", "12"}, {"md5", "M"}, {"priority", priority}}));
    package->SetPackingList(
        Json::Table({{"version_hash", "H"}, {"base_url", "http://server/"}, {"size", 36}, {"files", files}}));
    ASSERT_EQ(package->Count(), 3);

    // Makes a progress object outside a registry; OrderId stands for its place in the queue.
    const auto queued = [](const std::string& name, int orderId) {
        const auto progress = New<BundleFileDownloadProgress>(name);
        progress->OrderId = orderId;
        return progress;
    };
    struct Case {
        std::string First, Second;
        int FirstOrder, SecondOrder, Expected;
    };
    // Expected is -1 when the first file goes first. Priority 5 beats 1 although it was queued
    // ninth; with equal priorities order 2 comes after 1, and equal orders give 0. The unlisted
    // file has no priority to compare, so order 1 before 2 decides, even against priority 5.
    for (const auto& c :
         {Case{"p5.bun", "p1.bun", 9, 1, -1}, Case{"p1.bun", "p5.bun", 1, 9, 1}, Case{"p1.bun", "p1b.bun", 2, 1, 1},
          Case{"p1.bun", "p1b.bun", 3, 3, 0}, Case{"unlisted.bun", "p5.bun", 1, 2, -1}}) {
        SCOPED_TRACE(c.First + " " + c.Second);
        EXPECT_EQ(CompareBundleFileDownloadProgress(*queued(c.First, c.FirstOrder), *queued(c.Second, c.SecondOrder),
                                                    package.get()),
                  c.Expected);
    }
}

namespace {

using Vessa::WebService::BundleUpdateProgress;
using Vessa::WebService::BundleUpdateProgressState;

TEST(LaunchProgress, TheServicesReportsMoveTheSetUpAndTheCheckAsTheirBarsShow)
{
    using enum BundleUpdateProgressState;
    struct Case {
        BundleUpdateProgressState Report;
        ProgressState Setup, Check;
        float SetupShare, CheckShare;
    };
    // Five of ten files in each report; the set-up starts queued, as its start hook leaves it.
    const Case cases[] = {
        {Checking, ProgressState::Queued, ProgressState::Downloading, 0, 0.1f},
        {Verifying, ProgressState::Queued, ProgressState::Downloading, 0, 0.1f},
        {Processing, ProgressState::Downloading, ProgressState::Downloading, 0.1f, 0.1f},
        {Extracting, ProgressState::Extracting, ProgressState::Extracting, 0.6f, 0.5f},
        {Downloading, ProgressState::Queued, ProgressState::Idle, 0, 0.5f},
        {UpdateComplete, ProgressState::Queued, ProgressState::Idle, 0, 0.5f},
        {SetupComplete, ProgressState::Complete, ProgressState::Idle, 1, 0.5f},
        {Error, ProgressState::Error, ProgressState::Error, 0, 0.5f},
        {CheckComplete, ProgressState::Queued, ProgressState::Complete, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.Report));
        const auto setup = New<Vessa::WebService::BundleUpdateServiceSetupProgress>();
        const auto check = New<Vessa::WebService::BundleUpdateServiceCheckForUpdateProgress>();
        // Rows that expect Queued for the set-up therefore mean that the report left it alone. For
        // the check, Idle is a real change, as it stands at Extracting when the row's report
        // arrives.
        setup->SetState(ProgressState::Queued);
        check->SetState(ProgressState::Queued);
        // The check's share holds from the report before.
        check->Follow({.State = Extracting});
        // Called for its effect: the check works out its share and keeps it. Extracting gives it
        // 0.5 even without counts, and the rows from Downloading to Error expect that value back,
        // while Checking takes it down to 0.1.
        check->Progress();
        const BundleUpdateProgress report{.State = test.Report, .CurrentCount = 5, .TotalCount = 10};
        setup->Follow(report);
        check->Follow(report);
        EXPECT_EQ(setup->State(), test.Setup);
        EXPECT_EQ(check->State(), test.Check);
        EXPECT_FLOAT_EQ(setup->Progress(), test.SetupShare);
        EXPECT_FLOAT_EQ(check->Progress(), test.CheckShare);
    }

    const auto setup = New<Vessa::WebService::BundleUpdateServiceSetupProgress>();
    // TotalCount is left at its default. The same report with 5 of 10 gives 0.6; without a total
    // the share must be 0 and not a division by zero.
    setup->Follow({.State = Extracting, .CurrentCount = 5});
    EXPECT_FLOAT_EQ(setup->Progress(), 0) << "without a count of files";

    const auto check = New<Vessa::WebService::BundleUpdateServiceCheckForUpdateProgress>();
    int errors = 0;
    const auto counting = check->OnError.Subscribe([&](IStateAndProgress&) { ++errors; });
    check->Follow({.State = CheckComplete});
    // A complete check keeps its state and raises no OnError, yet the report still replaces the
    // stored record, so the message can be read.
    check->Follow({.State = Error, .Message = "Internet connection not available"});
    EXPECT_EQ(check->State(), ProgressState::Complete) << "a later download's failure is not the check's";
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(check->BusCheckForUpdateProgress().Message, "Internet connection not available") << "the record it read";
    EXPECT_EQ(setup->BusSetupProgress().CurrentCount, 5);
}

// The fixture serves here for the disk space it puts back; its registry is not used.
TEST_F(SetProgress, TheCheckNeedsAMegabyteUntilItIsCompleteAndTheSetUpWhatItsServiceWorksOut)
{
    using Vessa::Net::AdapterConnectivity;
    using Vessa::Net::NetworkStatus;
    const auto check = New<BundleUpdateServiceCheckForUpdateProgress>();
    check->Follow({.State = BundleUpdateProgressState::Error});
    // Half of the 1,000,000 bytes the check asks for, so online the error is put down to the disk.
    BundleUpdateService::FakeDiskSpaceAvailable = 500'000;
    NetworkStatus::NetworkReachability = AdapterConnectivity::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(check->GetDiskSpaceRequired(), 1'000'000);
    EXPECT_EQ(check->ErrorType(), BundleErrorType::NotEnoughDiskSpace);
    NetworkStatus::NetworkReachability = AdapterConnectivity::NotReachable;
    EXPECT_EQ(check->ErrorType(), BundleErrorType::InternetConnection);
    check->SetState(ProgressState::Complete);
    EXPECT_EQ(check->GetDiskSpaceRequired(), 0);

    const auto setup = New<BundleUpdateServiceSetupProgress>();
    EXPECT_EQ(setup->GetDiskSpaceRequired(), 0) << "without a service";
    setup->RequiredSpace = [] { return int64_t{40'000'000}; };
    EXPECT_EQ(setup->GetDiskSpaceRequired(), 40'000'000);
    // RequiredSpace still answers 40,000,000; being complete overrides it.
    setup->SetState(ProgressState::Complete);
    EXPECT_EQ(setup->GetDiskSpaceRequired(), 0);
}

TEST(LaunchProgress, AStageThatFailsAsItLeavesIdleStartsAndIsToldItsError)
{
    const auto check = New<Vessa::WebService::BundleUpdateServiceCheckForUpdateProgress>();
    // One string for both events shows their order, which two counters could not. Going straight
    // from Idle to Error must tell the start before the error.
    std::string heard;
    const auto started = check->OnStart.Subscribe([&](IStateAndProgress&) { heard += 's'; });
    const auto failed = check->OnError.Subscribe([&](IStateAndProgress&) { heard += 'e'; });
    check->Follow({.State = BundleUpdateProgressState::Error});
    EXPECT_EQ(heard, "se");
}

}

namespace {

class ServerSettings : public FoundationTest {};

TEST_F(ServerSettings, TheStoredTableIsReadOnTheMainThreadWhenFirstAskedForAndAReplyReplacesIt)
{
    using Vessa::WebService::BundleUpdateServiceConfiguration;
    // Stored before the relaunch, so that the table is there when the settings are first asked.
    Prefs()->SetHashtable(BundleUpdateServiceConfiguration::PrefKey, Json::Parse(R"({"social": {"enabled": true}})"));
    Relaunch();
    const auto settings = BundleUpdateServiceConfiguration::Instance();
    // The first question gets the fallback and also asks for the read, which the next frame
    // carries out.
    EXPECT_EQ(settings->GetValue("social", Json("absent")), Json("absent")) << "not read yet";
    RunFrames(1);
    EXPECT_EQ(settings->GetValue("social"), Json::Parse(R"({"enabled": true})"));

    // The table in memory is replaced at once and as a whole, so "social" is gone, while the
    // stored one stays as it was until a frame has run.
    settings->SetData(Json::Parse(R"({"general_setting": {}})"));
    EXPECT_FALSE(settings->TryGetValue("social"));
    EXPECT_TRUE(Prefs()->GetHashtable(BundleUpdateServiceConfiguration::PrefKey).Contains("social"))
        << "the preferences are written on the main thread's next turn";
    RunFrames(1);
    EXPECT_TRUE(Prefs()->GetHashtable(BundleUpdateServiceConfiguration::PrefKey).Contains("general_setting"));
    Relaunch();
    // The result is not used: asking is what has the stored table read in the next frame.
    settings->Data();
    RunFrames(1);
    EXPECT_TRUE(settings->TryGetValue("general_setting")) << "stored for the next launch";
}

}
