/*
 * Parks the work that the main thread hands out and counts what the pools have in flight, so that
 * a settle can wait for both to drain. Holds stores a start function; Release, or StartHeld for
 * one item, takes it out under the lock and runs it afterwards. The pool then reports the item
 * through Queued and Left, and Settle sleeps until the count that those two keep is zero. All of
 * it shares one State behind one mutex.
 */
#include "runtime/threading/Lockstep.h"

#include "runtime/Log.h"
#include "runtime/MainThread.h"

#include "runtime/threading/WorkItem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct InFlight {
    std::string Pool;
    bool Straggler = false;
};

struct HeldWork {
    // Compared by address alone. The start function that a pool passes in owns a Ptr to the item,
    // which keeps the address valid while it is held.
    const WorkItem* Item;
    std::function<void()> Start;
};

struct State {
    std::mutex Mutex;
    std::condition_variable Left;
    /// Read without the lock, so that pools pay nothing while it is off.
    std::atomic<bool> On = false;
    // The size of Items, kept as an atomic so that Left can return without the lock when nothing
    // is tracked.
    std::atomic<int> Tracked = 0;
    std::vector<HeldWork> Held;
    std::map<const WorkItem*, InFlight> Items;
    // The entries of Items that are not stragglers: with three in flight, one of them a straggler,
    // this is 2 and Tracked is 3.
    int Waited = 0;
    std::function<void()> Settling;
    /// Whether the main thread is inside a wait.
    std::atomic<bool> MainWaits = false;

    bool IsQuiet() const { return Waited == 0; }
};

// Never destroyed: workers may still leave their pools after `main` has returned.
State& TheState()
{
    static auto* state = new State;
    return *state;
}

/// Starts the item alone; false when it is not held.
bool StartHeld(const WorkItem& item)
{
    std::function<void()> start;
    {
        State& state = TheState();
        const std::lock_guard lock(state.Mutex);
        const auto found = std::ranges::find(state.Held, &item, &HeldWork::Item);
        if (found == state.Held.end())
            return false;
        start = std::move(found->Start);
        state.Held.erase(found);
    }
    // Runs after the lock is let go, because starting the item leads to Queued, which takes the
    // same mutex.
    start();
    return true;
}

void SettleInAWait()
{
    std::function<void()> settle;
    {
        State& state = TheState();
        const std::lock_guard lock(state.Mutex);
        settle = state.Settling;
    }
    Boundary("the settling of a wait", [&] {
        if (settle)
            settle();
        else if (std::string busy; !Lockstep::Settle(std::chrono::seconds(5), &busy))
            Log::Warning("Background work is still under way after a wait of 5 s: {}", busy);
    });
}

}

bool Lockstep::IsOn()
{
    return TheState().On;
}

void Lockstep::SetOn(bool on)
{
    {
        State& state = TheState();
        const std::lock_guard lock(state.Mutex);
        state.On = on;
    }
    if (!on)
        Release();
}

bool Lockstep::Settle(std::chrono::milliseconds limit, std::string* busy, const std::function<bool()>& waitOn)
{
    State& state = TheState();
    // In a wait of the main thread the rest must stay held; the Waiting has already started what
    // it needs.
    if (!state.MainWaits || !MainThread::IsCurrent())
        Release();
    std::unique_lock lock(state.Mutex);
    const auto isQuiet = [&] { return state.IsQuiet(); };
    if (!state.On || state.Left.wait_for(lock, limit, isQuiet))
        return true;
    while (waitOn) {
        // The callback is foreign code and may take long or call back into Lockstep, so it runs
        // without the lock.
        lock.unlock();
        const bool more = waitOn();
        lock.lock();
        if (!more)
            break;
        if (state.Left.wait_for(lock, limit, isQuiet))
            return true;
    }
    std::map<std::string, int> counts;
    for (auto& [item, flight] : state.Items) {
        if (!flight.Straggler) {
            // Taken off the count once, here; Left checks the mark so as not to subtract the item
            // again. Two items of a pool "B" and one of "A" give the text "A 1, B 2", since the
            // map sorts by name.
            flight.Straggler = true;
            --state.Waited;
            ++counts[flight.Pool];
        }
    }
    if (busy) {
        busy->clear();
        for (const auto& [pool, count] : counts)
            *busy += (busy->empty() ? "" : ", ") + pool + " " + std::to_string(count);
    }
    return false;
}

void Lockstep::Release()
{
    std::vector<HeldWork> held;
    {
        State& state = TheState();
        const std::lock_guard lock(state.Mutex);
        held.swap(state.Held);
    }
    for (const auto& work : held)
        work.Start();
}

void Lockstep::SetSettling(std::function<void()> settle)
{
    State& state = TheState();
    const std::lock_guard lock(state.Mutex);
    state.Settling = std::move(settle);
}

Lockstep::Waiting::Waiting(const WorkItem* item)
{
    State& state = TheState();
    if (!state.On)
        return;
    if (!MainThread::IsCurrent()) {
        // Part of what the main thread waits for.
        if (item && state.MainWaits)
            StartHeld(*item);
        return;
    }
    // The settling does not wait again.
    if (state.MainWaits || (item && item->IsCompleted()))
        return;
    _settles = true;
    state.MainWaits = true;
    if (item) {
        StartHeld(*item);
        SettleInAWait();
        if (item->IsCompleted())
            return;
    }
    Release();
}

Lockstep::Waiting::~Waiting()
{
    if (!_settles)
        return;
    // Settles while MainWaits is still set, so that Settle leaves the held work alone and a nested
    // Waiting does nothing.
    SettleInAWait();
    TheState().MainWaits = false;
}

bool Lockstep::Holds(const WorkItem& item, std::function<void()>& start)
{
    State& state = TheState();
    if (!state.On || !MainThread::IsCurrent())
        return false;
    const std::lock_guard lock(state.Mutex);
    // Asked again under the lock: SetOn(false) clears the flag under it and then releases, so an
    // item pushed after that would stay held with nothing due to start it.
    if (!state.On)
        return false;
    state.Held.push_back({&item, std::move(start)});
    return true;
}

void Lockstep::Queued(const WorkItem& item, const std::string& pool)
{
    State& state = TheState();
    if (!state.On)
        return;
    const std::lock_guard lock(state.Mutex);
    if (state.Items.try_emplace(&item, InFlight{pool}).second) {
        ++state.Waited;
        ++state.Tracked;
    }
}

void Lockstep::Left(const WorkItem& item)
{
    State& state = TheState();
    // Asks for tracked items and not for On, so that work queued before lockstep was turned off is
    // still counted out.
    if (state.Tracked == 0)
        return;
    const std::lock_guard lock(state.Mutex);
    const auto found = state.Items.find(&item);
    if (found == state.Items.end())
        return;
    if (!found->second.Straggler)
        --state.Waited;
    state.Items.erase(found);
    --state.Tracked;
    state.Left.notify_all();
}
