/*
 * Holds at most one time-out detector, set to five seconds without repeating. It is let go either
 * by StopTimer or by its own handler, which passes the release on to the main thread.
 */
#include "devtools/testers/TimerTester.h"

#include "foundation/diagnostics/TimeoutDetector.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

using Vessa::Diagnostics::TimeoutDetector;

void TimerTester::StartTimer()
{
    // A second start while one is held does nothing, so the first keeps its deadline.
    if (Detector)
        return;
    // The timer's thread fires it; the detector is let go on the main thread.
    Detector = TimeoutDetector::Start({.Eventname = "Something",
                                       .Timeout = std::chrono::milliseconds(5000),
                                       .Repeat = false,
                                       .Handler = Weak(this,
                                                       [this] {
                                                           // Weak guards both hops, because the component may
                                                           // go before the timer fires or before the main
                                                           // thread takes its turn.
                                                           Vessa::Net::HandToMainThread(Weak(this, [this] {
                                                               // StopTimer may have emptied the field between the
                                                               // two hops.
                                                               if (Detector)
                                                                   Detector->Dispose();
                                                               Detector = nullptr;
                                                           }));
                                                       }),
                                       .ForceEnable = false});
}

void TimerTester::StopTimer()
{
    // OnDestroy comes here too, often with nothing held.
    if (!Detector)
        return;
    Detector->Dispose();
    Detector = nullptr;
}

void TimerTester::TimerElapsed()
{
    Log::Info("Elapsed");
}

void TimerTester::CheckDetector()
{
    Found(Detector ? "a detector is held" : "no detector is held");
}

DESCRIBE(TimerTester)
{
    Base<DevTester>();
    METHODS(StartTimer, StopTimer, CheckDetector);
}
