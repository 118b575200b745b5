#pragma once

#include "runtime/Error.h"
#include "runtime/threading/Monitor.h"

#include <chrono>

namespace Vessa {

class LockTimeoutException : public Error {
public:
    using Error::Error;
    LockTimeoutException() : Error("Timeout waiting for lock") {}
};

/// Holds a monitor to the end of the scope, and throws LockTimeoutException rather than wait for ever.
class [[nodiscard]] TimedLock {
public:
    static TimedLock Lock(Monitor& target, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return TimedLock(target, timeout);
    }

private:
    TimedLock(Monitor& target, std::chrono::milliseconds timeout) : _lock(target, timeout)
    {
        if (!_lock)
            throw LockTimeoutException();
    }

    std::unique_lock<Monitor> _lock;
};

}
