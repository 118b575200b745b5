/*
 * Splits the time of a frame into logic and drawing by means of four frame hooks. The clock for
 * logic runs from Begin to Draw and again from the end of Draw to Present, so drawing does not
 * count as logic. Report sums up the samples gathered so far and starts afresh.
 */
#include "engine/script/FrameStatistics.h"

#include "engine/render/Graphics.h"
#include "engine/scene/SceneThing.h"
#include "engine/scene/Time.h"
#include "runtime/Heap.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"

#include <algorithm>
#include <climits>

namespace {

/// Headless nothing has been drawn, so a report draws the present frame this often.
constexpr size_t LeastDrawSamples = 5;

// Sorts the samples in place, so their order in time is lost. The index rounds down: of 200
// samples, 99 percent takes index 198. The percent must stay below 100, or the index falls past
// the end.
double Percentile(std::vector<float>& samples, size_t percent)
{
    std::ranges::sort(samples);
    return samples.empty() ? 0 : RoundToDecimals(samples[samples.size() * percent / 100], 3);
}

double ResidentMegabytes()
{
    return RoundToDecimals(static_cast<double>(Heap::ResidentBytes()) / (1 << 20), 1);
}

}

FrameStatistics::FrameStatistics()
    : _hooks{{FramePhase::Begin, [this] { Resume(); }, INT_MIN},
             {FramePhase::Draw, [this] { Suspend(); }, INT_MIN},
             {FramePhase::Draw, [this] { Resume(); }, INT_MAX},
             {FramePhase::Present, [this] { FinishFrame(); }, INT_MIN}}
{
}

void FrameStatistics::Resume()
{
    _resumed = Clock::RealElapsed();
}
void FrameStatistics::Suspend()
{
    _logicInFrame += Clock::RealElapsed() - _resumed;
}

void FrameStatistics::FinishFrame()
{
    Suspend();
    // The sum goes back to zero for the next frame: 4 ms before drawing and 1 ms after it give one
    // sample of 5.
    _logicTimes.push_back(static_cast<float>(std::exchange(_logicInFrame, {}).TotalMilliseconds()));
    NoteDrawing();
}

void FrameStatistics::NoteDrawing()
{
    // A frame that drew nothing leaves the count as it was and adds no sample.
    if (std::exchange(_drawnFrames, Graphics::DrawnFrames()) != Graphics::DrawnFrames())
        _drawTimes.push_back(static_cast<float>(Graphics::Stats().Milliseconds));
}

std::string FrameStatistics::Report()
{
    // Counts its own rounds, so it ends even if a drawing adds no sample.
    for (size_t count = _drawTimes.size(); count < LeastDrawSamples; ++count) {
        Graphics::DrawFrame();
        NoteDrawing();
    }
    const double logicMax = _logicTimes.empty() ? 0 : RoundToDecimals(*std::ranges::max_element(_logicTimes), 3);
    const Json report = Json::Table({
        {"frames", Time::FrameCount()},
        {"logic_ms_median", Percentile(_logicTimes, 50)},
        {"logic_ms_p99", Percentile(_logicTimes, 99)},
        {"logic_ms_max", logicMax},
        {"draw_ms_median", Percentile(_drawTimes, 50)},
        {"draw_ms_p99", Percentile(_drawTimes, 99)},
        {"triangles", Graphics::Stats().Triangles},
        {"draw_calls", Graphics::Stats().DrawCalls},
        {"live_objects", SceneThing::LiveCount()},
        {"resident_mb", ResidentMegabytes()},
    });
    _logicTimes.clear();
    _drawTimes.clear();
    return report.Serialize();
}
