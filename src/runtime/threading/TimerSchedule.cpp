#include "runtime/threading/TimerSchedule.h"

#include "runtime/Log.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/Tasks.h"
#include "runtime/time/Clock.h"

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::chrono::microseconds Now()
{
    return Clock::Elapsed().ToChrono();
}

}

TimerSchedule& TimerSchedule::Instance()
{
    // Never destroyed: its thread runs to the end of the process.
    static auto& schedule = *new TimerSchedule;
    return schedule;
}

TimerSchedule::Id TimerSchedule::Add(Alarm alarm)
{
    std::lock_guard lock(_mutex);
    if (!alarm.OnMainThread && !std::exchange(_isWatched, true))
        std::thread([] { Instance().Watch(); }).detach();
    const auto due = Now() + alarm.Interval;
    _entries.emplace(++_lastId, Entry{std::make_shared<const Alarm>(std::move(alarm)), due});
    _changed.notify_all();
    return _lastId;
}

void TimerSchedule::Remove(Id id)
{
    std::unique_lock lock(_mutex);
    const auto removed = _entries.extract(id);
    lock.unlock();
}

bool TimerSchedule::Contains(Id id) const
{
    std::lock_guard lock(_mutex);
    return _entries.contains(id);
}

void TimerSchedule::FireDue(bool isMainThread)
{
    for (const Id id : DueIds(isMainThread)) {
        const auto alarm = Advance(id);
        if (!alarm)
            continue;
        const auto fire = [alarm] { Boundary("Timer", alarm->Callback); };
        if (alarm->OnMainThread)
            fire();
        else
            Tasks::Run(fire);
    }
}

std::vector<TimerSchedule::Id> TimerSchedule::DueIds(bool isMainThread) const
{
    std::lock_guard lock(_mutex);
    const auto now = Now();
    std::vector<Id> ids;
    for (const auto& [id, entry] : _entries) {
        if (entry.Due <= now && (isMainThread || !entry.Settings->OnMainThread))
            ids.push_back(id);
    }
    return ids;
}

// None when an earlier callback stopped the alarm, or the other thread fired it.
std::shared_ptr<const TimerSchedule::Alarm> TimerSchedule::Advance(Id id)
{
    std::lock_guard lock(_mutex);
    const auto now = Now();
    const auto found = _entries.find(id);
    if (found == _entries.end() || found->second.Due > now)
        return nullptr;

    auto alarm = found->second.Settings;
    if (alarm->Repeats)
        found->second.Due = now + alarm->Interval - (now - found->second.Due) % alarm->Interval;
    else
        _entries.erase(found);
    return alarm;
}

// Fires the pool timers while no frame runs: a watchdog must bark when the main thread hangs.
void TimerSchedule::Watch()
{
    CurrentThread::TrySetName("Timers");
    for (;;) {
        std::unique_lock lock(_mutex);
        std::chrono::microseconds sleep = 1h;
        for (const auto& [id, entry] : _entries) {
            if (!entry.Settings->OnMainThread)
                sleep = std::min(sleep, entry.Due - Now());
        }
        _changed.wait_for(lock, std::max<std::chrono::microseconds>(sleep, 1ms));
        lock.unlock();
        // In lockstep the frames fire these, so that they do not start while a frame runs.
        if (!Lockstep::IsOn())
            FireDue(false);
    }
}
