/*
 * Keeps the time of finished runs in `_earlier` and the start of the current one in `_startedAt`,
 * which is empty while the watch stands still.
 */
#include "runtime/time/Stopwatch.h"

#include "runtime/time/Clock.h"

Stopwatch Stopwatch::StartNew(Source source)
{
    Stopwatch stopwatch(source);
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start()
{
    if (!_startedAt)
        _startedAt = Now();
}

void Stopwatch::Stop()
{
    // The current run must be added up before `_startedAt` is cleared, or its time would be lost.
    _earlier = Elapsed();
    _startedAt.reset();
}

void Stopwatch::Reset()
{
    *this = Stopwatch(_source);
}

void Stopwatch::Restart()
{
    *this = StartNew(_source);
}

TimeSpan Stopwatch::Elapsed() const
{
    return _startedAt ? _earlier + (Now() - *_startedAt) : _earlier;
}

TimeSpan Stopwatch::Now() const
{
    return _source == Source::Real ? Clock::RealElapsed() : Clock::Elapsed();
}
