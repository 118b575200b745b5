/*
 * Declares a table of alarms reached through one static accessor. Each alarm is stored under an id
 * as its fixed settings plus a due time in microseconds, finer than the milliseconds of its
 * interval.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

/// Every running Timer and delay of the process. Use Timer and Tasks::Delay, not this.
class TimerSchedule {
public:
    using Id = std::uint64_t;

    struct Alarm {
        std::chrono::milliseconds Interval{};
        bool Repeats = false;
        bool OnMainThread = false;
        std::function<void()> Callback;
    };

    static TimerSchedule& Instance();

    Id Add(Alarm alarm);
    void Remove(Id id);
    bool Contains(Id id) const;
    void FireDue(bool isMainThread);

private:
    struct Entry {
        // Shared, so whoever copies the pointer keeps the callback alive even if the entry is
        // erased meanwhile.
        std::shared_ptr<const Alarm> Settings;
        std::chrono::microseconds Due;
    };

    std::vector<Id> DueIds(bool isMainThread) const;
    std::shared_ptr<const Alarm> Advance(Id id);
    [[noreturn]] void Watch();

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::map<Id, Entry> _entries; // in start order
    Id _lastId = 0;
    bool _isWatched = false;
};
