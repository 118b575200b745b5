#include "services/analytics/VessaCrashReporter.h"

#include "engine/scene/Frame.h"
#include "foundation/threading/ThreadService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Ptr.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/Timer.h"

#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vessa::Diagnostics {
namespace {
/// The logger is never called under the lock: it logs, and writes breadcrumbs, itself.
struct Reporter {
    std::atomic<bool> IsInService = false;
    std::mutex Mutex;
    Ptr<IEventLoggable> Logger;
    std::vector<std::string> BreadCrumbs;
    int CrumbsCount = 0;
    int ReportCount = 0;
    std::unique_ptr<Timer> Watchdog;
    std::string TimerMessage;
    int TimerInterval = 0;
    int TimedEventCounters = 0;
    std::terminate_handler OuterTerminateHandler = nullptr;
};

/// Never destroyed, since a worker may outlive `main`.
Reporter& TheReporter()
{
    static auto* reporter = new Reporter;
    return *reporter;
}

/// A run keeps one record, however often its reporter comes and goes. The next launch in the process starts its own:
/// the breadcrumbs and counts of the last are not its, and would keep it from reporting at all once that run had sent
/// its ten.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    Reporter& reporter = TheReporter();
    std::lock_guard lock(reporter.Mutex);
    reporter.BreadCrumbs.clear();
    reporter.CrumbsCount = 0;
    reporter.ReportCount = 0;
    reporter.TimedEventCounters = 0;
});

/// The texts of the log that tell one kind of report from the other.
struct ReportKind {
    const char* EventName;
    const char* Sending;
    const char* Attempting;
    const char* Unable;
};
constexpr ReportKind ErrorReport{"ErrorLog", "Send statistics log", "Attempting to send error log",
                                 "Unable to send error logs"};
constexpr ReportKind UnhandledReport{"UndandledErrorLog", "Send unhandled statistics log",
                                     "Attempting to send Unhandled error log", "Unable to send unhandled error logs"};

/// The caller holds the lock.
void AddCrumb(Reporter& reporter, const std::string& text)
{
    const int number = reporter.CrumbsCount++;
    reporter.BreadCrumbs.resize(std::min(reporter.CrumbsCount, VessaCrashReporter::MaxLines));
    reporter.BreadCrumbs[number % VessaCrashReporter::MaxLines] = fmt::format("{}::{}", number, text);
}

/// The caller holds the lock.
std::string CrumbLines(const Reporter& reporter)
{
    std::string lines;
    for (const std::string& crumb : reporter.BreadCrumbs)
        lines += crumb + "\n";
    return lines;
}

/// The breadcrumb that tells of the failure, when there is one, goes into the ring with the same hold of the lock
/// that takes the ring for the report, so that each report ends in its own failure whatever other threads write.
void Report(const ReportKind& kind, const std::string& message, const std::string& stackTrace,
            const std::optional<std::string>& crumb = {})
{
    Log::Info("{}", kind.Sending);
    Reporter& reporter = TheReporter();
    std::unique_lock lock(reporter.Mutex);
    if (!reporter.IsInService)
        return;
    if (crumb)
        AddCrumb(reporter, *crumb);
    if (reporter.ReportCount >= VessaCrashReporter::MaxExceptionLogs)
        return;
    ++reporter.ReportCount;
    const std::string breadCrumbs = CrumbLines(reporter);
    const auto logger = reporter.Logger;
    lock.unlock();
    if (logger) {
        Log::Info("{}", kind.Attempting);
        logger->LogEvent(kind.EventName,
                         {{"BreadCrumbs", breadCrumbs}, {"ErrorMessage", message}, {"StackTrace", stackTrace}});
    } else {
        Log::Info("{}", kind.Unable);
    }
}

void HandleLog(const LogEntry& entry)
{
    if (entry.Kind != LogKind::Exception)
        return;
    Report(ErrorReport, entry.Text, entry.Trace, entry.Text + ":\nStack Trace:\n" + entry.Trace);
}

void HandleUnhandledException()
{
    const std::string message = FullText(std::current_exception());
    Log::Error("VessaCrashReporter:UnhandledException {}", message);
    Report(UnhandledReport, message, "", message + ":");
    TheReporter().OuterTerminateHandler();
}

void HandleTimeout()
{
    std::unique_lock lock(TheReporter().Mutex);
    ++TheReporter().TimedEventCounters;
    const std::string message = TheReporter().TimerMessage;
    lock.unlock();
    Report(ErrorReport, "", "", "Timeout(" + message + ") at::0\n");
}
}

void VessaCrashReporter::OnCreate()
{
    TheReporter().IsInService = true;
    _logListener = Log::Written().Subscribe(HandleLog);
    if (!TheReporter().OuterTerminateHandler)
        TheReporter().OuterTerminateHandler = std::set_terminate(HandleUnhandledException);
}

void VessaCrashReporter::TestExceptionOnMainThread()
{
    MainThread::Post([] { throw std::runtime_error("VessaCrashReporter test: an exception on the main thread"); });
}

void VessaCrashReporter::TestExceptionOnNewThread()
{
    std::thread([] {
        try {
            throw std::runtime_error("VessaCrashReporter test: an exception on a new thread");
        } catch (const std::exception& error) {
            // Escaping, it would end the program; logged, it is reported as any other.
            Log::Exception(error);
        }
    }).detach();
}

void VessaCrashReporter::TestExceptionOnThreadPool()
{
    (void)Threading::ThreadService::StartThread(
        [] { throw std::runtime_error("VessaCrashReporter test: an exception on a pool thread"); });
}

void VessaCrashReporter::TestNullReference()
{
    MainThread::Post([] {
        const Ptr<std::string> nothing;
        (void)nothing->size();
    });
}

void VessaCrashReporter::TestEmptyReport()
{
    SendStatisticsLog("", "");
}

void VessaCrashReporter::TestLogLevels()
{
    Log::Info("VessaCrashReporter test: an information line");
    Log::Warning("VessaCrashReporter test: a warning");
    Log::Error("VessaCrashReporter test: an error");
    Faults::Report(LogKind::Assert, "VessaCrashReporter test: an assertion");
    Log::Exception(std::runtime_error("VessaCrashReporter test: an exception"));
}

void VessaCrashReporter::OnFirstFrame()
{
    std::unique_lock lock(TheReporter().Mutex);
    const bool hasLogger = TheReporter().Logger != nullptr;
    lock.unlock();
    // Only a line: the game's set-up hands the logger over after this first frame, so a warning would show at every
    // start.
    if (!hasLogger)
        Log::Info("Set VessaCrashReporter.StatisticLogger to send crash report");
}

void VessaCrashReporter::OnQuit()
{
    TheReporter().IsInService = false;
    DisableTimer();
    SetStatisticLogger(nullptr);
}

bool VessaCrashReporter::HasInstance()
{
    return TheReporter().IsInService;
}

void VessaCrashReporter::SetStatisticLogger(Ptr<IEventLoggable> logger)
{
    std::lock_guard lock(TheReporter().Mutex);
    TheReporter().Logger.swap(logger);
}

void VessaCrashReporter::StaticLogBreadCrumbs(const std::string& text)
{
    Reporter& reporter = TheReporter();
    if (!reporter.IsInService)
        return;
    std::lock_guard lock(reporter.Mutex);
    AddCrumb(reporter, text);
}

std::string VessaCrashReporter::GetBreadCrumbsString()
{
    std::lock_guard lock(TheReporter().Mutex);
    return CrumbLines(TheReporter());
}

void VessaCrashReporter::SendStatisticsLog(const std::string& message, const std::string& stackTrace)
{
    Report(ErrorReport, message, stackTrace);
}

void VessaCrashReporter::SendUnhandledStatisticsLog(const std::string& message, const std::string& stackTrace)
{
    Report(UnhandledReport, message, stackTrace);
}

void VessaCrashReporter::StaticSendEvent(const std::string& eventName, const EventParameters& parameters)
{
    std::unique_lock lock(TheReporter().Mutex);
    const auto logger = TheReporter().Logger;
    lock.unlock();
    if (!logger || !HasInstance())
        return;
    // Events go to the logger one at a time, apart from the reports, which have the ring's lock.
    static std::mutex sending;
    const std::lock_guard oneAtATime(sending);
    Log::Info("Send Event:{}", eventName);
    logger->LogEvent(eventName, parameters);
}

int VessaCrashReporter::TimedEventCounters()
{
    std::lock_guard lock(TheReporter().Mutex);
    return TheReporter().TimedEventCounters;
}

void VessaCrashReporter::EnableTimer(int milliseconds, const std::string& message, bool repeat)
{
    std::lock_guard lock(TheReporter().Mutex);
    TheReporter().TimerMessage = message;
    TheReporter().TimerInterval = milliseconds;
    TheReporter().Watchdog = std::make_unique<Timer>(
        std::chrono::milliseconds(milliseconds), repeat ? Timer::Mode::Repeating : Timer::Mode::Once, HandleTimeout);
    TheReporter().Watchdog->Start();
}

void VessaCrashReporter::DisableTimer()
{
    std::lock_guard lock(TheReporter().Mutex);
    TheReporter().Watchdog = nullptr;
}

void VessaCrashReporter::ResetTimer(const std::string& message, std::optional<int> milliseconds)
{
    std::lock_guard lock(TheReporter().Mutex);
    TheReporter().TimerMessage = message;
    // A watchdog that has fired is armed again: it fires once for each reset.
    if (const auto& watchdog = TheReporter().Watchdog) {
        watchdog->SetInterval(std::chrono::milliseconds(milliseconds.value_or(TheReporter().TimerInterval)));
        watchdog->Start();
    }
}

}

DESCRIBE(Vessa::Diagnostics::VessaCrashReporter)
{
    Base<Component>();
}
