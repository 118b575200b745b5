#pragma once

#include <atomic>

/// While one of these lives, a script's virtual time runs no faster than real time. Hold one, on any thread, for
/// work that takes real time, such as a network request or a background load, so that it does not time out.
class RealTimeHold {
public:
    RealTimeHold() { ++_count; }
    RealTimeHold(const RealTimeHold&) : RealTimeHold() {}
    RealTimeHold& operator=(const RealTimeHold&) = default;
    ~RealTimeHold() { --_count; }

    static bool Any() { return _count > 0; }

private:
    static std::atomic<int> _count;
};
