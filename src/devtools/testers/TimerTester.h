#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/Ptr.h"

namespace Vessa::Diagnostics {
class TimeoutDetector;
}

/// Starts and stops the time-out detector of the foundation services. Without forced enabling a detector never runs
/// its timer, so it stays until it is stopped.
class TimerTester : public DevTester {
public:
    TimerTester() : DevTester("TimerTester") {}

    Ptr<Vessa::Diagnostics::TimeoutDetector> Detector;

    void StartTimer();
    void StopTimer();
    /// Nothing attaches it.
    static void TimerElapsed();
    /// Says whether a detector is held.
    void CheckDetector();

protected:
    void OnDestroy() override { StopTimer(); }
};
