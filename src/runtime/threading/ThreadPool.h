#pragma once

#include "runtime/threading/CurrentThread.h"
#include "runtime/threading/WorkItem.h"

#include <memory>
#include <string>

struct ThreadPoolSettings {
    std::string Name = "Pool";
    int MinThreads = 0;
    int MaxThreads = 25;
    /// Idle threads above the minimum end after this much real time.
    std::chrono::milliseconds IdleTimeout{10'000};
    ThreadPriority Priority = ThreadPriority::Normal;
    /// Called on the worker with what an item threw. Without it the error only stays in the item.
    std::function<void(std::exception_ptr)> OnError = nullptr;
};

/// A named set of worker threads, shared with no other pool. It grows to its maximum whenever work is waiting and
/// every thread is busy or blocked. Any thread may use it.
/// A worker may outlive the pool, so work must own what it touches (capture Ptrs and values).
class ThreadPool {
public:
    explicit ThreadPool(ThreadPoolSettings settings);
    /// Shuts down without waiting.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// Gives a Ptr<WorkItem>, or a Ptr<WorkResult<T>> for work that returns a T. After Shutdown it comes back
    /// cancelled.
    template <class Work> auto Queue(Work work, WorkItemPriority priority = WorkItemPriority::Normal)
    {
        auto item = MakeWorkItem(std::move(work));
        Submit(item, priority);
        return item;
    }

    const std::string& Name() const;
    ThreadPriority Priority() const;
    /// Threads take it before their next item.
    void SetPriority(ThreadPriority priority);
    int MinThreads() const;
    int MaxThreads() const;
    /// Each moves the other limit when they would cross.
    void SetMinThreads(int count);
    void SetMaxThreads(int count);

    int ActiveThreads() const;
    int BusyThreads() const;
    int QueuedItems() const;

    bool IsIdle() const;
    /// False when the time ran out.
    [[nodiscard]] bool WaitForIdle(std::chrono::milliseconds timeout) const;

    /// Cancels the queued and the running items; the pool stays usable.
    void CancelAll();
    /// Cancels everything and waits at most `wait` for the workers to end.
    void Shutdown(std::chrono::milliseconds wait);
    bool IsShutDown() const;
    /// Takes work again after Shutdown, for a program that starts afresh in the same process.
    void Reopen();

private:
    friend class WorkGroup;
    struct Core;

    void Submit(Ptr<WorkItem> item, WorkItemPriority priority);

    std::shared_ptr<Core> _core;
};
