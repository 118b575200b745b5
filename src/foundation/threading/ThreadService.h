#pragma once

#include "runtime/threading/ThreadPool.h"

#include <source_location>

namespace Vessa::Threading {

/// The game's shared workers: 5 to 8 threads of the lowest priority. Any thread may use it.
/// Quitting waits only briefly for them, so work must own what it touches.
class ThreadService {
public:
    ThreadService() = delete;

    /// Records the calling thread.
    static void SetMainThread();
    /// Throws StateError before SetMainThread.
    static bool IsMainThread();

    /// Made on first use, and never destroyed.
    static ThreadPool& WorkerPool();
    static int MinThreads() { return WorkerPool().MinThreads(); }
    static void SetMinThreads(int count) { WorkerPool().SetMinThreads(count); }
    static int MaxThreads() { return WorkerPool().MaxThreads(); }
    static void SetMaxThreads(int count) { WorkerPool().SetMaxThreads(count); }
    static int ThreadCount() { return WorkerPool().BusyThreads(); }

    /// Queues work as ThreadPool::Queue does. What it throws is a fault, with a breadcrumb of where it was queued.
    template <class Work>
    static auto StartThread(Work work, WorkItemPriority priority = WorkItemPriority::Normal,
                            std::source_location place = std::source_location::current())
    {
        auto item = WorkerPool().Queue(
            [work = std::move(work), place]() mutable {
                try {
                    return work();
                } catch (const std::exception& error) {
                    LeaveBreadcrumb(error, place, std::is_void_v<std::invoke_result_t<Work&>>);
                    throw;
                }
            },
            priority);
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>)
            Track(item);
        return item;
    }

    /// Cancels what StartThread queued, but for work that returns a value. The items stay tracked.
    static void CancelAllWork();

private:
    static void Track(Ptr<WorkItem> item);
    /// Work that returns a value has its place after a single line break, the other after a blank line.
    static void LeaveBreadcrumb(const std::exception& error, const std::source_location& place, bool isPlainWork);
};

}
