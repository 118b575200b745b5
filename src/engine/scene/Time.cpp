/*
 * Turns clock readings into the times of a frame. BeginFrame measures the step since the last
 * reading and adds it to the totals, which then stand still until it runs again. SkipGap moves the
 * last reading to now, so that the time before it is not counted.
 */
#include "engine/scene/Time.h"

#include "runtime/time/Clock.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

struct FrameTimes {
    std::optional<TimeSpan> LastFrame;
    // Totals are doubles because near 100,000 seconds neighbouring floats lie about 0.008 seconds
    // apart.
    double Scaled = 0;
    double Unscaled = 0;
    float Delta = 0;
    float UnscaledDelta = 0;
    float Scale = 1;
    int TargetFrameRate = -1;
};

FrameTimes times;
std::atomic<int> frameCount;

}

int Time::FrameCount()
{
    return frameCount;
}
float Time::Delta()
{
    return times.Delta;
}
float Time::UnscaledDelta()
{
    return times.UnscaledDelta;
}
float Time::SinceStart()
{
    return static_cast<float>(times.Scaled);
}
float Time::UnscaledSinceStart()
{
    return static_cast<float>(times.Unscaled);
}
double Time::PreciseSinceStart()
{
    return times.Scaled;
}
float Time::RealSinceStart()
{
    return static_cast<float>(Clock::Elapsed().TotalSeconds());
}
float Time::Scale()
{
    return times.Scale;
}
void Time::SetScale(float scale)
{
    times.Scale = std::max(0.0f, scale);
}
int Time::TargetFrameRate()
{
    return times.TargetFrameRate;
}
void Time::SetTargetFrameRate(int framesPerSecond)
{
    times.TargetFrameRate = framesPerSecond;
}

void Time::BeginFrame()
{
    const TimeSpan now = Clock::Elapsed();
    // Without an earlier reading the step is 0.
    const double elapsed = std::max(0.0, (now - times.LastFrame.value_or(now)).TotalSeconds());
    // Capped before it is scaled: a stall of 2 seconds at scale 0.5 adds 2 to the unscaled total,
    // but only about 0.167 to the scaled one.
    const double scaled = std::min<double>(elapsed, MaximumDelta) * times.Scale;
    times.LastFrame = now;
    times.Unscaled += elapsed;
    times.Scaled += scaled;
    times.UnscaledDelta = static_cast<float>(elapsed);
    times.Delta = static_cast<float>(scaled);
    ++frameCount;
}

void Time::SkipGap()
{
    times.LastFrame = Clock::Elapsed();
}

void Time::Reset()
{
    // Scale and target frame rate return to their defaults too.
    times = {};
    frameCount = 0;
    SkipGap();
}
