/*
 * Keeps one alarm in the process-wide TimerSchedule, which does the timing and the firing. The
 * timer stores the alarm's id and counts as running while the schedule still has it, so a one-shot
 * timer stops by itself when it fires.
 */
#include "runtime/threading/Timer.h"

#include "runtime/Error.h"
#include "runtime/threading/TimerSchedule.h"

Timer::Timer(std::chrono::milliseconds interval, Mode mode, std::function<void()> callback, FiresOn thread)
    : _mode(mode), _thread(thread), _callback(std::move(callback))
{
    SetInterval(interval);
}

Timer::~Timer()
{
    Stop();
}

void Timer::Start()
{
    std::lock_guard lock(_mutex);
    if (!TimerSchedule::Instance().Contains(_alarm))
        Arm();
}

void Timer::Stop()
{
    std::lock_guard lock(_mutex);
    TimerSchedule::Instance().Remove(_alarm);
}

bool Timer::IsRunning() const
{
    std::lock_guard lock(_mutex);
    return TimerSchedule::Instance().Contains(_alarm);
}

std::chrono::milliseconds Timer::Interval() const
{
    std::lock_guard lock(_mutex);
    return _interval;
}

void Timer::SetInterval(std::chrono::milliseconds interval)
{
    if (interval.count() <= 0)
        throw ArgumentError("A timer's interval must be above zero");
    std::lock_guard lock(_mutex);
    _interval = interval;
    // The alarm's due time was set from the old interval, so a new alarm replaces it and counts
    // from now; a stopped timer stays stopped.
    if (TimerSchedule::Instance().Contains(_alarm)) {
        TimerSchedule::Instance().Remove(_alarm);
        Arm();
    }
}

void Timer::Poll()
{
    TimerSchedule::Instance().FireDue(true);
}

void Timer::Arm()
{
    _alarm =
        TimerSchedule::Instance().Add({_interval, _mode == Mode::Repeating, _thread == FiresOn::MainThread, _callback});
}
