/*
 * Moves an action to the main thread through the dispatcher's queue, or runs it directly when the
 * caller is already there.
 */
#include "bundles/MainThreadPost.h"

#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/MainThread.h"

void MainThreadPost::Later(std::function<void()> action)
{
    if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(std::move(action));
}

void MainThreadPost::Run(std::function<void()> action)
{
    if (MainThread::IsCurrent())
        return action();
    Later(std::move(action));
}
