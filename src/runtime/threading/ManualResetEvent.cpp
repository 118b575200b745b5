/*
 * A flag under a mutex with a condition variable: waiters test the flag again on each wake, so a
 * spurious wake, or a Reset that gets in first, sends them back to sleep.
 */
#include "runtime/threading/ManualResetEvent.h"

void ManualResetEvent::Set()
{
    std::lock_guard lock(_mutex);
    _isSet = true;
    _changed.notify_all();
}

void ManualResetEvent::Reset()
{
    std::lock_guard lock(_mutex);
    _isSet = false;
}

bool ManualResetEvent::IsSet() const
{
    std::lock_guard lock(_mutex);
    return _isSet;
}

void ManualResetEvent::Wait() const
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _isSet; });
}

bool ManualResetEvent::Wait(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_mutex);
    return _changed.wait_for(lock, timeout, [this] { return _isSet; });
}
