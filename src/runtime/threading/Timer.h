#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

/// Calls back after an interval of the Clock, once or again and again. It is made stopped, and stops when destroyed.
/// Intervals missed while the clock jumped give one call. Any thread may use it. A pool call that is already on its
/// way still arrives after Stop, so bind the callback with Weak.
class Timer {
public:
    enum class Mode { Once, Repeating };
    enum class FiresOn { Pool, MainThread };

    /// The interval must be above zero.
    Timer(std::chrono::milliseconds interval, Mode mode, std::function<void()> callback,
          FiresOn thread = FiresOn::Pool);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Does nothing while it is running.
    void Start();
    void Stop();
    bool IsRunning() const;

    std::chrono::milliseconds Interval() const;
    /// A running timer starts counting again.
    void SetInterval(std::chrono::milliseconds interval);

    /// Fires the timers and delays that are due. The frame loop calls it at the start of each frame.
    static void Poll();

private:
    void Arm();

    mutable std::mutex _mutex;
    std::chrono::milliseconds _interval{};
    const Mode _mode;
    const FiresOn _thread;
    const std::function<void()> _callback;
    std::uint64_t _alarm = 0;
};
