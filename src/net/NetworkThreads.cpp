/*
 * Builds pool settings with a fixed minimum of one worker thread, so maxThreads must be at least
 * 1.
 */
#include "net/NetworkThreads.h"

#include "runtime/Log.h"

ThreadPoolSettings Vessa::Net::NetworkPoolSettings(std::string name, int maxThreads, ThreadPriority priority)
{
    return {.Name = std::move(name),
            .MinThreads = 1,
            .MaxThreads = maxThreads,
            .Priority = priority,
            .OnError = [](const std::exception_ptr& error) { Log::Exception(error); }};
}
