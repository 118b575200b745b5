/*
 * Forwards each kind of progress note to one service: crash reporter, statistics or analytics.
 */
#include "services/analytics/Milestones.h"

#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/VessaCrashReporter.h"

void Milestones::Breadcrumb(const std::string& text)
{
    Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(text);
}

void Milestones::Stage(const std::string& category, const std::string& stage)
{
    Korrin::Services::StatisticsService::Instance()->LogEvent(category, {{"Event", stage}});
}

void Milestones::Reached(const std::string& eventName)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent(eventName);
}

void Milestones::Loading(const std::string& stage)
{
    // Having a parameter, this event waits for the main thread's next turn and also goes to
    // AppsFlyerService, unlike one from `Reached`.
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent("Loading", stage, std::string("1"));
}
