/*
 * Runs queued items on detached worker threads that share a Core with the pool and keep it alive.
 * An item goes through Submit, which lockstep may hold back, to Queue, which adds it and starts
 * threads as needed; a worker then pops it, runs it, calls its continuation and reports it as
 * left. The Core's mutex guards queue, running list, limits and thread count, and is let go around
 * calls into items and continuations.
 */
#include "runtime/threading/ThreadPool.h"

#include "runtime/Log.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/ThreadPool.Core.h"

#include <algorithm>
#include <thread>

void ThreadPool::Core::Submit(Ptr<WorkItem> item, WorkItemPriority priority)
{
    if (Lockstep::IsOn()) {
        // Copies the item, so that it is still here to be queued when Holds declines, and owns the
        // core, so that it can run after the pool is gone.
        std::function<void()> start = [core = shared_from_this(), item, priority] { core->Queue(item, priority); };
        if (Lockstep::Holds(*item, start))
            return;
    }
    Queue(std::move(item), priority);
}

void ThreadPool::Core::Queue(Ptr<WorkItem> item, WorkItemPriority priority)
{
    std::unique_lock lock(Mutex);
    if (ShutDown) {
        // Cancelling and the continuation run without the lock; Continue takes it itself.
        lock.unlock();
        item->Cancel();
        Continue(item);
        return;
    }
    // Reported before the lock is let go, so that no worker can finish the item first and call
    // Left ahead of Queued.
    Lockstep::Queued(*item, Settings.Name);
    Waiting.Push(std::move(item), priority);
    StartMissingThreads();
    WorkArrived.notify_one();
}

void ThreadPool::Core::StartMissingThreads()
{
    const int demand = Waiting.Count() + static_cast<int>(Running.size());
    // With 3 waiting, 2 running and limits of 0 and 4, the demand of 5 gives 4 threads. Threads
    // rises here and not in the worker, so that a second call does not start the same ones again.
    const int wanted = std::clamp(demand, Settings.MinThreads, Settings.MaxThreads);
    for (; !ShutDown && Threads < wanted; ++Threads)
        std::thread([core = shared_from_this()] { core->Work(); }).detach();
}

void ThreadPool::Core::Continue(const Ptr<WorkItem>& item)
{
    std::unique_lock lock(Mutex);
    // Taken out of the map, so that a continuation runs at most once.
    const auto continuation = Continuations.extract(item.get());
    lock.unlock();
    if (continuation)
        continuation.mapped()();
}

void ThreadPool::Core::Work()
{
    CurrentThread::TrySetName(Settings.Name);

    std::unique_lock lock(Mutex);
    ThreadPriority applied = Settings.Priority;
    lock.unlock();
    CurrentThread::SetPriority(applied);
    lock.lock();
    while (AwaitWork(lock)) {
        auto item = Waiting.Pop().first;
        Running.push_back(item);
        // A pool whose priority changed moves each of its threads before its next item.
        const ThreadPriority wanted = Settings.Priority;
        lock.unlock();
        if (wanted != applied) {
            CurrentThread::SetPriority(wanted);
            applied = wanted;
        }
        item->Run([this](std::exception_ptr failure) { Report(std::move(failure)); });
        // Comes while the item still counts as running, so that work queued by the continuation is
        // counted before this item leaves, and neither WaitForIdle nor Settle sees a gap between
        // them.
        Continue(item);

        lock.lock();
        std::erase(Running, item);
        Lockstep::Left(*item);
        WorkEnded.notify_all();
        // The result's destructor is foreign code.
        lock.unlock();
        item = nullptr;
        lock.lock();
    }
    --Threads;
    WorkEnded.notify_all();
}

bool ThreadPool::Core::AwaitWork(std::unique_lock<std::mutex>& lock)
{
    const auto mustEnd = [this] { return ShutDown || Threads > Settings.MaxThreads; };
    while (!WorkArrived.wait_for(lock, Settings.IdleTimeout, [&] { return mustEnd() || !Waiting.IsEmpty(); })) {
        // The wait timed out with nothing to do. The lock stays held until Work has lowered
        // Threads, so idle threads cannot end together below the minimum: with a minimum of 2 and
        // 3 idle, one ends and the others find 2 and wait again.
        if (Threads > Settings.MinThreads)
            return false;
    }
    return !mustEnd();
}

void ThreadPool::Core::Report(std::exception_ptr failure) const
{
    if (Settings.OnError)
        Boundary(Settings.Name, [&] { Settings.OnError(failure); });
}

ThreadPool::ThreadPool(ThreadPoolSettings settings) : _core(std::make_shared<Core>(std::move(settings)))
{
    // Brings the given limits into range and starts the minimum of threads. It cannot be done in
    // Core's constructor, as the threads need shared_from_this.
    SetMaxThreads(MaxThreads());
}

ThreadPool::~ThreadPool()
{
    Shutdown({});
}

void ThreadPool::Submit(Ptr<WorkItem> item, WorkItemPriority priority)
{
    _core->Submit(std::move(item), priority);
}

const std::string& ThreadPool::Name() const
{
    return _core->Settings.Name;
}

ThreadPriority ThreadPool::Priority() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->Settings.Priority;
}

void ThreadPool::SetPriority(ThreadPriority priority)
{
    std::lock_guard lock(_core->Mutex);
    _core->Settings.Priority = priority;
}

int ThreadPool::MinThreads() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->Settings.MinThreads;
}

int ThreadPool::MaxThreads() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->Settings.MaxThreads;
}

void ThreadPool::SetMinThreads(int count)
{
    std::lock_guard lock(_core->Mutex);
    _core->Settings.MinThreads = count;
    _core->Settings.MaxThreads = std::max(count, _core->Settings.MaxThreads);
    _core->StartMissingThreads();
}

void ThreadPool::SetMaxThreads(int count)
{
    std::lock_guard lock(_core->Mutex);
    _core->Settings.MaxThreads = std::max(count, 1);
    _core->Settings.MinThreads = std::min(_core->Settings.MinThreads, _core->Settings.MaxThreads);
    _core->StartMissingThreads();
    // Wakes the idle threads, so that those above a lowered maximum end now and not at their
    // time-out.
    _core->WorkArrived.notify_all();
}

int ThreadPool::ActiveThreads() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->Threads;
}

int ThreadPool::BusyThreads() const
{
    std::lock_guard lock(_core->Mutex);
    return static_cast<int>(_core->Running.size());
}

int ThreadPool::QueuedItems() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->Waiting.Count();
}

bool ThreadPool::IsIdle() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->IsIdle();
}

bool ThreadPool::WaitForIdle(std::chrono::milliseconds timeout) const
{
    // Made before the lock is taken and destroyed after it is let go, because starting and
    // settling held work needs the pool's mutex.
    const Lockstep::Waiting waiting;
    std::unique_lock lock(_core->Mutex);
    return _core->WorkEnded.wait_for(lock, timeout, [this] { return _core->IsIdle(); });
}

void ThreadPool::CancelAll()
{
    std::unique_lock lock(_core->Mutex);
    const auto waiting = _core->Waiting.TakeAll();
    const auto running = _core->Running;
    // Emptying the queue may have made the pool idle with no worker left to say so.
    _core->WorkEnded.notify_all();
    lock.unlock();

    for (const auto& item : running)
        item->Cancel();
    for (const auto& item : waiting) {
        item->Cancel();
        _core->Continue(item);
        // These items never reach a worker, which would otherwise report them; the running ones
        // are reported by theirs.
        Lockstep::Left(*item);
    }
}

void ThreadPool::Shutdown(std::chrono::milliseconds wait)
{
    std::unique_lock lock(_core->Mutex);
    // Set before the cancelling, so that an item queued in between is cancelled by Queue and not
    // left waiting.
    _core->ShutDown = true;
    _core->WorkArrived.notify_all();
    lock.unlock();

    CancelAll();
    lock.lock();
    _core->WorkEnded.wait_for(lock, wait, [this] { return _core->Threads == 0; });
}

bool ThreadPool::IsShutDown() const
{
    std::lock_guard lock(_core->Mutex);
    return _core->ShutDown;
}

void ThreadPool::Reopen()
{
    std::lock_guard lock(_core->Mutex);
    _core->ShutDown = false;
    _core->StartMissingThreads();
}
