#pragma once

#include <chrono>

/// When a game that plays in real time starts its next frame. A frame that ends late is made up for by those after it,
/// so that frames whose cost varies around the rate's period still come at that rate on average, as they do on a busy
/// machine; a frame that ends more than a whole period late is not, lest the frames after a stall come in a rush.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// For the frame after the one that has just ended at `now`, at `rate` frames a second.
    Clock::time_point Next(Clock::time_point now, int rate)
    {
        const auto period = std::chrono::microseconds(1'000'000 / rate);
        _due += period;
        if (_due < now - period)
            _due = now;
        return _due;
    }

private:
    Clock::time_point _due{};
};
