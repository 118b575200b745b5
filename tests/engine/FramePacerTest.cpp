#include "engine/host/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

/// The frames a second of a game whose frames cost `costs` in turn, paced at `rate`.
double PlayedRate(const std::vector<Clock::duration>& costs, int rate, int frames)
{
    FramePacer pacer;
    const Clock::time_point start{};
    Clock::time_point now = start;
    for (int frame = 0; frame < frames; ++frame) {
        now += costs[frame % costs.size()];
        now = std::max(now, pacer.Next(now, rate));
    }
    return frames / std::chrono::duration<double>(now - start).count();
}

TEST(FramePacer, FramesOfVaryingCostKeepTheRateThatTheirAverageAllows)
{
    const struct {
        std::vector<Clock::duration> costs;
        int rate;
        double expected;
        /// Frames that cannot keep up on average fall a whole period behind now and then, and start afresh from there.
        double within = 0.1;
    } cases[] = {
        {{10ms}, 30, 30},
        {{40ms, 20ms}, 30, 30},
        {{45ms, 30ms, 15ms}, 30, 30},
        {{20ms, 12ms}, 60, 60},
        // Now and then a frame of two periods or more, as when everything is drawn afresh beside busy neighbours.
        {{80ms, 20ms, 20ms, 20ms, 20ms, 20ms}, 30, 30},
        {{70ms, 10ms, 10ms, 10ms}, 30, 30},
        {{40ms}, 30, 25},
        {{50ms, 30ms}, 30, 25, 0.5},
    };
    for (const auto& played : cases)
        EXPECT_NEAR(PlayedRate(played.costs, played.rate, 600), played.expected, played.within)
            << played.costs.size() << " costs at " << played.rate;
}

TEST(FramePacer, AFrameOnTimeWaitsForItsPeriodAndOnlyALateOneIsMadeUpFor)
{
    FramePacer pacer;
    const Clock::time_point start = Clock::time_point{} + 1h;
    constexpr auto period = 33'333us;
    EXPECT_EQ(pacer.Next(start, 30), start);
    EXPECT_EQ(pacer.Next(start + 10ms, 30), start + period);
    // A frame that ends 20 ms late: the next starts at once, and the one after it ends the third period.
    EXPECT_EQ(pacer.Next(start + 2 * period + 20ms, 30), start + 2 * period);
    EXPECT_EQ(pacer.Next(start + 2 * period + 25ms, 30), start + 3 * period);
    // One that ends a period and a half late: the frames after it start at once until they are back on time.
    EXPECT_EQ(pacer.Next(start + 4 * period + 50ms, 30), start + 4 * period);
    EXPECT_EQ(pacer.Next(start + 4 * period + 60ms, 30), start + 5 * period);
    EXPECT_EQ(pacer.Next(start + 4 * period + 75ms, 30), start + 6 * period);
    EXPECT_EQ(pacer.Next(start + 4 * period + 85ms, 30), start + 7 * period);
    // After a stall of half a second the frames come at the rate from where it ended, not in a rush.
    EXPECT_EQ(pacer.Next(start + 600ms, 30), start + 600ms);
    EXPECT_EQ(pacer.Next(start + 601ms, 30), start + 600ms + period);
    // Nor after a frame that ends more than two periods late.
    EXPECT_EQ(pacer.Next(start + 600ms + 4 * period + 1ms, 30), start + 600ms + 4 * period + 1ms);
}

}
