/*
 * Runs the shared worker pool's bookkeeping: which thread is the main one, which work items can be
 * cancelled together, and what is recorded when work throws. StartThread hands its items without a
 * result to Track, and CancelAllWork later goes through that list.
 */
#include "foundation/threading/ThreadService.h"

#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/diagnostics/GeneratedFrom.h"
#include "runtime/Log.h"

#include <atomic>

namespace Vessa::Threading {

namespace {

std::atomic<int> mainThreadId = 0;
std::mutex workItemsMutex;

// Call it with workItemsMutex held. The vector is never destroyed, so workers still running at
// exit can reach it.
std::vector<Ptr<WorkItem>>& WorkItems()
{
    static auto& items = *new std::vector<Ptr<WorkItem>>;
    return items;
}

void ReportFailure(std::exception_ptr failure)
{
    Boundary("a worker", [&] { std::rethrow_exception(failure); });
}

}

void ThreadService::SetMainThread()
{
    mainThreadId = CurrentThread::Id();
    CurrentThread::TrySetName("MainThread");
}

bool ThreadService::IsMainThread()
{
    // Zero stands for a main thread not yet recorded.
    if (mainThreadId == 0)
        throw StateError("Please call SetMainThread before using!!!");
    return mainThreadId == CurrentThread::Id();
}

ThreadPool& ThreadService::WorkerPool()
{
    static auto& pool = *new ThreadPool({.Name = "Worker",
                                         .MinThreads = 5,
                                         .MaxThreads = 8,
                                         .Priority = ThreadPriority::Lowest,
                                         .OnError = ReportFailure});
    return pool;
}

void ThreadService::CancelAllWork()
{
    Log::Info("Cancel All work items");
    std::unique_lock lock(workItemsMutex);
    // Cancelling from a copy keeps the mutex free for Track meanwhile; work tracked after the copy
    // is not cancelled.
    const auto items = WorkItems();
    lock.unlock();
    for (const auto& item : items)
        item->Cancel();
}

void ThreadService::Track(Ptr<WorkItem> item)
{
    std::lock_guard lock(workItemsMutex);
    auto& items = WorkItems();
    // Sweeping only when the list would have to grow keeps a burst of work linear.
    if (items.size() == items.capacity())
        std::erase_if(items, [](const Ptr<WorkItem>& tracked) { return tracked->IsCompleted(); });
    items.push_back(std::move(item));
}

void ThreadService::LeaveBreadcrumb(const std::exception& error, const std::source_location& place, bool isPlainWork)
{
    Diagnostics::CrashTrail::BreadCrumb(FullText(error) + (isPlainWork ? "\n\n" : "\n") +
                                        Diagnostics::GeneratedFrom(place));
}

}
