/*
 * Keeps a date as a base plus counted seconds. Init takes the base from the device or the network,
 * Announce reports and stores it, and StartCounting sets the count to zero. OnFrame then raises
 * the count towards the real time passed, one tick at a time, and CurrentTime adds the two
 * together.
 */
#include "foundation/time/TimeManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "foundation/preferences/Preferences.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

namespace {

constexpr float TickInterval = 1;

Handle<TimeManager> instance;

TimeManager::NetworkSource& TheNetworkSource()
{
    static TimeManager::NetworkSource source;
    return source;
}

}

Handle<TimeManager> TimeManager::Instance()
{
    return instance;
}

void TimeManager::SetNetworkSource(NetworkSource source)
{
    TheNetworkSource() = std::move(source);
}

void TimeManager::Init(Answer callBack)
{
    if (PrimaryTimeProvider == ::PrimaryTimeProvider::LOCAL_TIME_ONLY) {
        Announce(TimeProvider::LOCAL, Clock::UtcNow(), callBack);
        StartCounting();
        return;
    }
    const auto& source = TheNetworkSource();
    // No source counts as an empty answer, so NETWORK_OR_LOCAL falls back to the device and
    // NETWORK_ONLY ends with NONE.
    if (!source) {
        OnNetworkTime(std::nullopt, callBack);
        return;
    }
    source(Weak(this, [this, callBack](std::optional<DateTime> date) { OnNetworkTime(date, callBack); }));
}

void TimeManager::OnNetworkTime(std::optional<DateTime> date, const Answer& callBack)
{
    if (date) {
        Announce(TimeProvider::NETWORK, *date, callBack);
        StartCounting();
    } else if (PrimaryTimeProvider == ::PrimaryTimeProvider::NETWORK_OR_LOCAL) {
        // The device's date is read now, so the count starts now too.
        Announce(TimeProvider::LOCAL, Clock::UtcNow(), callBack);
        StartCounting();
    } else {
        // The earlier date and its count stay as they were; only the provider changes.
        Announce(TimeProvider::NONE, DateTime::MinValue(), callBack);
    }
}

void TimeManager::Announce(TimeProvider provider, DateTime date, const Answer& callBack)
{
    CurrentTimeProvider = provider;
    if (callBack)
        callBack(provider, date);
    if (provider != TimeProvider::NONE)
        LastUpdateTime = date;
}

DateTime TimeManager::CurrentTime() const
{
    const auto preferences = Vessa::IO::Preferences::Instance();
    // A base of 12:00:00 with 90 seconds counted and an offset of 1 gives 12:01:30 on the next
    // day.
    return LastUpdateTime.AddSeconds(GameTime).AddDays(preferences ? preferences->ApplicationPreferences().EditDay()
                                                                   : 0);
}

bool TimeManager::IsBetween(DateTime startTime, DateTime endTime) const
{
    const DateTime now = CurrentTime();
    return startTime <= now && now <= endTime;
}

TimeSpan TimeManager::LocalTimeDiff() const
{
    return Clock::Now().AddMinutes(1) - CurrentTime();
}

void TimeManager::StartCounting()
{
    // Both values change together, as OnFrame compares the count with the time since
    // `_countedFrom`.
    GameTime = 0;
    _countedFrom = Time::RealSinceStart();
}

float TimeManager::Counted() const
{
    return Time::RealSinceStart() - _countedFrom;
}

void TimeManager::OnCreate()
{
    // The first instance stays registered; the second leaves before it can replace it.
    if (instance) {
        Destroy(GetObject());
        return;
    }
    instance = this;
    StartCounting();
}

void TimeManager::OnFrame()
{
    // At most one tick a frame: with 10 counted and 13.5 seconds passed, four frames tick in turn
    // until the count is 14.
    if (Counted() < GameTime)
        return;
    // Handlers still see the count from before this tick.
    OnGameTimeTick.Raise();
    GameTime += TickInterval;
}

void TimeManager::OnPause(bool paused)
{
    // The time away counts towards the date, but is not ticked.
    if (!paused)
        GameTime = Counted();
}

DESCRIBE(TimeManager)
{
    Base<Component>();
    FIELDS(PrimaryTimeProvider, CurrentTimeProvider, LastUpdateTime, GameTime);
    Accessor("TimeString", &Type::TimeString);
    METHODS(AddDay);
}
