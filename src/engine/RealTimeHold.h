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

/// While one of these lives, a script's frames wait for the background work to end, however long a busy machine
/// takes over it. Hold one only for work on the device alone, such as unpacking files: never for work that waits for
/// a peer, whose silence the game's own time limits must meet.
class LocalWorkHold {
public:
    LocalWorkHold() { ++_count; }
    LocalWorkHold(const LocalWorkHold&) : LocalWorkHold() {}
    LocalWorkHold& operator=(const LocalWorkHold&) = default;
    ~LocalWorkHold() { --_count; }

    static bool Any() { return _count > 0; }

private:
    static std::atomic<int> _count;
};
