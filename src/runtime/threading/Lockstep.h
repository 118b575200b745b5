#pragma once

#include <chrono>
#include <functional>
#include <string>

class WorkItem;

/// Keeps the pools' work in step with the frames, so that a scripted run plays the same however busy the machine is.
/// While it is on, work that the main thread hands to a pool is held until the next Settle, which starts it and
/// returns once no pool has work queued or running. A loop that settles before each frame sees every result of the
/// work that the previous frame started, and never a result arriving while a frame runs. The main thread waiting for
/// a work item or a pool starts what is held, so that it does not wait for ever.
class Lockstep {
public:
    Lockstep() = delete;

    static bool IsOn();
    /// Turning it off starts what is held.
    static void SetOn(bool on);

    /// Starts what is held, then waits, at most `limit` of real time, until no pool has work queued or running but
    /// for stragglers: work that outlasted an earlier limit, which is not waited for again. False when the time ran
    /// out; what was still busy, by pool, is then in `busy`, and is a straggler from then on. Off, it returns at once.
    /// Each time the limit runs out, `waitOn` may grant another: work known to be under way is then waited for.
    static bool Settle(std::chrono::milliseconds limit, std::string* busy = nullptr,
                       const std::function<bool()>& waitOn = {});
    /// Starts what is held at once.
    static void Release();
    /// Anything that waits for work calls it first: on the main thread it starts what is held.
    static void BeforeWaiting();

    // For pools.
    /// Holds `start` when the calling thread is the main thread and lockstep is on; false when it did not.
    static bool Holds(std::function<void()>& start);
    /// An item has been queued on the pool of that name, or has left it, run or not. Only items queued while it is on
    /// are counted.
    static void Queued(const WorkItem& item, const std::string& pool);
    static void Left(const WorkItem& item);
};
