#pragma once

#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/threading/ThreadPool.h"

namespace Vessa::Net {

/// The settings of the transport's pools, which log what escapes their work.
ThreadPoolSettings NetworkPoolSettings(std::string name, int maxThreads, ThreadPriority priority);

/// Queues an action or a routine on the dispatcher. A worker that outlives the dispatcher has its work dropped.
template <class Work> void HandToMainThread(Work work)
{
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(std::move(work));
}

}
