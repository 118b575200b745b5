#pragma once

#include "runtime/Error.h"
#include "runtime/Signal.h"

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

enum class LogKind { Error = 0, Assert = 1, Warning = 2, Info = 3, Exception = 4 };

struct LogEntry {
    std::string Text;
    /// Where it was logged, as "File:line" and a line feed.
    std::string Trace;
    LogKind Kind = LogKind::Info;
};

/// The log: `Log::Warning("No slot {}", id)`. Safe from any thread.
namespace Log {

/// A format pattern that remembers where it was written.
template <class... Args> struct LocatedPattern {
    template <class S>
    consteval LocatedPattern(const S& pattern, std::source_location place = std::source_location::current())
        : Text(pattern), Place(place)
    {
    }
    std::string With(const std::remove_reference_t<Args>&... args) const
    {
        return fmt::vformat(Text, fmt::make_format_args(args...));
    }

    fmt::format_string<Args...> Text;
    std::source_location Place;
};
template <class... Args> using Pattern = LocatedPattern<std::type_identity_t<Args>...>;

void Write(LogKind kind, std::string text, std::source_location place = std::source_location::current());

template <class... Args> void Info(Pattern<Args...> pattern, Args&&... args)
{
    Write(LogKind::Info, pattern.With(args...), pattern.Place);
}
template <class... Args> void Warning(Pattern<Args...> pattern, Args&&... args)
{
    Write(LogKind::Warning, pattern.With(args...), pattern.Place);
}
template <class... Args> void Error(Pattern<Args...> pattern, Args&&... args)
{
    Write(LogKind::Error, pattern.With(args...), pattern.Place);
}

/// Logs an error that was caught and dealt with.
void Exception(const std::exception& error, std::source_location place = std::source_location::current());
/// The same for one that was handed over, such as what a pool's work threw; one that is no exception class is logged
/// as unknown. An empty one logs nothing.
void Exception(const std::exception_ptr& error, std::source_location place = std::source_location::current());

/// Listeners run on the logging thread. What a listener logs does not reach the listeners again.
Signal<const LogEntry&>& Written();

/// Warnings and worse always go to standard error; plain lines only when this is on.
void SetVerbose(bool isVerbose);

}

/// What must never happen though the game survives it: an error at a boundary, a failed binding, a missing
/// asset. Each is logged and kept; with `--strict`, and in every test, one that nobody takes fails the run.
namespace Faults {

void Report(std::string text, std::source_location place = std::source_location::current());
/// Reports a fault that is logged as an entry of the given kind.
void Report(LogKind kind, std::string text, std::source_location place = std::source_location::current());

/// Reports the error being handled, which escaped from `place`. Call it inside a catch block.
void ReportEscaped(std::string_view place, std::source_location source = std::source_location::current());

/// Raised on the failing thread for each error that escaped to a boundary.
Signal<std::exception_ptr>& Escaped();

bool Any();

/// Hands over the faults reported so far and forgets them.
std::vector<std::string> Take();

}

/// Calls into the game from the frame loop, a pool or a timer: an error ends this call only, as a fault.
/// Tells whether the call returned.
template <class F>
bool Boundary(std::string_view place, F&& call, std::source_location source = std::source_location::current())
{
    try {
        call();
        return true;
    } catch (const std::exception&) {
        Faults::ReportEscaped(place, source);
        return false;
    }
}
