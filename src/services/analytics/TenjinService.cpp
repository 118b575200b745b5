/*
 * Forwards a numbered event to analytics by name alone, dropping the number.
 */
#include "services/analytics/TenjinService.h"

#include "services/analytics/QoxaGoogleAnalyticsService.h"

void TenjinService::SendEvent(const std::string& eventName, int)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent(eventName);
}
