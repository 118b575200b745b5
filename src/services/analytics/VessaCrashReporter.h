#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "services/analytics/IEventLoggable.h"

struct LogEntry;

namespace Vessa::Diagnostics {

/// Keeps the last few breadcrumbs, and turns each exception in the log into an error report that carries them, a few
/// times a run at most. The component only marks its time of service, from its creation to the quit: the functions
/// may be called from any thread at any time, and do nothing outside it.
class VessaCrashReporter : public Component {
public:
    static constexpr int MaxLines = 10;
    static constexpr int MaxExceptionLogs = 10;

    static bool HasInstance();
    /// Where the reports go.
    static void SetStatisticLogger(Ptr<IEventLoggable> logger);

    static void StaticLogBreadCrumbs(const std::string& text);
    /// Each on a line, with its number; they are in the order of the ring, not of time.
    static std::string GetBreadCrumbsString();

    static void SendStatisticsLog(const std::string& message, const std::string& stackTrace);
    static void SendUnhandledStatisticsLog(const std::string& message, const std::string& stackTrace);
    static void StaticLogSendEvent(const std::string& message) { SendStatisticsLog(message, ""); }
    /// An ordinary event, which does not count as a report.
    static void StaticSendEvent(const std::string& eventName, const EventParameters& parameters);

    /// The watchdog: it sends a report when its time runs out.
    static void EnableTimer(int milliseconds, const std::string& message, bool repeat);
    static void EnableFakeTimer() { EnableTimer(2000, "", false); }
    static void DisableTimer();
    /// Starts the countdown of a running watchdog again.
    static void ResetTimer(const std::string& message, std::optional<int> milliseconds = {});
    /// How often the watchdog has fired in this run.
    static int TimedEventCounters();

    // For developers, to see a report arrive: nothing in the game calls them. Each error is a fault of its own.

    /// An error thrown on the main thread, at its next turn.
    static void TestExceptionOnMainThread();
    /// An error thrown on a thread of its own, which logs it as it ends.
    static void TestExceptionOnNewThread();
    /// An error thrown by work of the shared workers.
    static void TestExceptionOnThreadPool();
    /// An empty pointer used on the main thread.
    static void TestNullReference();
    /// A report with no message and no trace.
    static void TestEmptyReport();
    /// One line at each level of the log.
    static void TestLogLevels();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnQuit() override;
    void OnDestroy() override { OnQuit(); }

    Subscription _logListener;
};

}
