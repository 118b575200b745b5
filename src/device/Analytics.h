#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Signal.h"
#include "runtime/Value.h"

/// In place of the outside services that only listen: analytics, attribution, crash reports and in-game advertising.
/// Nothing is sent or kept; tests and developer tools can hear it all. Any thread may report.
namespace Analytics {

enum class Channel { Analytics, Attribution, CrashReports, Advertising };

using Parameters = OrderedMap<std::string, Value>;

struct Event {
    Channel To;
    std::string Name;
    Parameters Details;
};

/// Answers that all is available, on the main thread, once the components made in this frame have had their first.
void CheckDependencies(std::function<void(bool available)> answer);

void Report(Channel channel, std::string name, Parameters parameters = {});
void SetUserId(Channel channel, const std::string& id);
void LeaveBreadcrumb(const std::string& text);
void ReportNonFatalError(const std::string& text);

/// Raised on the reporting thread.
Signal<const Event&>& Reported();

}
