#pragma once

#include "runtime/threading/ThreadPool.h"
#include "runtime/threading/WorkQueue.h"

/// What a pool shares with its workers and groups, so that they can outlive it.
struct ThreadPool::Core : std::enable_shared_from_this<Core> {
    explicit Core(ThreadPoolSettings settings) : Settings(std::move(settings)) {}

    /// Queues at once, or in lockstep at the next settling.
    void Submit(Ptr<WorkItem> item, WorkItemPriority priority);
    void Queue(Ptr<WorkItem> item, WorkItemPriority priority);
    /// Needs the lock.
    void StartMissingThreads();
    bool IsIdle() const { return Waiting.IsEmpty() && Running.empty(); }

    ThreadPoolSettings Settings;
    std::mutex Mutex;
    std::condition_variable WorkArrived;
    std::condition_variable WorkEnded;
    WorkQueue Waiting;
    std::vector<Ptr<WorkItem>> Running;
    // Groups listen for the end of their items, also of those that never start.
    std::map<const WorkItem*, std::function<void()>> Continuations;
    int Threads = 0;
    bool ShutDown = false;

    void Continue(const Ptr<WorkItem>& item);

private:
    void Work();
    bool AwaitWork(std::unique_lock<std::mutex>& lock);
    void Report(std::exception_ptr failure) const;
};
