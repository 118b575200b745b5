/*
 * Pins who keeps an object alive and what callbacks, handles, signal handlers and routines do once
 * it is gone, then how errors are logged. Till is the owner under test: its Ring refers to it
 * weakly, and its Count routine works on its Coins, so both show what happens when the last Ptr
 * goes. Guarded counts its clean-ups, which tells a routine that was started from one that never
 * was.
 */
#include "runtime/Handle.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Routine.h"
#include "runtime/ScopeExit.h"
#include "runtime/Signal.h"

#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {
class Till : public Object {
public:
    Till() : Ring(Weak(this, &Till::Add)) {}

    int Add(int coins) { return Coins += coins; }
    void Destroy() { MarkDestroyed(); }

    Routine Count(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            ++Coins;
            co_yield Nothing{};
        }
    }

    int Coins = 0;
    std::function<int(int)> Ring;
};

// The counter comes by value, so the coroutine's own frame keeps it, and the clean-up refers to
// that copy. The clean-up exists only once the first step has entered the body.
Routine Guarded(std::shared_ptr<int> cleanUps)
{
    ScopeExit cleanUp([&] { ++*cleanUps; });
    co_yield 0.5f;
    throw StateError("late");
}
}

TEST(Lifetime, AbsentObjectsThrowWithTheirType)
{
    EXPECT_THAT([] { Ptr<Till>()->Add(1); }, testing::ThrowsMessage<NullError>(HasSubstr("Till")));
    EXPECT_THROW(WeakPtr<Till>()->Add(1), NullError);
    EXPECT_THROW(Ptr<Object>(New<Till>()).Cast<Operation>(), CastError);
}

TEST(Lifetime, WeakCallbacksWorkFromTheConstructorAndSkipAGoneOwner)
{
    auto till = New<Till>();
    auto ring = till->Ring;
    EXPECT_EQ(ring(5), 5);
    auto kept = Keep(till.get(), &Till::Add);
    till = nullptr;
    EXPECT_EQ(kept(1), 6);

    // The owner is gone when this statement ends, so the call below does nothing and gives int's
    // default, 0.
    ring = New<Till>()->Ring;
    EXPECT_EQ(ring(5), 0);
    EXPECT_THROW(Till(), StateError);
}

TEST(Lifetime, HandlesGoFalseButKeepTheirIdentity)
{
    auto till = New<Till>();
    Handle<Till> handle = till;
    Handle<Till> same = handle;
    EXPECT_TRUE(handle == till.get());
    till->Destroy();
    EXPECT_FALSE(handle);
    // The variable till still holds the object here: being marked destroyed is enough to silence
    // its weak callback.
    EXPECT_EQ(till->Ring(1), 0);
    till = nullptr;
    EXPECT_THROW(handle->Add(1), NullError);
    EXPECT_TRUE(handle == same);
    EXPECT_FALSE(handle == Handle<Till>(New<Till>()));
}

TEST(Signal, RaisesOverASnapshotButHonoursDroppedTokens)
{
    auto signal = std::make_unique<Signal<>>();
    std::string order;
    Subscription second;
    // Of the snapshot a, b, c, the first handler drops b's token, adds x too late and destroys the
    // signal itself, and c must still be called.
    signal->Add([&] {
        order += 'a';
        second.Reset();
        signal->Add([&] { order += 'x'; });
        signal.reset();
    });
    second = signal->Subscribe([&] { order += 'b'; });
    signal->Add([&] { order += 'c'; });
    signal->Raise();
    EXPECT_EQ(order, "ac");
}

TEST(Signal, RemovalByOwnerAndMethodTakesOne)
{
    Signal<int> signal;
    auto till = New<Till>();
    signal.Add(till.get(), &Till::Add);
    signal.Add(till.get(), &Till::Add);
    signal.Raise(1);
    signal.Remove(till.get(), &Till::Add);
    signal.Raise(10);
    EXPECT_EQ(till->Coins, 12);
}

TEST(SignalThreads, HandlersComeAndGoWhileItIsRaised)
{
    Signal<> signal;
    std::atomic<int> calls = 0;
    auto churn = [&] {
        for (int i = 0; i < 500; ++i) {
            auto token = signal.Subscribe([&] { ++calls; });
            signal.Raise();
        }
    };
    {
        std::jthread first(churn), second(churn);
    }
    // Each thread's own token is alive when it raises, which makes 2 × 500 calls at least;
    // handlers of the other thread may add more.
    EXPECT_GE(calls, 1000);
    EXPECT_TRUE(signal.IsEmpty());
}

TEST(Routine, StartsLateThrowsFromTheStepAndCleansUpWhenDropped)
{
    auto cleanUps = std::make_shared<int>();
    Routine routine = Guarded(cleanUps);
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(std::get<float>(routine.Current()), 0.5f);
    EXPECT_THROW(routine.Step(), StateError);
    EXPECT_FALSE(routine.Step());

    // Dropped after one step, it cleans up; the next one never started, so it has nothing to undo.
    // With the one that threw, that makes 2.
    Guarded(cleanUps).Step();
    Guarded(cleanUps);
    EXPECT_EQ(*cleanUps, 2);
}

TEST(Routine, EndsWithItsOwnerUnlessItKeepsIt)
{
    // The Till dies as the lambda returns, so the routine ends instead of running on a dead
    // object.
    EXPECT_FALSE([] { return New<Till>()->Count(3); }().Step());

    auto till = New<Till>();
    WeakPtr<Till> watcher = till;
    Routine kept = till->Count(3).KeepOwner();
    till = nullptr;
    EXPECT_TRUE(kept.Step());
    kept.RunToEnd();
    EXPECT_FALSE(watcher);
}

TEST(Log, AnErrorAtABoundaryEndsThatCallOnly)
{
    std::vector<LogKind> kinds;
    auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        kinds.push_back(entry.Kind);
        // Writing from within a listener does not reach that listener again, or this line would
        // call itself without end.
        Log::Info("not heard {}", "again");
    });
    bool hasRun = false;
    MainThread::Post([] {
        try {
            throw FileError("inner {}", 1);
        } catch (const FileError&) {
            throw StateError("outer");
        }
    });
    MainThread::Post([&] { hasRun = true; });
    MainThread::Drain();
    EXPECT_TRUE(hasRun);
    EXPECT_THAT(kinds, ElementsAre(LogKind::Exception));
    EXPECT_THAT(Faults::Take(), ElementsAre(HasSubstr("StateError: outer ---> FileError: inner 1")));
}

TEST(Log, AHandedOverErrorIsLoggedWholeAndAnEmptyOneNotAtAll)
{
    std::vector<std::string> texts;
    auto listening = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Kind == LogKind::Exception)
            texts.push_back(entry.Text);
    });
    std::exception_ptr nested;
    try {
        try {
            throw FileError("inner {}", 1);
        } catch (const FileError&) {
            throw StateError("outer");
        }
    } catch (...) {
        nested = std::current_exception();
    }
    Log::Exception(nested);
    // An int is no std::exception and has no message, hence the fixed text.
    Log::Exception(std::make_exception_ptr(42));
    Log::Exception(std::exception_ptr());
    EXPECT_THAT(texts, ElementsAre(HasSubstr("StateError: outer ---> FileError: inner 1"), "Unknown error"));
}
