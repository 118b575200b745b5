#include "device/Polls.h"

#include "device/StoredSettings.h"
#include "runtime/MainThread.h"
#include "runtime/time/Clock.h"

namespace {

constexpr auto SessionKey = "poll_session";
constexpr auto FirstDayKey = "poll_first_day";

int Today()
{
    return (Clock::UtcNow() - DateTime::UnixEpoch()).Days();
}

}

void Polls::StartSession()
{
    StoredSettings::SetInt(SessionKey, SessionNumber() + 1);
    if (!StoredSettings::HasKey(FirstDayKey))
        StoredSettings::SetInt(FirstDayKey, Today());
}

int Polls::SessionNumber()
{
    return StoredSettings::GetInt(SessionKey);
}

int Polls::TimeSinceInstall()
{
    return Today() - StoredSettings::GetInt(FirstDayKey, Today());
}

void Polls::Request(std::function<void(Status)> notAvailable)
{
    MainThread::Post([notAvailable = std::move(notAvailable)] { notAvailable(Status::NoPollFound); });
}

void Polls::Show() {}
