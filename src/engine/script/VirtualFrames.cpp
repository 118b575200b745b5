#include "engine/script/VirtualFrames.h"

#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/Frame.h"
#include "runtime/Numbers.h"
#include "runtime/time/Clock.h"

#include <thread>

int VirtualFrames::CountFor(double seconds)
{
    return RoundUp(seconds * PerSecond - 1e-3);
}

void VirtualFrames::RunOne()
{
    const auto timeAt = [](int64_t frame) { return TimeSpan(frame * TimeSpan::TicksPerSecond / PerSecond); };
    const TimeSpan length = timeAt(_count + 1) - timeAt(_count);
    ++_count;
    while (RealTimeHold::Any() && Clock::RealElapsed() < _lastRealStart + length)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    _lastRealStart = Clock::RealElapsed();
    Clock::Advance(length);
    if (!Application::IsPaused())
        Frame::Run();
}

void VirtualFrames::StayAway(TimeSpan time)
{
    Application::SetPaused(true);
    Clock::Advance(time);
    Application::SetPaused(false);
}
