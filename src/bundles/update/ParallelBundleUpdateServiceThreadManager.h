#pragma once

#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/threading/ThreadPool.h"

#include <map>
#include <memory>

namespace Vessa::WebService {

class ParallelBundleUpdateServiceException : public Error {
public:
    using Error::Error;
};

/// The three channels of the parallel service's work: its own steps, the download streams and the unpacking. Each is a
/// pool of one to four threads at the lowest priority, which logs what its work throws. They live for the process.
class ParallelBundleUpdateServiceThreadManager {
public:
    enum class ThreadPoolChannel { Main, Download, Extract };

    /// Makes the pools once.
    static void Instantiate();
    static bool IsInstantiated();
    /// Throws before `Instantiate`.
    static ThreadPool& GetWorkerPool(ThreadPoolChannel channel);
    static Ptr<WorkItem> StartThread(ThreadPoolChannel channel, std::function<void()> threadFunction,
                                     WorkItemPriority priority = WorkItemPriority::Lowest);
    static int GetThreadCount(ThreadPoolChannel channel);
    /// Cancels the work that waits; the pools stay.
    static void Shutdown();
};
DESCRIBE_ENUM(ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel, Main, Download, Extract)

}
