#include "runtime/threading/Lockstep.h"

#include "runtime/MainThread.h"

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

struct State {
    std::mutex Mutex;
    std::condition_variable Left;
    /// Read without the lock, so that pools pay nothing while it is off.
    std::atomic<bool> On = false;
    std::atomic<int> Tracked = 0;
    std::vector<std::function<void()>> Held;
    std::map<const WorkItem*, InFlight> Items;
    int Waited = 0;

    bool IsQuiet() const { return Waited == 0; }
};

// Never destroyed: workers may still leave their pools after `main` has returned.
State& TheState()
{
    static auto* state = new State;
    return *state;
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
    Release();
    State& state = TheState();
    std::unique_lock lock(state.Mutex);
    const auto isQuiet = [&] { return state.IsQuiet(); };
    if (!state.On || state.Left.wait_for(lock, limit, isQuiet))
        return true;
    while (waitOn) {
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
    std::vector<std::function<void()>> held;
    {
        State& state = TheState();
        const std::lock_guard lock(state.Mutex);
        held.swap(state.Held);
    }
    for (const auto& start : held)
        start();
}

void Lockstep::BeforeWaiting()
{
    if (MainThread::IsCurrent())
        Release();
}

bool Lockstep::Holds(std::function<void()>& start)
{
    State& state = TheState();
    if (!state.On || !MainThread::IsCurrent())
        return false;
    const std::lock_guard lock(state.Mutex);
    if (!state.On)
        return false;
    state.Held.push_back(std::move(start));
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
