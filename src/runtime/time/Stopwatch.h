#pragma once

#include "runtime/time/TimeSpan.h"

/// Adds up the time between Start and Stop, on Clock or, by choice, in real time even under a virtual clock.
class Stopwatch {
public:
    enum class Source { Clock, Real };

    explicit Stopwatch(Source source = Source::Clock) : _source(source) {}
    static Stopwatch StartNew(Source = Source::Clock);

    void Start();
    void Stop();
    /// Stops, and forgets the time so far.
    void Reset();
    void Restart();

    bool IsRunning() const { return _startedAt.has_value(); }
    TimeSpan Elapsed() const;
    int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

private:
    TimeSpan Now() const;

    Source _source;
    TimeSpan _earlier;
    std::optional<TimeSpan> _startedAt;
};
