#pragma once

#include "runtime/threading/ThreadPool.h"

/// Fire-and-forget work.
namespace Tasks {

/// The pool behind Run and the timers. It lives as long as the process.
ThreadPool& Pool();

/// Runs the work in the background. What it throws stays in the item, and is logged and reported as a fault.
template <class Work> auto Run(Work work)
{
    return Pool().Queue(std::move(work));
}

/// Calls `then` on the main thread in a later frame, once the Clock has moved on by `delay`. Calls that fall due in
/// one frame run in the order they were started. What they throw is logged with its place and is a fault.
void Delay(std::chrono::milliseconds delay, std::function<void()> then);

}
