#include "foundation/diagnostics/TimeoutDetector.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/diagnostics/VessaDebugTraceDebugger.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "runtime/Log.h"
#include "runtime/threading/Tasks.h"
#include "runtime/time/Clock.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa;
using testing::ElementsAre;

using GameClock = FoundationTest;

TEST_F(GameClock, AddsStoredOfflineAndPlayedTime)
{
    RunFrames();
    const DateTime now = Clock::UtcNow();
    GameTime::Calculate(500, now.AddSeconds(-100), now);
    RunSeconds(2);
    EXPECT_NEAR(GameTime::CurrentGameTime(), 602, 0.01);
    EXPECT_EQ(GameTime::TotalPausedGameTimeWithinSession(), 0);

    GameTime::Calculate(602, now.AddSeconds(-30), now);
    GameTime::Calculate(-1, now.AddSeconds(30), now);
    EXPECT_EQ(GameTime::CurrentGameTime(), 0);
    EXPECT_EQ(GameTime::TotalPausedGameTimeWithinSession(), 30);
}

TEST_F(GameClock, CallbacksWaitForTheServerTimeById)
{
    std::vector<std::string> heard;
    const auto listener = [&](std::string name) {
        return [&heard, name](DateTime date) { heard.push_back(name + date.ToString(" ss")); };
    };
    GameTime::GetServerTime("daily", listener("replaced"));
    GameTime::GetServerTime("box", [&](DateTime) { GameTime::GetServerTime("inner", listener("inner")); });
    GameTime::GetServerTime("daily", listener("daily"));
    RunFrames(3);
    EXPECT_FALSE(GameTime::IsStartGameServerTimeReady());

    GameTime::SetStartGameServerTime(DateTime(2031, 1, 1));
    RunSeconds(5.1);
    GameTime::GetServerTime("daily", listener("later"));
    StayAway(60);
    GameTime::GetServerTime("daily", listener("resumed"));
    EXPECT_THAT(heard, ElementsAre("daily 00", "inner 00", "later 05", "resumed 00"));
}

TEST_F(GameClock, TheEventDateFollowsRealTimeAndTheDayOffset)
{
    const auto time = TimeManager::Instance();
    RunSeconds(10);
    StayAway(3600);
    EXPECT_NEAR((time->CurrentTime() - Clock::UtcNow()).TotalSeconds(), 0, 1.1);
    Prefs()->ApplicationPreferences().SetEditDay(2);
    EXPECT_NEAR((time->CurrentTime() - Clock::UtcNow()).TotalDays(), 2, 0.001);
    EXPECT_TRUE(time->IsBetween(time->CurrentTime(), time->CurrentTime()));
}

// The date counts from the moment its source answered: counted from the start of the application, it ran ahead of the
// true date by all the time the start took before asking.
TEST_F(GameClock, TheEventDateCountsFromTheSourcesAnswerNotFromTheStart)
{
    const auto time = TimeManager::Instance();
    RunSeconds(20);
    time->Init();
    RunSeconds(3);
    EXPECT_NEAR((time->CurrentTime() - Clock::UtcNow()).TotalSeconds(), 0, 1.1);
    EXPECT_LE(time->GameTime, 4);
}

// So does the device's date that stands in for a network time that did not come.
TEST_F(GameClock, TheDeviceDateInPlaceOfTheNetworksCountsFromTheFailedAnswer)
{
    TimeManager::SetNetworkSource([](const auto& answer) { answer(std::nullopt); });
    const auto time = TimeManager::Instance();
    time->PrimaryTimeProvider = PrimaryTimeProvider::NETWORK_OR_LOCAL;
    RunSeconds(20);
    std::optional<TimeProvider> used;
    time->Init([&](TimeProvider provider, DateTime) { used = provider; });
    EXPECT_EQ(used, TimeProvider::LOCAL);
    EXPECT_EQ(time->CurrentTimeProvider, TimeProvider::LOCAL);
    RunSeconds(3);
    EXPECT_NEAR((time->CurrentTime() - Clock::UtcNow()).TotalSeconds(), 0, 1.1);
}

// The process's clock runs on over a relaunch; the next launch's date and its ticks count from its own start, so it
// neither dates events by the time that the launch before it ran nor ticks on every frame until it has caught up.
TEST_F(GameClock, ALaunchAfterAnotherInTheProcessTicksOnceASecondFromItsOwnStart)
{
    RunSeconds(20);
    Relaunch();
    const auto time = TimeManager::Instance();
    int ticks = 0;
    const Subscription counting = time->OnGameTimeTick.Subscribe([&] { ++ticks; });
    RunSeconds(3.5);
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);
    EXPECT_NEAR((time->CurrentTime() - Clock::UtcNow()).TotalSeconds(), 0, 1.1);
}

// Error lines are faults in every build, written with the place that traced them; the rest waits for the switch.
TEST(Trace, ErrorsAreFaultsEvenWhileTheTraceIsOff)
{
    std::vector<LogEntry> entries;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { entries.push_back(entry); });
    VessaDebugTrace::TaggedWarning("Off", "unheard");
    VessaDebugTrace::Trace("unheard");
    VessaDebugTrace::TaggedError("Off", "seen {0}", 1);
    VessaDebugTrace::Error("{0}", FileError("carried"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Text, "Off:Error:seen 1");
    EXPECT_EQ(entries[0].Kind, LogKind::Error);
    EXPECT_THAT(entries[0].Trace, testing::StartsWith("TimeAndTraceTest.cpp:"));
    EXPECT_EQ(entries[1].Kind, LogKind::Exception);
    EXPECT_THAT(Faults::Take(), ElementsAre("Off:Error:seen 1", "FileError: carried"));
}

TEST(Trace, FiltersHoldsAndWrites)
{
    // The trace's settings are the process's: the test starts from those of a new one.
    VessaDebugTrace::SetMode(VessaDebugTraceModes::Off);
    VessaDebugTrace::SetIncludeTags({});
    VessaDebugTrace::SetExcludeTags({});
    std::vector<std::string> lines;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    VessaDebugTrace::SetEnabled(true);
    VessaDebugTraceDebugger::ApplyConfiguration({"mode=all", ""});
    VessaDebugTrace::Trace("unheard");

    VessaDebugTraceDebugger::ApplyConfiguration({"MODE=onlyincluded", "includetags=Net,Bundle", "ExcludeTags=Bundle"});
    VessaDebugTrace::SetDelay(true);
    for (const char* tag : {"Net", "Bundle", "Other"})
        VessaDebugTrace::TaggedTrace(tag, "{0:X}", 255);
    VessaDebugTrace::Warning("{\"json\": {0}", 1);
    VessaDebugTrace::TaggedError("Other", "{0}", "text", FileError("carried"));
    EXPECT_TRUE(lines.empty());
    VessaDebugTrace::SetDelay(false);
    EXPECT_THAT(lines, ElementsAre("Net:Diagnostic:FF", "VessaDebug:Warning:{\"json\": {0}", "FileError: carried"));
    EXPECT_THAT(Faults::Take(), ElementsAre("FileError: carried"));
    VessaDebugTrace::SetEnabled(false);
}

// A mode that is no mode leaves the mode alone while the file's tags still apply; a key given twice, in any case, or a
// line without "=" makes the whole file count for nothing.
TEST(Trace, AConfigurationAppliesWholeOrNotAtAll)
{
    VessaDebugTrace::SetMode(VessaDebugTraceModes::OnlyIncluded);
    VessaDebugTrace::SetIncludeTags({});
    VessaDebugTrace::SetExcludeTags({});
    VessaDebugTraceDebugger::ApplyConfiguration({"Mode=loud", "IncludeTags=Net,Shop", "Colour=red"});
    EXPECT_EQ(VessaDebugTrace::Mode(), VessaDebugTraceModes::OnlyIncluded);
    EXPECT_THAT(VessaDebugTrace::IncludeTags(), ElementsAre("Net", "Shop"));

    for (const std::vector<std::string>& file :
         {std::vector<std::string>{"Mode=All", "mode=Off"}, std::vector<std::string>{"ExcludeTags=Net", "Mode All"}}) {
        VessaDebugTraceDebugger::ApplyConfiguration(file);
        EXPECT_EQ(VessaDebugTrace::Mode(), VessaDebugTraceModes::OnlyIncluded);
        EXPECT_TRUE(VessaDebugTrace::ExcludeTags().empty());
    }
    VessaDebugTrace::SetMode(VessaDebugTraceModes::Off);
    VessaDebugTrace::SetIncludeTags({});
}

TEST(Trace, AProfilerSampleEndsWhatItNamedEvenWhenItsStartFailed)
{
    std::vector<std::string> calls;
    VantorAutoProfiler::SetSampler({
        .Start =
            [&](const std::string& name) {
                calls.push_back("start " + name);
                throw StateError("no stopwatch");
            },
        .End = [&](const std::string& name) { calls.push_back("end " + name); },
    });
    {
        const VantorAutoProfiler unprofiled("Quiet");
    }
    {
        const VantorAutoProfiler sample("Load", true);
    }
    VantorAutoProfiler::SetSampler({});
    EXPECT_THAT(calls, ElementsAre("start UAP:Load", "end UAP:Load"));
    Faults::Take();
}

// The trace's switches and its history of tags are the process's: the test counts only what it adds, and turns the
// switches off again.
TEST(TraceThreads, WorkersTraceAtOnce)
{
    const VessaDebugTrace::Tags before = VessaDebugTrace::TagsHistory();
    VessaDebugTrace::SetEnabled(true);
    VessaDebugTrace::SetDelay(true);
    const auto work = [] {
        for (int count = 0; count < 100; ++count)
            VessaDebugTrace::TaggedWarning("Worker" + std::to_string(count), "line");
    };
    WorkItem::WaitAll({Tasks::Run(work), Tasks::Run(work)});
    EXPECT_EQ(VessaDebugTrace::DelayedMessages().size(), 200u);
    // Each tag once, however many threads traced it and however often it was traced before.
    size_t added = 0;
    for (int count = 0; count < 100; ++count)
        added += std::ranges::find(before, "Worker" + std::to_string(count)) == before.end() ? 1 : 0;
    EXPECT_EQ(VessaDebugTrace::TagsHistory().size(), before.size() + added);
    VessaDebugTrace::SetDelay(false);
    VessaDebugTrace::SetEnabled(false);
}

TEST_F(GameClock, OnlyAForcedDetectorFires)
{
    using Diagnostics::TimeoutDetector;
    const auto idle = TimeoutDetector::Start({.Eventname = "idle", .Timeout = std::chrono::milliseconds(50)});
    const auto forced = TimeoutDetector::Start(
        {.Eventname = "forced", .Timeout = std::chrono::milliseconds(50), .Repeat = true, .ForceEnable = true});
    EXPECT_TRUE(AwaitInRealTime([&] { return forced->Counter() >= 2; }));
    EXPECT_EQ(idle->Counter(), 0);
}

using GameClockThreads = FoundationTest;

TEST_F(GameClockThreads, WorkersAskWhileTheServerTimeArrives)
{
    std::atomic<int> answered = 0;
    const auto ask = [&](std::string id) {
        for (int count = 0; count < 100; ++count)
            GameTime::GetServerTime(id + std::to_string(count), [&](DateTime) { ++answered; });
    };
    GameTime::GetServerTime("first", [](DateTime) {});
    const std::vector<Ptr<WorkItem>> workers{Tasks::Run([&] { ask("a"); }), Tasks::Run([&] { ask("b"); })};
    GameTime::SetStartGameServerTime(DateTime(2031, 1, 1));
    RunFrames(3);
    WorkItem::WaitAll(workers);
    EXPECT_EQ(answered, 200);
}
