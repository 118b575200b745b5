/*
 * Collects work from any thread in a list under a mutex, and Drain runs it in the order posted.
 */
#include "runtime/MainThread.h"

#include "runtime/Log.h"

#include <mutex>
#include <thread>
#include <vector>

namespace {
const std::thread::id mainThreadId = std::this_thread::get_id();

struct Queue {
    std::mutex Mutex;
    std::vector<std::function<void()>> Work;
};

/// Never destroyed, since a worker may outlive `main`.
Queue& TheQueue()
{
    static auto* queue = new Queue;
    return *queue;
}

std::vector<std::function<void()>> TakeAll()
{
    std::lock_guard lock(TheQueue().Mutex);
    return std::exchange(TheQueue().Work, {});
}
}

bool MainThread::IsCurrent()
{
    return std::this_thread::get_id() == mainThreadId;
}

void MainThread::Post(std::function<void()> work)
{
    std::lock_guard lock(TheQueue().Mutex);
    TheQueue().Work.push_back(std::move(work));
}

void MainThread::Drain()
{
    // TakeAll empties the list and releases the lock before any work runs, so work may call Post
    // without a deadlock; what it posts waits for the next Drain.
    for (const auto& work : TakeAll())
        Boundary("main-thread queue", work);
}

void MainThread::Discard()
{
    TakeAll();
}
