#pragma once

#include <chrono>

/// When a game that plays in real time starts its next frame. A frame that ends late is made up for by those after it,
/// so that frames whose cost varies around the rate's period still come at that rate on average, as they do on a busy
/// machine, where now and then one costs two or three periods while the rest cost less than one; the frames then fall
/// behind by up to two periods, and start at once until they are back on time. Frames more than that behind, as after
/// a stall, start afresh from then, lest they come in a rush.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// How many periods the frames may fall behind and still be made up for.
    static constexpr int MostPeriodsBehind = 2;

    /// For the frame after the one that has just ended at `now`, at `rate` frames a second.
    Clock::time_point Next(Clock::time_point now, int rate)
    {
        const auto period = std::chrono::microseconds(1'000'000 / rate);
        _due += period;
        if (_due < now - MostPeriodsBehind * period)
            _due = now;
        return _due;
    }

private:
    Clock::time_point _due{};
};
