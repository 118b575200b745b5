/*
 * Sends a marked error report at intervals set by a countdown, and checks the interval by
 * listening to the reports while it makes the calls itself. The first frame sets the countdown to
 * zero before any command runs.
 */
#include "devtools/testers/HangScript.h"

#include "device/Analytics.h"
#include "runtime/reflection/Describe.h"

namespace {
constexpr const char* TestException = "test exception please ignore";
}

void HangScript::OnFirstFrame()
{
    updatesBeforeException = 0;
    DevTester::OnFirstFrame();
}

void HangScript::throwExceptionEvery60Updates()
{
    if (updatesBeforeException < 1) {
        updatesBeforeException = 60;
        Analytics::ReportNonFatalError(TestException);
    } else {
        --updatesBeforeException;
    }
}

void HangScript::CountReports()
{
    int reports = 0;
    const Subscription listening = Analytics::Reported().Subscribe([&](const Analytics::Event& event) {
        if (event.To == Analytics::Channel::CrashReports && event.Name == "error" &&
            event.Details.ValueOr("text").ToString() == TestException)
            ++reports;
    });
    // From a countdown of zero, call 1 reports and sets 60, calls 2 to 61 count down to zero, and
    // call 62 reports again.
    for (int call = 0; call < 121; ++call)
        throwExceptionEvery60Updates();
    Found(fmt::format("121 calls sent {} test exceptions to the crash reports", reports), reports != 2);
}

DESCRIBE(HangScript)
{
    Base<DevTester>();
    FIELDS(updatesBeforeException);
    METHODS(CountReports);
}
