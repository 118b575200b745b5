/*
 * Turns user ids, breadcrumbs and errors into events, which pass through Report to the listeners
 * of one shared signal. The event is a temporary, so a listener that needs it later must copy it.
 */
#include "device/Analytics.h"

#include "runtime/MainThread.h"

void Analytics::CheckDependencies(std::function<void(bool)> answer)
{
    // Posted work runs before a frame's first-frame steps, so it takes two frames to come after them.
    MainThread::Post([answer = std::move(answer)] { MainThread::Post([answer] { answer(true); }); });
}

void Analytics::Report(Channel channel, std::string name, Parameters parameters)
{
    Reported().Raise({channel, std::move(name), std::move(parameters)});
}

void Analytics::SetUserId(Channel channel, const std::string& id)
{
    Report(channel, "user_id", {{"id", id}});
}

void Analytics::LeaveBreadcrumb(const std::string& text)
{
    Report(Channel::CrashReports, "breadcrumb", {{"text", text}});
}

void Analytics::ReportNonFatalError(const std::string& text)
{
    Report(Channel::CrashReports, "error", {{"text", text}});
}

Signal<const Analytics::Event&>& Analytics::Reported()
{
    // Allocated and not deleted, so that code running during static destruction can still report.
    static auto& reported = *new Signal<const Event&>;
    return reported;
}
