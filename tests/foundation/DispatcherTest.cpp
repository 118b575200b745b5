/*
 * Exercises the main-thread dispatcher, the coroutine runner, progress reports, worker threads and
 * timed locks. Most tests queue small routines or lambdas that append a character to a shared
 * string, let frames run, and then compare the string with the exact order expected. What a test
 * queues on the dispatcher runs only while frames or direct calls to the dispatcher run it, so the
 * checks made before that see the queues still full. The threading tests at the end start real
 * workers, so they wait in real time or on the work item and guard what several threads write with
 * a mutex.
 */
#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/threading/CoroutineScheduler.h"
#include "foundation/threading/ProgressReport.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/threading/TimedLock.h"
#include "runtime/Log.h"
#include "runtime/threading/Tasks.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using namespace Vessa::Threading;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

class Dispatching : public FoundationTest {
protected:
    Dispatching() { RunFrames(); }

    // Appends before it yields, so each resume leaves one letter, and one further resume after the
    // last letter ends the routine. The count is a by-value parameter and so lives in the
    // coroutine, which lets several repeats run side by side.
    Routine Repeat(char letter, int steps)
    {
        for (; steps > 0; --steps) {
            Trail += letter;
            co_yield Nothing{};
        }
    }

    /// How many frames lie between a step that yields this and the next.
    int FramesWaitedFor(Yield wait)
    {
        // Shared with the routine rather than a plain local, since the routine lives in the
        // dispatcher's queue and may outlast this call if the wait gives up.
        const auto frames = New<std::vector<int>>();
        Dispatcher()->EnqueueOnMainThread(NoteFrames(frames, std::move(wait)));
        EXPECT_TRUE(RunUntil([&] { return frames->size() == 2; }));
        return frames->back() - frames->front();
    }

    // Static with its arguments by value, so the coroutine owns what it touches across the yield
    // and needs no fixture.
    static Routine NoteFrames(Ptr<std::vector<int>> frames, Yield wait)
    {
        frames->push_back(Time::FrameCount());
        co_yield wait;
        frames->push_back(Time::FrameCount());
    }

    std::string Trail;
};

using DispatchingThreads = Dispatching;

// Answers true from the third poll on. The count of polls thereby becomes a count of frames in the
// test that yields it.
struct DoneAtThirdPoll : Operation {
    bool IsDone() override { return ++Polls >= 3; }
    int Polls = 0;
};

// Its endless routine never finishes by itself, so only a removal can release what the routine
// holds.
struct Ticker : Object {
    Routine Tick()
    {
        for (;;)
            co_yield EndOfFrame{};
    }
    TaskNode Node;
};

}

TEST_F(Dispatching, TakesTurnsOfFiveStepsWithTheSuperQueueFirst)
{
    Dispatcher()->EnqueueOnMainThread(Repeat('a', 7));
    Dispatcher()->EnqueueOnMainThread([&] { Trail += 'b'; });
    Dispatcher()->ExecuteOnMainThread(Repeat('S', 6));
    // On the main thread this runs at once instead of queuing, which is why the dump below lists
    // three tasks and not four.
    Dispatcher()->InvokeOrEnqueueOnMainThread([&] { Trail += '!'; });
    EXPECT_EQ(Trail, "!");
    EXPECT_THAT(Dispatcher()->DumpTaskNodes(), testing::MatchesRegex("(TaskQueue\\[[01]\\]: [0-9A-F]+\n){3}"))
        << "the super queue's task and then the main queue's two";
    RunFrames();
    // The super queue is emptied first: five S, then the sixth in a second turn. The main queue
    // then gives a its five steps, puts it behind b, and comes back for the remaining two.
    EXPECT_EQ(Trail, "!SSSSSSaaaaabaa");
    EXPECT_EQ(Dispatcher()->GetActiveCount(), 0);
    EXPECT_EQ(Dispatcher()->DumpTaskNodes(), "");
}

TEST_F(Dispatching, EachYieldWaitsItsOwnNumberOfFrames)
{
    EXPECT_EQ(FramesWaitedFor(Nothing{}), 0);
    // A yielded routine is not run as a nested one: it costs no frame, and the empty trail shows
    // that its letter was never appended.
    EXPECT_EQ(FramesWaitedFor(Repeat('n', 1)), 0);
    EXPECT_EQ(Trail, "");
    EXPECT_EQ(FramesWaitedFor(EndOfFrame{}), 2);
    // The length plays no part here: ten seconds wait the same two frames as the end of a frame.
    // Only ContinueAfterSeconds measures time.
    EXPECT_EQ(FramesWaitedFor(WaitSeconds{10}), 2);
    EXPECT_EQ(FramesWaitedFor(ContinueAfterSeconds{0}), 1);
    // Thirty frames fit steps of a thirtieth of a second: 29 of them make about 0.967, still short
    // of 0.99, and the thirtieth reaches 1.0.
    EXPECT_EQ(FramesWaitedFor(ContinueAfterSeconds{0.99f}), 30);
    EXPECT_EQ(FramesWaitedFor(Ptr<Operation>(New<DoneAtThirdPoll>())), 3);
}

TEST_F(Dispatching, APollingTaskCannotHoldTheFrameAndWithoutTheBudgetHasOneTurn)
{
    // With INT_MAX steps the routine is always ready to go on, so only a limit in the dispatcher
    // can end the frame.
    const auto polling = Dispatcher()->EnqueueOnMainThread(Repeat('p', INT_MAX));
    RunFrames();
    EXPECT_LE(Trail.size(), 1000u);

    Trail.clear();
    // A slice of zero still grants one step. With the threshold off as well, a task that has
    // yielded is not taken up again within the same run, so exactly one letter appears.
    polling.SetYieldSliceCount(0);
    Dispatcher()->UseDispatchThreshold = false;
    // Run is called directly here, outside RunFrames, so the frame number is moved on by hand.
    ++Dispatcher()->CurrentFrame;
    Dispatcher()->Run();
    EXPECT_EQ(Trail, "p");
}

TEST_F(Dispatching, ATaskThatRemovesItselfFinishesItsStepAndNeverCompletes)
{
    // Declared before the task because the lambda captures it by reference. It is filled in after
    // queuing, in time for the first step, which waits for RunFrames.
    TaskNode node;
    const auto item = New<TaskItem>(UIThreadDispatcher::CreateFromAction([&] {
        EXPECT_TRUE(Dispatcher()->RemoveTaskFromMainThread(node));
        Trail += 'x';
    }));
    item->Completed.Add([&] { Trail += 'c'; });
    node = Dispatcher()->EnqueueOnMainThread(item);
    RunFrames();
    EXPECT_EQ(Trail, "x");
    // A task that removed itself during its own step still answers true to a later removal, unlike
    // one taken off while it was waiting, whose second removal fails. An empty node answers false.
    EXPECT_TRUE(Dispatcher()->RemoveTaskFromMainThread(node));
    EXPECT_FALSE(Dispatcher()->RemoveTaskFromMainThread({}));
}

TEST_F(Dispatching, ARemovedTaskThatEndsOnItsFirstStepCountsAsNoTurn)
{
    TaskNode node;
    node = Dispatcher()->EnqueueOnMainThread([&] { Dispatcher()->RemoveTaskFromMainThread(node); });
    // The step does run, but RunOnce reports false because the task was gone by the time it ended.
    // The plain task below is the counterpart that reports true.
    EXPECT_FALSE(Dispatcher()->RunOnce());

    node = Dispatcher()->EnqueueOnMainThread([&] { Trail += 'k'; });
    EXPECT_TRUE(Dispatcher()->RunOnce());
    EXPECT_EQ(Trail, "k");
}

TEST_F(Dispatching, RemovesTasksOfBothQueuesAtOnceAndNoneThatMovedToAnotherQueue)
{
    // The empty node among the two real ones does not spoil the result: removing some is enough
    // for true, while a list of nothing but empty nodes gives false.
    const std::vector nodes{Dispatcher()->EnqueueOnMainThread(Repeat('m', 3)),
                            Dispatcher()->ExecuteOnMainThread(Repeat('s', 3)), TaskNode()};
    EXPECT_TRUE(UIThreadDispatcher::RemoveTasksFromMainThread(nodes));
    EXPECT_FALSE(UIThreadDispatcher::RemoveTasksFromMainThread({TaskNode()}));
    RunFrames();
    EXPECT_EQ(Trail, "");
    EXPECT_EQ(Dispatcher()->GetActiveCount(), 0);

    const auto item = New<TaskItem>(Repeat('t', 1));
    const TaskNode first = Dispatcher()->EnqueueOnMainThread(item);
    // Queuing the same item again moves it instead of duplicating it, so the node from the first
    // queuing no longer stands for a queued task.
    const TaskNode second = Dispatcher()->ExecuteOnMainThread(item);
    EXPECT_FALSE(UIThreadDispatcher::RemoveTaskFromMainThread(first)) << "the task lies in the super queue now";
    EXPECT_TRUE(UIThreadDispatcher::RemoveTaskFromMainThread(second));
}

TEST_F(Dispatching, ATaskTakenOffItsQueueHasNotFinishedAndASecondRemovalFails)
{
    const auto item = New<TaskItem>(Repeat('r', 3));
    TaskNode node = Dispatcher()->EnqueueOnMainThread(item);
    EXPECT_TRUE(UIThreadDispatcher::RemoveTaskFromMainThread(node));
    // Removal is not completion: the item keeps its unfinished state, which is what allows it to
    // be queued again below.
    EXPECT_FALSE(item->Finished());
    EXPECT_FALSE(node.IsActive());
    EXPECT_FALSE(UIThreadDispatcher::RemoveTaskFromMainThread(node));
    RunFrames();
    EXPECT_EQ(Trail, "");

    // Queued again, it starts over and can be removed once more.
    node = Dispatcher()->EnqueueOnMainThread(item);
    EXPECT_TRUE(node.IsActive());
    EXPECT_TRUE(UIThreadDispatcher::RemoveTaskFromMainThread(node));
}

TEST_F(Dispatching, HoldsARoutinesOwnerUntilTheTaskIsRemoved)
{
    auto ticker = New<Ticker>();
    const WeakPtr<Ticker> watched = ticker;
    ticker->Node = Dispatcher()->EnqueueOnMainThread(ticker->Tick());
    // Drops the test's own reference, so from here only the queued routine keeps the ticker alive.
    ticker = nullptr;
    RunFrames(3);
    // Copied out first, because the removal destroys the ticker along with its Node member, and
    // the node is needed again after the restart.
    const TaskNode node = watched->Node;
    Dispatcher()->RemoveTaskFromMainThread(node);
    EXPECT_FALSE(watched);

    Restart();
    EXPECT_FALSE(UIThreadDispatcher::Instantiated());
    // With no dispatcher left, the static call answers false for a stale node.
    EXPECT_FALSE(UIThreadDispatcher::RemoveTaskFromMainThread(node));
}

// A worker that took the dispatcher just before the game closed still hands it its answer, which then goes with it.
TEST_F(Dispatching, WorkHandedOnAfterTheGameClosedIsDroppedWithTheDispatcher)
{
    // Held across the restart as a worker would hold it. What is queued on it afterwards lands in
    // a dispatcher that no frame runs any more, so the trail stays empty.
    const auto dispatcher = Dispatcher();
    Restart();
    ASSERT_FALSE(UIThreadDispatcher::Instantiated());
    EXPECT_NO_THROW(dispatcher->EnqueueOnMainThread([&] { Trail += 'm'; }));
    EXPECT_NO_THROW(dispatcher->ExecuteOnMainThread(Repeat('s', 1)));
    RunFrames();
    EXPECT_EQ(Trail, "");
}

TEST_F(Dispatching, AFailureEndsOnlyItsTask)
{
    const auto item = New<TaskItem>(UIThreadDispatcher::CreateFromAction([] { throw StateError("broken"); }));
    Dispatcher()->ExceptionCatchedWhileRun.Add([&](std::exception_ptr) { Trail += 'd'; });
    item->Failed.Add([&](std::exception_ptr) { Trail += 'f'; });
    Dispatcher()->EnqueueOnMainThread(item);
    Dispatcher()->EnqueueOnMainThread([&] { Trail += 'n'; });
    RunFrames();
    // The dispatcher's own event comes first, then the item's, and the next task still runs in its
    // turn.
    EXPECT_EQ(Trail, "dfn");
    EXPECT_THAT(Faults::Take(), ElementsAre(testing::HasSubstr("broken")));
}

TEST_F(Dispatching, TheSchedulerStepsOnceAFrameWhateverIsYielded)
{
    CoroutineRunner::Run(Repeat('a', 2));
    CoroutineRunner::Run(UIThreadDispatcher::CreateFromAction([&] { CoroutineRunner::Run(Repeat('b', 3)); }));
    RunFrames(5);
    // Each round gives every live routine one letter: ab, ab, then b alone. The routine started
    // from inside another takes its first step before a takes its second; otherwise the trail
    // would read aabbb.
    EXPECT_EQ(Trail, "ababb");
}

TEST_F(Dispatching, AProgressReportAddsUpSharesAndNotifiesLater)
{
    const auto report = New<Vessa::ProgressReport>(
        std::vector<Vessa::ProgressReportTask>{{"a", 0.2f, "A"}, {"b", 0.3f, "B"}, {"c", 0.5f, "C"}});
    report->TaskCompleted.Add([&](const auto& task) { Trail += task.Process; });
    const auto watch = report->Watch("Progress", [&] { Trail += '%'; });
    // Progress becomes 0.5, the 0.2 of a plus the 0.3 of b, yet only b's bit is set, 1 << 1 = 2.
    // The unknown key brings no progress notice. TaskCompleted is raised during the call, while
    // watchers wait for the main thread.
    report->Report("b", 1);
    report->Report("unknown", 1);
    EXPECT_EQ(Trail, "ba");
    EXPECT_FLOAT_EQ(report->Progress(), 0.5f);
    EXPECT_EQ(report->TaskCompletedBits(), 2);
    // Without a key the value is the overall progress: 0.6 lies beyond the 0.5 that a and b make
    // up, so the current message is that of c.
    report->Report(0.6f);
    EXPECT_EQ(report->Process(), "C");
    RunFrames();
    EXPECT_EQ(Trail, "ba%%%") << "the start's zero, then one for each report";

    report->SetProgress(report->Progress()); // the same value notifies as well
    // Setting the bits directly raises no TaskCompleted and does not reach the Progress watch, so
    // only one more percent sign follows.
    report->SetTaskCompletedBits(3);
    EXPECT_EQ(Trail, "ba%%%") << "later, on the main thread";
    RunFrames();
    EXPECT_EQ(Trail, "ba%%%%");
    EXPECT_EQ(report->TaskCompletedBits(), 3);
}

// A completed task tells of itself as the first thing it does: a completion bit for each task of its key, then its
// message, and only then its progress; every set is one notice, in the order of the sets.
TEST_F(Dispatching, ACompletedTaskSetsTheBitOfEachTaskOfItsKeyAndNotifiesEachSet)
{
    const auto report = New<Vessa::ProgressReport>(
        std::vector<Vessa::ProgressReportTask>{{"x", 0.5f, "X"}, {"y", 0.25f, "Y"}, {"x", 0.25f, "X again"}});
    std::vector<std::string> notices;
    std::vector<Subscription> watches;
    for (const char* property : {"Process", "Progress", "TaskCompletedBits"})
        watches.push_back(report->Watch(property, [&notices, property] { notices.emplace_back(property); }));
    report->Report("x", 1);
    // The key x stands at positions 0 and 2, so the bits are 1 + 4 = 5. Progress counts only the
    // first x's share, 0.5 and not 0.75.
    EXPECT_EQ(report->TaskCompletedBits(), 0b101);
    EXPECT_EQ(report->Process(), "X");
    EXPECT_FLOAT_EQ(report->Progress(), 0.5f);
    RunFrames();
    EXPECT_THAT(notices, ElementsAre("Process", "Progress", "TaskCompletedBits", "TaskCompletedBits", "Process",
                                     "Process", "Progress"))
        << "the first two are the start's";
}

TEST_F(DispatchingThreads, KeepsTheOrderOfEachOfSeveralProducers)
{
    constexpr int Producers = 4, Each = 500;
    // Needs no lock: the counters are changed and read only on the main thread, by the queued
    // lambdas and by the wait below.
    std::array<int, Producers> next{};
    std::vector<Ptr<WorkItem>> producers;
    for (int producer = 0; producer < Producers; ++producer) {
        producers.push_back(ThreadService::StartThread([&next, producer] {
            EXPECT_FALSE(ThreadService::IsMainThread());
            for (int number = 0; number < Each; ++number) {
                Dispatcher()->InvokeOrEnqueueOnMainThread(
                    [&next, producer, number] { EXPECT_EQ(next[producer]++, number); });
                // Puts a task in the super queue and takes it off again from the worker, so both
                // queues change under contention while the order is being checked.
                Dispatcher()->RemoveTaskFromMainThread(Dispatcher()->ExecuteOnMainThread([] {}));
                Dispatcher()->GetActiveCount();
            }
        }));
    }
    EXPECT_TRUE(AwaitInRealTime([&] { return std::ranges::count(next, Each) == Producers; }, 60));
    // The last number can arrive while its producer is still busy with its final removal, so the
    // threads are awaited too.
    WorkItem::WaitAll(producers);
}

// The breadcrumb of a failure tells where the work was queued: after a blank line for plain work, after a single line
// break for work that returns a value.
TEST_F(DispatchingThreads, AFailedWorkLeavesABreadcrumbOfWhereItWasQueued)
{
    std::mutex mutex;
    std::vector<std::string> crumbs;
    Vessa::Diagnostics::CrashTrail::SetSinks({.BreadCrumb = [&](const std::string& text) {
        std::lock_guard lock(mutex);
        crumbs.push_back(text);
    }});
    // Awaited before the second work starts, which fixes the order of the two breadcrumbs.
    const auto plain = ThreadService::StartThread([] { throw StateError("plain"); });
    EXPECT_THROW(plain->Wait(), StateError);
    const auto valued = ThreadService::StartThread([]() -> int { throw StateError("valued"); });
    EXPECT_THROW(valued->Result(), StateError);
    size_t faults = 0;
    // Take hands over what has gathered and empties it, so the counts are summed until both faults
    // have come in.
    EXPECT_TRUE(AwaitInRealTime([&] { return (faults += Faults::Take().size()) == 2; }, 10));
    // The sink refers to the local mutex and list, so it must be gone before they are.
    Vessa::Diagnostics::CrashTrail::SetSinks({});

    std::lock_guard lock(mutex);
    ASSERT_EQ(crumbs.size(), 2u);
    EXPECT_THAT(crumbs[0], HasSubstr(": plain\n\nGenerated from: "));
    EXPECT_THAT(crumbs[1], AllOf(HasSubstr(": valued\nGenerated from: "), Not(HasSubstr("\n\n"))));
    EXPECT_THAT(crumbs[1], testing::EndsWith("\r\n"));
}

// Quitting cancels the plain work that was queued, with a line in the log; work that returns a value goes on.
TEST_F(DispatchingThreads, CancellingAllWorkLeavesTheWorkThatReturnsAValue)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        std::lock_guard lock(mutex);
        lines.push_back(entry.Text);
    });
    std::atomic<bool> released = false;
    const auto plain = ThreadService::StartThread([&] {
        while (!released && !WorkItem::IsCurrentCanceled())
            std::this_thread::yield();
    });
    const auto valued = ThreadService::StartThread([&]() -> int {
        while (!released) {
            // A mistaken cancel would make the result 0 instead of 7, so the test would fail
            // rather than spin for ever.
            if (WorkItem::IsCurrentCanceled())
                return 0;
            std::this_thread::yield();
        }
        return 7;
    });
    ThreadService::CancelAllWork();
    EXPECT_TRUE(plain->IsCanceled());
    EXPECT_FALSE(valued->IsCanceled());
    // Set only after the cancel, so neither loop can have ended by release before the cancel
    // states are checked.
    released = true;
    EXPECT_EQ(valued->Result(), 7);
    EXPECT_TRUE(plain->WaitFor(std::chrono::seconds(10)));
    std::lock_guard lock(mutex);
    EXPECT_THAT(lines, testing::Contains(HasSubstr("Cancel All work items")));
}

TEST_F(DispatchingThreads, AWorkersErrorIsAFaultAndALockTimesOut)
{
    Monitor monitor;
    const auto held = Vessa::TimedLock::Lock(monitor);
    // The same thread may take the lock again while holding it. Both stay held to the end of the
    // test, so the worker's five milliseconds are bound to run out.
    const auto again = Vessa::TimedLock::Lock(monitor);
    const auto item = ThreadService::StartThread(
        [&] { const auto lock = Vessa::TimedLock::Lock(monitor, std::chrono::milliseconds(5)); });
    EXPECT_THROW(item->Wait(), Vessa::LockTimeoutException);
    EXPECT_THAT(Faults::Take(), ElementsAre(testing::HasSubstr("Timeout waiting for lock")));
}
