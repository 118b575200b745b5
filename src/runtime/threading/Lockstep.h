#pragma once

#include <chrono>
#include <functional>
#include <string>

class WorkItem;

/// Keeps the pools' work in step with the frames, so that a scripted run plays the same however busy the machine is.
/// While it is on, work that the main thread hands to a pool is held until the next Settle, which starts it and
/// returns once no pool has work queued or running. A loop that settles before each frame sees every result of the
/// work that the previous frame started, and never a result arriving while a frame runs. The main thread waiting for
/// work starts the least that lets the wait end, and settles it before it goes on (see Waiting).
class Lockstep {
public:
    Lockstep() = delete;

    static bool IsOn();
    /// Turning it off starts what is held.
    static void SetOn(bool on);

    /// Starts what is held (but in a wait of the main thread, see Waiting), then waits, at most `limit` of real time,
    /// until no pool has work queued or running but for stragglers: work that outlasted an earlier limit, which is not
    /// waited for again. False when the time ran out; what was still busy, by pool, is then in `busy`, and is a
    /// straggler from then on. Off, it returns at once. Each time the limit runs out, `waitOn` may grant another: work
    /// known to be under way is then waited for.
    static bool Settle(std::chrono::milliseconds limit, std::string* busy = nullptr,
                       const std::function<bool()>& waitOn = {});
    /// Starts what is held at once.
    static void Release();
    /// How the main thread settles in a wait; the frame loop sets the settling that it does between frames, so that
    /// the two wait alike. Empty, it is Settle with a limit of 5 s.
    static void SetSettling(std::function<void()> settle);

    /// Anything that waits for work holds one while it waits, naming the item when it waits for one. On the main
    /// thread in lockstep no work may end during a frame by the machine's timing. A wait for a held item starts that
    /// item alone and settles it, with what it hands on, before the wait goes on; the rest stays held until the frame
    /// is over. A wait for a pool or a group, or for an item that has not ended after that (one that needs other held
    /// work, or that a group has not yet handed to its pool), starts all that is held, and settles all of it before the
    /// frame reads on. A worker's wait for a held item, while the main thread waits, starts that item too. Elsewhere
    /// it does nothing.
    class Waiting {
    public:
        explicit Waiting(const WorkItem* item = nullptr);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        bool _settles = false;
    };

    // For pools.
    /// Holds `start`, which queues `item`, when the calling thread is the main thread and lockstep is on; false when
    /// it did not.
    static bool Holds(const WorkItem& item, std::function<void()>& start);
    /// An item has been queued on the pool of that name, or has left it, run or not. Only items queued while it is on
    /// are counted.
    static void Queued(const WorkItem& item, const std::string& pool);
    static void Left(const WorkItem& item);
};
