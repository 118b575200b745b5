/*
 * Prints log entries to standard error and passes them to listeners, and keeps fault texts until
 * Take collects them. A fault goes through KeepFault and then Log::Write, so it is a log entry
 * too. An error that escapes a Boundary arrives at ReportEscaped, which also raises Escaped.
 */
#include "runtime/Log.h"

#include "runtime/ScopeExit.h"

#include <array>
#include <cstdio>
#include <mutex>

namespace {
constexpr std::size_t MostFaultsKept = 100;
// Indexed by the number of a LogKind, so the order must match that enumeration.
constexpr std::array KindNames{"error", "assert", "warning", "info", "exception"};

struct LogState {
    Signal<const LogEntry&> Written;
    Signal<std::exception_ptr> Escaped;
    std::atomic<bool> IsVerbose = false;
    std::mutex FaultMutex;
    std::vector<std::string> Faults;
};

/// Never destroyed, since a worker may outlive `main`.
LogState& State()
{
    static auto* state = new LogState;
    return *state;
}

std::string TraceOf(std::source_location place)
{
    std::string_view file = place.file_name();
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name stays.
    return fmt::format("{}:{}\n", file.substr(file.rfind('/') + 1), place.line());
}

// Once the list is full, further faults are still logged but no longer kept.
void KeepFault(std::string text)
{
    std::lock_guard lock(State().FaultMutex);
    if (State().Faults.size() < MostFaultsKept)
        State().Faults.push_back(std::move(text));
}
}

void Log::Write(LogKind kind, std::string text, std::source_location place)
{
    if (kind != LogKind::Info || State().IsVerbose)
        std::fputs(fmt::format("{}: {}\n", KindNames.at(static_cast<int>(kind)), text).c_str(), stderr);

    // Stops endless recursion: an entry logged by a listener, or by Boundary when a listener
    // throws, is printed but not raised again. The flag is per thread, so other threads' entries
    // still reach the listeners.
    thread_local bool isInListener = false;
    if (isInListener)
        return;
    isInListener = true;
    ScopeExit leave([] { isInListener = false; });
    Boundary("log listener", [&] { Written().Raise({std::move(text), TraceOf(place), kind}); });
}

void Log::Exception(const std::exception& error, std::source_location place)
{
    Write(LogKind::Exception, FullText(error), place);
}

void Log::Exception(const std::exception_ptr& error, std::source_location place)
{
    if (error)
        Write(LogKind::Exception, FullText(error), place);
}

Signal<const LogEntry&>& Log::Written()
{
    return State().Written;
}

void Log::SetVerbose(bool isVerbose)
{
    State().IsVerbose = isVerbose;
}

void Faults::Report(std::string text, std::source_location place)
{
    Report(LogKind::Error, std::move(text), place);
}

void Faults::Report(LogKind kind, std::string text, std::source_location place)
{
    // Keeps a copy, since the next line moves the text away.
    KeepFault(text);
    Log::Write(kind, std::move(text), place);
}

void Faults::ReportEscaped(std::string_view place, std::source_location source)
{
    std::exception_ptr error = std::current_exception();
    std::string text = fmt::format("{} (in {})", FullText(error), place);
    KeepFault(text);
    Log::Write(LogKind::Exception, std::move(text), source);
    // An error from a hook is only logged; reporting it as escaped would raise the same hooks
    // again.
    try {
        Escaped().Raise(error);
    } catch (const std::exception& hookError) {
        Log::Exception(hookError);
    }
}

Signal<std::exception_ptr>& Faults::Escaped()
{
    return State().Escaped;
}

bool Faults::Any()
{
    std::lock_guard lock(State().FaultMutex);
    return !State().Faults.empty();
}

std::vector<std::string> Faults::Take()
{
    std::lock_guard lock(State().FaultMutex);
    // Swaps in an empty list under the lock, so no fault is handed out twice.
    return std::exchange(State().Faults, {});
}
