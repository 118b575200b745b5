/*
 * Gives freed memory back on a worker thread that sleeps until TrimIfDue sets `_wanted` under the
 * mutex and wakes it.
 */
#include "runtime/Heap.h"

#include "runtime/threading/CurrentThread.h"

#include <fstream>
#include <malloc.h>
#include <unistd.h>

void Heap::GiveBackFreePages()
{
    malloc_trim(0);
}

std::int64_t Heap::ResidentBytes()
{
    std::int64_t size = 0, residentPages = 0;
    // The file counts in pages, resident ones second; if it can't be read, the result is 0.
    std::ifstream("/proc/self/statm") >> size >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

HeapTrimmer::HeapTrimmer(Clock::duration interval)
    : _interval(interval), _thread([this](const std::stop_token& stop) { Run(stop); })
{
}

HeapTrimmer::~HeapTrimmer()
{
    _thread.request_stop();
    _asked.notify_all();
}

bool HeapTrimmer::TrimIfDue(Clock::time_point now, bool drewAlone)
{
    if (!drewAlone && _last && now - *_last < _interval)
        return false;
    _last = now;
    {
        const std::scoped_lock lock(_mutex);
        _wanted = true;
    }
    _asked.notify_one();
    return true;
}

void HeapTrimmer::Run(const std::stop_token& stop)
{
    CurrentThread::TrySetName("Heap trim");
    std::unique_lock lock(_mutex);
    // After a stop request the wait still returns true while `_wanted` is set, so a pending trim
    // runs before the thread ends.
    while (_asked.wait(lock, stop, [this] { return _wanted; })) {
        _wanted = false;
        // Unlocked so that TrimIfDue need not wait out a trim; a request made meanwhile causes
        // another pass.
        lock.unlock();
        Heap::GiveBackFreePages();
        ++_trims;
        lock.lock();
    }
}
