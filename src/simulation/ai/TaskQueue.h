#pragma once

#include "runtime/Log.h"

#include <deque>
#include <exception>

/// Starts the first queued task that `start` can start, leaving it at the front; those before it that cannot start, or
/// that throw (which is logged), are dropped. Whether one started.
template <class Task, class Start> bool StartFirstTask(std::deque<Task>& tasks, Start start)
{
    while (!tasks.empty()) {
        bool started = false;
        try {
            started = start(tasks.front());
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        if (started)
            return true;
        tasks.pop_front();
    }
    return false;
}
