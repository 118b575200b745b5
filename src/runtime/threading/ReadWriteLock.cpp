/*
 * Grants the modes by bookkeeping under a briefly held mutex; a thread that must wait sleeps on
 * one condition variable, and each Exit wakes all waiters to test their own conditions again.
 */
#include "runtime/threading/ReadWriteLock.h"

#include "runtime/Error.h"

void ReadWriteLock::Enter(Mode mode)
{
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(_mutex);
    if (mode == Mode::Read) {
        // A thread that already reads passes even a waiting writer, which would otherwise wait for
        // it forever.
        _released.wait(lock, [&] { return _writeDepth == 0 || _owner == self || _readers.contains(self); });
        ++_readers[self];
        return;
    }

    if (_owner != self && _readers.contains(self))
        throw StateError("A read lock cannot be upgraded");
    _released.wait(lock, [&] { return _ownerDepth == 0 || _owner == self; });
    _owner = self;
    ++_ownerDepth;
    if (mode == Mode::Write) {
        // Counted before the wait, so that new readers queue behind the writer.
        ++_writeDepth;
        // Only this thread's own read entry may remain: sizes 1 and 1 pass, 2 and 1 wait.
        _released.wait(lock, [&] { return _readers.size() == _readers.count(self); });
    }
}

void ReadWriteLock::Exit(Mode mode)
{
    std::lock_guard lock(_mutex);
    if (mode == Mode::Read) {
        const auto self = std::this_thread::get_id();
        if (--_readers.at(self) == 0)
            _readers.erase(self);
    } else {
        if (mode == Mode::Write)
            --_writeDepth;
        if (--_ownerDepth == 0)
            _owner = {};
    }
    _released.notify_all();
}
