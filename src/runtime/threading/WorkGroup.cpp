/*
 * Limits how many items of a group are in the pool at once. Submitted items wait in the group's
 * own queue; Feed moves them on while slots are free, and a continuation registered with the pool
 * leads back to OnItemEnded, which frees the slot and feeds again. Those continuations share
 * ownership of the core, so it outlives the WorkGroup object while work is pending. The core's
 * mutex is let go before calls into the pool, the items or the idle handlers.
 */
#include "runtime/threading/WorkGroup.h"

#include "runtime/Log.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/ThreadPool.Core.h"

#include <algorithm>

struct WorkGroup::Core : std::enable_shared_from_this<Core> {
    bool IsIdle() const { return Waiting.IsEmpty() && InPool == 0; }
    bool IsSettled() const { return IsIdle() && Announcing == 0; }

    void Feed()
    {
        std::unique_lock lock(Mutex);
        while (!Suspended && InPool < Concurrency && !Waiting.IsEmpty()) {
            const auto [item, priority] = Waiting.Pop();
            // Takes the slot before unlocking, so a second thread in Feed cannot exceed
            // Concurrency and the group does not look idle during the hand-over.
            ++InPool;
            lock.unlock();
            HandOver(item, priority);
            lock.lock();
        }
    }

    void HandOver(const Ptr<WorkItem>& item, WorkItemPriority priority)
    {
        {
            std::lock_guard lock(Pool->Mutex);
            // Registered before Submit, because the item may end on another thread at once.
            Pool->Continuations.emplace(item.get(), [group = shared_from_this()] { group->OnItemEnded(); });
        }
        Pool->Submit(item, priority);
    }

    void OnItemEnded()
    {
        std::unique_lock lock(Mutex);
        --InPool;
        AnnounceIfIdle(lock);
        lock.unlock();
        Feed();
    }

    void AnnounceIfIdle(std::unique_lock<std::mutex>& lock)
    {
        if (!IsIdle())
            return;
        // A count, not a flag: a handler may queue work that ends on another thread and announces
        // again while the first handlers still run.
        ++Announcing;
        lock.unlock();
        Boundary("WorkGroup idle handler", [this] { Idle.Raise(); });
        lock.lock();
        --Announcing;
        Settled.notify_all();
    }

    std::shared_ptr<ThreadPool::Core> Pool;
    std::mutex Mutex;
    std::condition_variable Settled;
    WorkQueue Waiting;
    Signal<> Idle;
    int Concurrency = 1;
    int InPool = 0;
    int Announcing = 0;
    bool Suspended = false;
};

WorkGroup::WorkGroup(ThreadPool& pool, int concurrency, Begin begin) : _core(std::make_shared<Core>())
{
    _core->Pool = pool._core;
    // With a limit of 0 Feed would never hand anything over.
    _core->Concurrency = std::max(concurrency, 1);
    _core->Suspended = begin == Begin::Suspended;
}

void WorkGroup::Submit(Ptr<WorkItem> item, WorkItemPriority priority)
{
    {
        std::lock_guard lock(_core->Mutex);
        _core->Waiting.Push(std::move(item), priority);
    }
    _core->Feed();
}

void WorkGroup::Start()
{
    {
        std::lock_guard lock(_core->Mutex);
        _core->Suspended = false;
    }
    _core->Feed();
}

void WorkGroup::Cancel()
{
    std::unique_lock lock(_core->Mutex);
    const auto dropped = _core->Waiting.TakeAll();
    // Nothing was dropped, so Idle is not raised again for a group that was already idle.
    if (dropped.empty())
        return;
    // Stands for the dropped items until they are all marked.
    ++_core->InPool;
    lock.unlock();
    for (const auto& item : dropped)
        item->Cancel();
    _core->OnItemEnded();
}

bool WorkGroup::IsIdle() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->IsIdle();
}

void WorkGroup::WaitForIdle() const
{
    const Lockstep::Waiting waiting;
    std::unique_lock lock(_core->Mutex);
    _core->Settled.wait(lock, [this] { return _core->IsSettled(); });
}

bool WorkGroup::WaitForIdle(std::chrono::milliseconds timeout) const
{
    const Lockstep::Waiting waiting;
    std::unique_lock lock(_core->Mutex);
    return _core->Settled.wait_for(lock, timeout, [this] { return _core->IsSettled(); });
}

Signal<>& WorkGroup::Idle()
{
    return _core->Idle;
}
