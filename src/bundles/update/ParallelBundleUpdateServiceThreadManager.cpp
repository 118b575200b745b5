/*
 * Keeps a map of thread pools, one pool per channel, behind a mutex. Instantiate has to run before
 * GetWorkerPool, StartThread or GetThreadCount, which throw without it; IsInstantiated and
 * Shutdown can be called earlier. StartThread looks up its pool and queues the work there.
 */
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"

#include "runtime/Log.h"

#include <mutex>

namespace Vessa::WebService {

namespace {

using Channel = ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel;

// Guards the WorkerPools pointer and the map behind it, not the work inside the pools.
std::mutex PoolsMutex;
/// Never freed: the pools' workers may run until the process ends.
std::map<Channel, std::unique_ptr<ThreadPool>>* WorkerPools = nullptr;

ThreadPoolSettings ChannelSettings(std::string name)
{
    return {.Name = std::move(name),
            .MinThreads = 1,
            .MaxThreads = 4,
            .IdleTimeout = std::chrono::milliseconds(10'000),
            .Priority = ThreadPriority::Lowest,
            .OnError = [](const std::exception_ptr& error) { Log::Exception(error); }};
}

}

void ParallelBundleUpdateServiceThreadManager::Instantiate()
{
    const std::lock_guard lock(PoolsMutex);
    // A second call leaves the existing pools alone, together with the work queued in them.
    if (WorkerPools)
        return;
    WorkerPools = new std::map<Channel, std::unique_ptr<ThreadPool>>();
    WorkerPools->emplace(Channel::Main, std::make_unique<ThreadPool>(ChannelSettings("BundleMain")));
    WorkerPools->emplace(Channel::Download, std::make_unique<ThreadPool>(ChannelSettings("BundleDownload")));
    WorkerPools->emplace(Channel::Extract, std::make_unique<ThreadPool>(ChannelSettings("BundleExtract")));
}

bool ParallelBundleUpdateServiceThreadManager::IsInstantiated()
{
    const std::lock_guard lock(PoolsMutex);
    return WorkerPools != nullptr;
}

ThreadPool& ParallelBundleUpdateServiceThreadManager::GetWorkerPool(ThreadPoolChannel channel)
{
    const std::lock_guard lock(PoolsMutex);
    if (!WorkerPools || !WorkerPools->contains(channel))
        throw ParallelBundleUpdateServiceException("ParallelBundleUpdateServiceThreadManager is not instantiated yet!");
    // The reference outlives the lock. That holds because no pool is ever taken out of the map.
    return *WorkerPools->at(channel);
}

Ptr<WorkItem> ParallelBundleUpdateServiceThreadManager::StartThread(ThreadPoolChannel channel,
                                                                    std::function<void()> threadFunction,
                                                                    WorkItemPriority priority)
{
    // The lock is already released when Queue runs, so queuing on one channel doesn't hold up
    // lookups for another.
    return GetWorkerPool(channel).Queue(std::move(threadFunction), priority);
}

int ParallelBundleUpdateServiceThreadManager::GetThreadCount(ThreadPoolChannel channel)
{
    return GetWorkerPool(channel).BusyThreads();
}

void ParallelBundleUpdateServiceThreadManager::Shutdown()
{
    const std::lock_guard lock(PoolsMutex);
    if (WorkerPools)
        for (auto& [channel, pool] : *WorkerPools)
            pool->CancelAll();
}

}
