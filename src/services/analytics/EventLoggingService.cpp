/*
 * Completes an event with the defaults once, then gives the same set to each loggable in turn.
 */
#include "services/analytics/EventLoggingService.h"

#include "net/NetworkThreads.h"
#include "runtime/MainThread.h"

void Vessa::Diagnostics::EventLoggingService::LogEvent(const std::string& eventName, const EventParameters& parameters)
{
    EventParameters all = parameters;
    // `try_emplace` leaves a key that is already there, so the caller's value wins over the
    // default.
    for (const auto& [key, value] : DefaultParams)
        all.try_emplace(key, value);
    for (const Ptr<IEventLoggable>& loggable : EventLoggables) {
        // The lambda copies what it needs, since it may run after this call has returned.
        if (loggable->IsThreadable() && !MainThread::IsCurrent())
            loggable->LogEvent(eventName, all);
        else
            Net::HandToMainThread([=] { loggable->LogEvent(eventName, all); });
    }
}
