/*
 * Starts a step on the thread its loader chooses: a background task, or the main thread's queue.
 */
#include "bundles/LoadObject.h"

#include "bundles/TaskLoader.h"
#include "engine/RealTimeHold.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/threading/Tasks.h"

void LoadObject::Execute() const
{
    const auto loader = Loader.Lock();
    // Its own copies keep the action and the loader alive until it runs.
    const auto step = [todo = Todo, loader] { todo(loader); };
    if (loader->RunThread == TaskThread::Side)
        Tasks::Run([step, hold = RealTimeHold()] { step(); });
    else
        Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(step);
}
