/*
 * Runs pools, groups, timers, lockstep mode, locks and sockets on real threads. Gates and latches
 * force the order a test depends on; Eventually and Hang give slow threads time for what must
 * happen, while a check that something does not happen sleeps briefly and then looks. Lockstep and
 * the virtual clock are set through static calls and would carry over, so a test that turns them
 * on turns them off at its end. In lockstep, work queued by the main thread is held until a
 * settling, a wait for it or the end of the mode starts it.
 */
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/sockets/TcpSocket.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/ManualResetEvent.h"
#include "runtime/threading/ReadWriteLock.h"
#include "runtime/threading/Tasks.h"
#include "runtime/threading/Timer.h"
#include "runtime/threading/WorkGroup.h"
#include "runtime/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <latch>
#include <netinet/in.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// The limit on a wait for what must happen. It stands only for a hang: on a busy machine under the sanitizers a
/// thread can wait seconds for its turn.
constexpr auto Hang = 60s;

// Asks every 2 ms until the condition holds or the time is up. The condition is asked once more
// for the result, so it has to go on holding once it does.
bool Eventually(const std::function<bool()>& condition)
{
    for (const auto end = std::chrono::steady_clock::now() + Hang;
         !condition() && std::chrono::steady_clock::now() < end;)
        CurrentThread::Sleep(2ms);
    return condition();
}

class LoopbackListener {
public:
    LoopbackListener()
    {
        // Port 0 lets the system pick a free port, which getsockname reads back below, so that
        // parallel runs do not collide.
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        socklen_t size = sizeof address;
        bind(_handle, reinterpret_cast<sockaddr*>(&address), size);
        // The backlog completes a connection before anyone accepts it; the tests connect first and
        // accept later or not at all.
        listen(_handle, 4);
        getsockname(_handle, reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(_handle); }

    int Accept() const { return accept(_handle, nullptr, nullptr); }

    int Port = 0;

private:
    int _handle = socket(AF_INET, SOCK_STREAM, 0);
};

}

TEST(PoolThreads, StartsItemsByPriorityAndThenInOrder)
{
    using enum WorkItemPriority;
    ThreadPool pool({.MaxThreads = 1});
    ManualResetEvent gate;
    // Keeps the only worker busy until all four letters are queued; otherwise the first could
    // start before the others were there to be ranked. b and d are equal and keep their order.
    pool.Queue([&] { gate.Wait(); }, Highest);
    std::string order;
    std::vector<Ptr<WorkItem>> items;
    for (const auto& [letter, priority] : {std::pair{'a', Lowest}, {'b', Normal}, {'c', Highest}, {'d', Normal}})
        items.push_back(pool.Queue([&order, letter] { order += letter; }, priority));
    gate.Set();
    WorkItem::WaitAll(items);
    EXPECT_EQ(order, "cbda");
}

TEST(PoolThreads, GrowsWhileItsWorkersAreBlockedAndShrinksWhenIdle)
{
    ThreadPool pool(
        {.Name = "Loader", .MinThreads = 1, .MaxThreads = 4, .IdleTimeout = 20ms, .Priority = ThreadPriority::Lowest});
    // No item ends until four run at once, so with fewer threads than that WaitAll would never
    // return.
    std::latch together(4);
    std::vector<Ptr<WorkItem>> items;
    for (int count = 0; count < 4; ++count)
        items.push_back(pool.Queue([&] { together.arrive_and_wait(); }));
    WorkItem::WaitAll(items);
    EXPECT_TRUE(Eventually([&] { return pool.ActiveThreads() == 1; }));
    EXPECT_EQ(pool.Queue(CurrentThread::Name)->Result(), "Loader");
    EXPECT_EQ(pool.Queue(CurrentThread::Priority)->Result(), ThreadPriority::Lowest);
    // A new priority reaches the threads that are there, item by item.
    pool.SetPriority(ThreadPriority::Highest);
    EXPECT_EQ(pool.Priority(), ThreadPriority::Highest);
    EXPECT_EQ(pool.Queue(CurrentThread::Priority)->Result(), ThreadPriority::Highest);
    EXPECT_EQ(CurrentThread::Name(), "VantorMain");
    EXPECT_FALSE(CurrentThread::TrySetName("Other"));
}

TEST(PoolThreads, AnErrorReachesTheHandlerAndWhoeverWaitsForThatItem)
{
    std::atomic<int> handled = 0;
    ThreadPool pool({.OnError = [&](std::exception_ptr) { ++handled; }});
    const auto item = pool.Queue([]() -> int { throw FileError("gone"); });
    // WaitAll does not rethrow; the item's own Result does. The count below is read without a
    // wait, so the handler has to have run before the item counts as ended.
    WorkItem::WaitAll({item});
    EXPECT_TRUE(item->IsCompleted());
    EXPECT_THROW(item->Result(), FileError);
    EXPECT_EQ(handled, 1);
}

TEST(PoolThreads, WhatTheSharedPoolsWorkThrowsIsAFaultAndStaysInItsItem)
{
    const auto item = Tasks::Run([]() -> int { throw FileError("the save is gone"); });
    EXPECT_THROW(item->Result(), FileError);
    EXPECT_TRUE(Eventually(Faults::Any));
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("A task failed: FileError: the save is gone")));
    EXPECT_EQ(Tasks::Run([] { return 7; })->Result(), 7) << "the pool goes on";
}

TEST(PoolThreads, CancellingIsCooperativeAndLeavesThePoolUsable)
{
    ThreadPool pool({.MaxThreads = 1});
    ManualResetEvent started;
    const auto running = pool.Queue([&] {
        started.Set();
        Eventually(WorkItem::IsCurrentCanceled);
    });
    const auto queued = pool.Queue([] { ADD_FAILURE(); });
    // Cancelling has to meet an item that is under way; the other cannot have started, as the one
    // worker is taken.
    started.Wait();
    pool.CancelAll();
    EXPECT_FALSE(WorkItem::IsCurrentCanceled());
    EXPECT_THROW(running->Wait(), StateError);
    EXPECT_THROW(queued->Wait(), StateError);
    EXPECT_EQ(pool.Queue([] { return 7; })->Result(), 7);
}

TEST(PoolThreads, ShutsDownAndGoesWhileAWorkerIsStuck)
{
    // Shared and captured by value, because the stuck worker goes on using it after the pool is
    // gone.
    const auto gate = New<ManualResetEvent>();
    Ptr<WorkItem> stuck;
    {
        ThreadPool pool({});
        ManualResetEvent started;
        stuck = pool.Queue([gate, &started] {
            started.Set();
            gate->Wait();
        });
        started.Wait();
        // Waits no longer than 10 ms, then leaves the worker behind; the pool's destructor must
        // not wait for it either, or the block would never end.
        pool.Shutdown(10ms);
        EXPECT_TRUE(pool.IsShutDown());
        EXPECT_TRUE(pool.Queue([] {})->IsCanceled());
    }
    EXPECT_FALSE(stuck->IsCompleted());
    gate->Set();
    EXPECT_TRUE(stuck->WaitFor(Hang));
}

TEST(PoolThreads, ReopenedAfterShutdownRunsWorkAgain)
{
    ThreadPool pool({.MinThreads = 2});
    pool.Shutdown(1s);
    EXPECT_TRUE(pool.Queue([] {})->IsCanceled());
    pool.Reopen();
    EXPECT_FALSE(pool.IsShutDown());
    EXPECT_EQ(pool.Queue([] { return 7; })->Result(), 7);
    EXPECT_TRUE(Eventually([&] { return pool.ActiveThreads() == 2; }));
}

TEST(GroupThreads, KeepsItsLimitAndGoesIdleOnceThoughItemsFail)
{
    ThreadPool pool({.MaxThreads = 8});
    WorkGroup group(pool, 2, WorkGroup::Begin::Suspended);
    std::atomic<int> running = 0, done = 0, idle = 0;
    group.Idle().Add([&] { ++idle; });
    for (int count = 0; count < 20; ++count) {
        group.Queue([&] {
            EXPECT_LE(++running, 2);
            CurrentThread::Sleep(1ms);
            --running;
            ++done;
            throw StateError("failed");
        });
    }
    EXPECT_FALSE(group.WaitForIdle(5ms));
    EXPECT_EQ(done, 0);
    group.Start();
    group.WaitForIdle();
    EXPECT_EQ(done, 20);
    // Read without a wait: the event has to be raised, once, before WaitForIdle returns.
    EXPECT_EQ(idle, 1);
}

TEST(GroupThreads, CancelDropsOnlyTheQueuedItems)
{
    ThreadPool pool({});
    WorkGroup group(pool, 1);
    ManualResetEvent gate;
    const auto first = group.Queue([&] { gate.Wait(); });
    const auto second = group.Queue([] {});
    // With a limit of 1 the second item is still with the group and is dropped; the first has gone
    // to the pool and runs to its end.
    group.Cancel();
    gate.Set();
    group.WaitForIdle();
    EXPECT_FALSE(first->IsCanceled());
    EXPECT_TRUE(second->IsCanceled());
}

TEST(TimerThreads, FollowsTheVirtualClock)
{
    Clock::UseVirtual(DateTime(2030, 1, 1));
    // One frame: in this test time moves only here, and the timers fire only in the poll.
    const auto pass = [](double seconds) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        Timer::Poll();
    };
    std::string calls;
    Timer timer(1s, Timer::Mode::Repeating, [&] { calls += 't'; }, Timer::FiresOn::MainThread);
    timer.Start();
    pass(0.9);
    // Setting the interval restarts the count, even with the same value: 0.9 + 0.9 s is past 1 s,
    // yet nothing fires.
    timer.SetInterval(1s);
    pass(0.9);
    EXPECT_EQ(calls, "");
    // An hour holds 3600 intervals, but one poll makes one call.
    pass(3600);
    EXPECT_EQ(calls, "t");
    timer.Stop();

    Tasks::Delay(20ms, [&] {
        calls += 'a';
        // Added during a poll, it waits for the next one even with no delay. The two outer delays
        // run by due time, b at 10 ms before a at 20.
        Tasks::Delay(0ms, [&] { calls += 'c'; });
        throw StateError("unawaited");
    });
    Tasks::Delay(10ms, [&] { calls += 'b'; });
    pass(5);
    EXPECT_EQ(calls, "tab");
    const auto faults = Faults::Take();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_THAT(faults[0], testing::HasSubstr("unawaited"));
    pass(0);
    EXPECT_EQ(calls, "tabc");
    EXPECT_THROW(timer.SetInterval(0ms), ArgumentError);
    Clock::UseReal();
}

TEST(TimerThreads, FiresOnAPoolThreadWhileNoFrameRuns)
{
    const auto fired = New<ManualResetEvent>();
    Timer timer(5ms, Timer::Mode::Once, [fired] {
        EXPECT_FALSE(MainThread::IsCurrent());
        fired->Set();
    });
    timer.Start();
    EXPECT_TRUE(fired->Wait(Hang));
    // The timer has to stop before its call runs, or this could still see it running.
    EXPECT_FALSE(timer.IsRunning());
}

TEST(LockstepThreads, HoldsTheMainThreadsWorkUntilItSettlesAndThenWaitsForWhatThatWorkStarts)
{
    ThreadPool pool({.Name = "Lockstep"});
    Lockstep::SetOn(true);
    std::atomic<int> ended = 0;
    const auto first = pool.Queue([&] {
        // Work that a worker hands on is not held, and settling waits for it too.
        pool.Queue([&] {
            CurrentThread::Sleep(20ms);
            ++ended;
        });
        ++ended;
    });
    // Queued from a thread that is neither the main one nor a worker, so it is not held: 10
    // arrives while the held item has added nothing.
    std::thread([&] { pool.Queue([&] { ended += 10; }); }).join();
    EXPECT_TRUE(Eventually([&] { return ended == 10; }));
    CurrentThread::Sleep(20ms);
    EXPECT_FALSE(first->IsCompleted());

    EXPECT_TRUE(Lockstep::Settle(Hang));
    EXPECT_EQ(ended, 12);
    Lockstep::SetOn(false);
}

TEST(LockstepThreads, TheMainThreadWaitingForHeldWorkStartsIt)
{
    ThreadPool pool({.Name = "Lockstep"});
    Lockstep::SetOn(true);
    EXPECT_EQ(pool.Queue([] { return 7; })->Result(), 7);
    std::atomic<int> ran = 0;
    pool.Queue([&] { ++ran; });
    EXPECT_TRUE(pool.WaitForIdle(Hang));
    WorkGroup group(pool, 2);
    group.Queue([&] { ++ran; });
    EXPECT_TRUE(group.WaitForIdle(Hang));
    EXPECT_EQ(ran, 2);
    // An item that its group has not yet handed to the pool.
    WorkGroup single(pool, 1);
    single.Queue([&] { ++ran; });
    // With a limit of 1 this item stays with the group until the one before it ends, so the wait
    // has to get both run: 2 + 2 = 4.
    single.Queue([&] { ++ran; })->Wait();
    EXPECT_EQ(ran, 4);

    // Turned off, it starts what it holds.
    const auto last = pool.Queue([&] { ++ran; });
    Lockstep::SetOn(false);
    EXPECT_TRUE(Eventually([&] { return last->IsCompleted(); }));
    EXPECT_EQ(ran, 5);
}

namespace {

/// Plays frames as a script does: each settles first, as the frame loop's settling, which it also lends to the waits
/// within a frame; `frame` is the frame's own logic.
void PlayFrames(int count, const std::function<void()>& settle, const std::function<void(int)>& frame)
{
    Lockstep::SetOn(true);
    Lockstep::SetSettling(settle);
    for (int number = 1; number <= count; ++number) {
        // Settling first means that what one frame queues has ended by the time the next frame's
        // logic looks.
        settle();
        frame(number);
    }
    Lockstep::SetSettling({});
    Lockstep::SetOn(false);
}

}

TEST(LockstepThreads, AWaitInAFrameStartsNoOtherWorkHoweverFastItsWorkerIs)
{
    // Frame 1 hands over two items and waits for the second; the logic reads the first's result, which it hands on to
    // an item of its own, later in each frame. Its worker is fast, or slow: it ends only once the frames settle. The
    // waited item gives it a moment to end first, as the rest of a frame would.
    const auto frameThatSees = [](bool slow) {
        ThreadPool pool({.Name = "Lockstep"});
        const auto mayEnd = New<ManualResetEvent>();
        const auto ended = New<ManualResetEvent>();
        const auto result = std::make_shared<std::atomic<int>>(0);
        int seenAt = 0;
        PlayFrames(
            3,
            [mayEnd] {
                mayEnd->Set();
                EXPECT_TRUE(Lockstep::Settle(Hang));
            },
            [&](int frame) {
                if (frame == 1) {
                    // The settling before frame 1 has already opened the gate, so the slow case
                    // has to close it again.
                    slow ? mayEnd->Reset() : mayEnd->Set();
                    pool.Queue([&pool, mayEnd, ended, result] {
                        mayEnd->Wait();
                        pool.Queue([ended, result] {
                            *result = 7;
                            ended->Set();
                        });
                    });
                    // Gives 6 when the first item's chain has not ended within 300 ms, and 5 if it
                    // has. It must be 6 even for the fast worker, as this wait may start no item
                    // but its own.
                    EXPECT_EQ(pool.Queue([ended] { return ended->Wait(300ms) ? 5 : 6; })->Result(), 6);
                }
                if (seenAt == 0 && *result == 7)
                    seenAt = frame;
            });
        return seenAt;
    };
    EXPECT_EQ(frameThatSees(false), 2);
    EXPECT_EQ(frameThatSees(true), 2);
}

TEST(LockstepThreads, AWaitInAFrameStartsWhatTheWaitedItemNeedsAndSettlesWhatItHandsOn)
{
    ThreadPool pool({.Name = "Lockstep"});
    std::atomic<int> result = 0;
    std::atomic<bool> otherRan = false;
    int seenAt = 0;
    PlayFrames(
        2, [] { EXPECT_TRUE(Lockstep::Settle(Hang)); },
        [&](int frame) {
            if (frame == 1) {
                const auto needed = pool.Queue([] { return 3; });
                pool.Queue([&] { otherRan = true; });
                const auto waited = pool.Queue([&pool, &result, needed] {
                    // The capture is evaluated inside the waited item, so it is a worker's wait
                    // that gets the held item it needs started.
                    pool.Queue([&result, value = needed->Result()] { result = value * 2; });
                    return needed->Result();
                });
                EXPECT_EQ(waited->Result(), 3);
                // Read straight after the wait: 3 × 2 is there only if the wait also covered the
                // item handed on.
                EXPECT_EQ(result, 6);
                EXPECT_FALSE(otherRan);
            }
            if (seenAt == 0 && otherRan)
                seenAt = frame;
        });
    EXPECT_EQ(seenAt, 2);
}

TEST(LockstepThreads, WorkThatOutlastsTheLimitIsNamedAndNotWaitedForAgain)
{
    ThreadPool pool({.Name = "Slow"});
    Lockstep::SetOn(true);
    const auto gate = New<ManualResetEvent>();
    const auto stuck = pool.Queue([gate] { gate->Wait(); });
    std::string busy;
    EXPECT_FALSE(Lockstep::Settle(50ms, &busy));
    EXPECT_EQ(busy, "Slow 1");

    const auto quick = pool.Queue([] {});
    // The stuck item was given up before, so this returns true although that item still runs.
    EXPECT_TRUE(Lockstep::Settle(Hang));
    EXPECT_TRUE(quick->IsCompleted());
    EXPECT_FALSE(stuck->IsCompleted());
    gate->Set();
    EXPECT_TRUE(pool.WaitForIdle(Hang));
    Lockstep::SetOn(false);
}

TEST(LockstepThreads, WorkStillUnderWayIsWaitedForAsLongAsTheCallerGrantsMoreTime)
{
    ThreadPool pool({.Name = "Slow"});
    Lockstep::SetOn(true);
    const auto gate = New<ManualResetEvent>();
    const auto slow = pool.Queue([gate] { gate->Wait(); });
    // Each limit that runs out asks for more; the work ends during the third.
    int asked = 0;
    EXPECT_TRUE(Lockstep::Settle(20ms, nullptr, [&] {
        if (++asked == 2)
            gate->Set();
        return true;
    }));
    EXPECT_TRUE(slow->IsCompleted());
    EXPECT_EQ(asked, 2);

    // Granted no more, it gives up as without the question.
    const auto gate2 = New<ManualResetEvent>();
    const auto stuck = pool.Queue([gate2] { gate2->Wait(); });
    std::string busy;
    asked = 0;
    EXPECT_FALSE(Lockstep::Settle(20ms, &busy, [&] { return ++asked < 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(busy, "Slow 1");
    gate2->Set();
    EXPECT_TRUE(pool.WaitForIdle(Hang));
    EXPECT_TRUE(stuck->IsCompleted());
    Lockstep::SetOn(false);
}

TEST(LockstepThreads, APoolTimerFiresOnlyWithAFrameAndItsCallIsHeldUntilTheNextSettling)
{
    Clock::UseVirtual(DateTime(2030, 1, 1));
    Lockstep::SetOn(true);
    std::atomic<bool> fired = false;
    Timer timer(5ms, Timer::Mode::Once, [&] { fired = true; });
    timer.Start();
    // The timer is long due, but without a poll nothing fires it; the sleep gives a wrong call
    // time to show.
    Clock::Advance(TimeSpan::FromSeconds(1));
    CurrentThread::Sleep(30ms);
    EXPECT_FALSE(fired);
    // The poll fires the timer, but its call becomes held work that waits for Settle.
    Timer::Poll();
    CurrentThread::Sleep(30ms);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(Lockstep::Settle(Hang));
    EXPECT_TRUE(fired);
    Lockstep::SetOn(false);
    Clock::UseReal();
}

TEST(LockThreads, AnUpgradedReaderWritesAlone)
{
    using enum ReadWriteLock::Mode;
    ReadWriteLock lock;
    int total = 0;
    const auto work = [&] {
        for (int count = 0; count < 200; ++count) {
            {
                const ReadWriteLock::Scope reading(lock, Read);
                EXPECT_EQ(total % 2, 0);
            }
            // One thread at a time can hold this mode, so total cannot change between reading it
            // and writing it. With plain reads two threads could see the same value and lose an
            // addition.
            const ReadWriteLock::Scope upgradeable(lock, UpgradeableRead);
            const int seen = total;
            const ReadWriteLock::Scope writing(lock, Write);
            const ReadWriteLock::Scope again(lock, Read);
            total = seen + 2;
        }
    };
    WorkItem::WaitAll({Tasks::Run(work), Tasks::Run(work), Tasks::Run(work)});
    EXPECT_EQ(total, 1200);

    const ReadWriteLock::Scope reading(lock, Read);
    // A plain reader would wait for its own release, so the lock throws instead.
    EXPECT_THROW(lock.Enter(Write), StateError);
}

TEST(SocketThreads, ExchangesBytesAndSurvivesAClosedPeer)
{
    const LoopbackListener listener;
    TcpSocket socket({.ReceiveTimeout = 20ms});
    socket.Connect(TcpSocket::Resolve("localhost").at(0), listener.Port);
    const int peer = listener.Accept();
    EXPECT_THROW(socket.ReadByte(), SocketError);

    ASSERT_EQ(write(peer, "hello", 5), 5);
    close(peer);
    ASSERT_TRUE(socket.WaitUntilReadable(Hang));
    EXPECT_EQ(socket.Available(), 5);
    EXPECT_EQ(socket.ReadTextToEnd(), "hello");
    // The first writes may still succeed, as they only fill the send buffer; the failure follows
    // once the peer's refusal is in. It must arrive as an exception, since an unhandled SIGPIPE
    // would end the process.
    EXPECT_THROW(while (true) socket.WriteText("anyone?"), SocketError);
    EXPECT_THROW(TcpSocket().Connect("127.0.0.1", 1), SocketError);
}

TEST(SocketThreads, ClosingWakesAReader)
{
    const LoopbackListener listener;
    const auto socket = New<TcpSocket>();
    const auto failed = New<ManualResetEvent>();
    // The callbacks hold the socket by value and so keep it alive. The peer sends nothing, so only
    // Close can end the receive.
    TcpSocket::BeginConnect(socket, "127.0.0.1", listener.Port, [=](std::exception_ptr) {
        TcpSocket::BeginReceive(socket, 16, [=](Bytes, std::exception_ptr failure) {
            if (failure)
                failed->Set();
        });
    });
    ASSERT_TRUE(Eventually([&] { return socket->IsConnected(); }));
    // The connection can show before the receive has begun, so Close may come first; the failure
    // has to be reported either way.
    socket->Close();
    EXPECT_TRUE(failed->Wait(Hang));
}
