#pragma once

#include "runtime/time/TimeSpan.h"

/// Runs frames on the virtual clock as fast as the machine goes, but no faster than real time while a request or
/// a RealTimeHold is under way. In lockstep each frame begins once the background work of the frames before it has
/// ended, so that a script plays the same frames on every run.
class VirtualFrames {
public:
    static constexpr int PerSecond = 30;

    /// While it lives, a wait of the main thread in a frame settles as the frames do.
    VirtualFrames();
    ~VirtualFrames();
    VirtualFrames(const VirtualFrames&) = delete;
    VirtualFrames& operator=(const VirtualFrames&) = delete;

    /// How many frames fill this time.
    static int CountFor(double seconds);
    void RunOne();
    /// The real time that the frames have been held back to the game's pace, while something held them to it.
    TimeSpan Held() const { return _held; }
    /// Pauses the game, lets the time pass and resumes.
    static void StayAway(TimeSpan time);

private:
    int64_t _count = 0;
    TimeSpan _lastRealStart;
    TimeSpan _held;
};
