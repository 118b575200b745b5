#pragma once

#include "runtime/Signal.h"
#include "runtime/threading/ThreadPool.h"

/// Work that runs on a pool, at most `concurrency` items at a time. Any thread may use it.
/// What was queued runs on after the group is dropped.
class WorkGroup {
public:
    enum class Begin { Running, Suspended };

    WorkGroup(ThreadPool& pool, int concurrency, Begin begin = Begin::Running);

    /// As ThreadPool::Queue.
    template <class Work> auto Queue(Work work, WorkItemPriority priority = WorkItemPriority::Normal)
    {
        auto item = MakeWorkItem(std::move(work));
        Submit(item, priority);
        return item;
    }

    /// Lets a suspended group run.
    void Start();
    /// Drops the queued items; running ones are not told.
    void Cancel();

    bool IsIdle() const;
    /// These return after the Idle handlers have run. False when the time ran out.
    void WaitForIdle() const;
    bool WaitForIdle(std::chrono::milliseconds timeout) const;

    /// Raised once each time the last item has ended, failed or been dropped, on the thread where that happened.
    Signal<>& Idle();

private:
    struct Core;

    void Submit(Ptr<WorkItem> item, WorkItemPriority priority);

    std::shared_ptr<Core> _core;
};
