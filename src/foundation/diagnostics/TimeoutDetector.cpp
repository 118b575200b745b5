/*
 * Counts and logs each time its timer runs out, then calls the handler. Construction ends in
 * Reset, which starts the timer if the settings enable it.
 */
#include "foundation/diagnostics/TimeoutDetector.h"

#include "foundation/diagnostics/CrashTrail.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"

namespace Vessa::Diagnostics {

// The timer reads _settings, not the moved-from parameter, so _settings must stay declared before
// _timer.
TimeoutDetector::TimeoutDetector(Settings settings)
    : _settings(std::move(settings)),
      _timer(_settings.Timeout, _settings.Repeat ? Timer::Mode::Repeating : Timer::Mode::Once,
             Weak(this, &TimeoutDetector::Report))
{
}

void TimeoutDetector::Reset()
{
    _counter = 0;
    _timer.Stop();
    // After Dispose, a reset still clears the counter but starts nothing.
    if (_settings.ForceEnable && !_disposed)
        _timer.Start();
}

void TimeoutDetector::Dispose()
{
    _disposed = true;
    _timer.Stop();
}

void TimeoutDetector::SendEvent(const std::string& eventName, const OrderedMap<std::string, Value>& eventParms)
{
    CrashTrail::Event(eventName, eventParms);
}

void TimeoutDetector::Report()
{
    // The copy gives both log lines the same number, even if the counter changes meanwhile.
    const int count = ++_counter;
    Log::Info("{}[{}]:The Elapsed event was raised at {}", _settings.Eventname, count,
              Clock::Now().ToString("HH:mm:ss.fff"));
    Log::Info("{}[{}]:Context:{}", _settings.Eventname, count, _settings.Context);
    if (_settings.Handler)
        _settings.Handler();
}

}
