#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

/// A gate between threads: once set it lets every waiter through until it is reset. Time-outs are real time.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool isSet = false) : _isSet(isSet) {}

    void Set();
    void Reset();
    bool IsSet() const;

    void Wait() const;
    /// False when the time ran out.
    [[nodiscard]] bool Wait(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _isSet;
};
