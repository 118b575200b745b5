#pragma once

#include "runtime/time/DateTime.h"

#include <optional>

/// The one source of time. It is real until UseVirtual is called; from then on it stands still but for Advance. Any
/// thread may read it.
class Clock {
public:
    Clock() = delete;

    /// The device's date and time, which its user can change.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }

    /// The time since the program started. It never goes back, and changes of the device time do not affect it.
    static TimeSpan Elapsed();
    /// The date at the start plus Elapsed, so also unaffected by changes of the device time.
    static DateTime SteadyUtcNow();
    static DateTime SteadyNow() { return SteadyUtcNow().ToLocalTime(); }
    /// Runs on under a virtual clock: only for limits on blocking waits, frame budgets and measurements.
    static TimeSpan RealElapsed();
    /// Real time since this process was made, loading the program included; to a hundredth of a second. For timing a
    /// launch.
    static TimeSpan SinceProcessStart();

    /// How far local time is ahead of UTC at that moment.
    static TimeSpan UtcOffset(DateTime utc);
    /// Replaces the host's zone by a fixed offset; none brings it back.
    static void SetZone(std::optional<TimeSpan> utcOffset);

    /// Stops the clock at this date. Elapsed goes on from its next whole second.
    static void UseVirtual(DateTime utcNow);
    static void UseReal();
    static bool IsVirtual();
    /// Lets virtual time pass. Throws StateError on the real clock.
    static void Advance(TimeSpan time);
    /// Does what a user does who sets the device's clock: moves UtcNow and Now only.
    static void ShiftDeviceTime(TimeSpan shift);
};
