#pragma once

#include "runtime/Handle.h"
#include "runtime/text/Format.h"

#include <functional>
#include <source_location>
#include <vector>

namespace Vessa {

enum class VessaDebugTraceLevel { Diagnostic, Warning, Error };
DESCRIBE_ENUM(VessaDebugTraceLevel, Diagnostic, Warning, Error)

enum class VessaDebugTraceModes { Off, OnlyIncluded, All };
DESCRIBE_ENUM(VessaDebugTraceModes, Off, OnlyIncluded, All)

/// A trace message and the place in the code that wrote it.
struct TraceText {
    template <class S>
        requires std::convertible_to<const S&, std::string_view>
    TraceText(const S& text, std::source_location place = std::source_location::current()) : Text(text), Place(place)
    {
    }
    std::string_view Text;
    std::source_location Place;
};

/// The developer's trace: tagged lines on their way to the log. Diagnostic lines and warnings are off, and a call
/// costs one test, unless the build defines VESSA_DEBUG_TRACE. Error lines are never off: each reaches the log with
/// its place and is a fault, so that a run under `--strict`, or a test, fails on it. Messages are composite formats
/// ("{0}"); an error, a scene thing, or an error and then a scene thing at the end of the arguments travel with the
/// line. Safe from any thread.
class VessaDebugTrace {
public:
    using Level = VessaDebugTraceLevel;
    using Tags = std::vector<std::string>;

    struct TraceData {
        VessaDebugTraceLevel Level = VessaDebugTraceLevel::Diagnostic;
        std::string Tag;
        /// The finished line.
        std::string Message{};
        /// The full text of the error that the line carries, if any.
        std::string Exception{};
        /// The name of the scene thing that the line is about, if any.
        std::string Context{};
        /// Where the line was written.
        std::source_location Place{};
    };

    static constexpr auto DefaultTag = "VessaDebug";

    VessaDebugTrace() = delete;

    static void Trace(Level level, std::string_view tag, TraceText message, const auto&... args)
    {
        if (!Admits(level, tag))
            return;
        TraceData line{level, std::string(tag)};
        line.Place = message.Place;
        const std::array<FormatArgument, sizeof...(args)> arguments{Note(line, args)...};
        Submit(std::move(line), message.Text, arguments);
    }

    /// The function is called even while the trace is off.
    static void TraceResult(Level level, std::string_view tag, const std::function<std::string()>& message,
                            std::source_location place = std::source_location::current())
    {
        const std::string text = message();
        Trace(level, tag, TraceText(text, place));
    }

    static void Trace(TraceText message, const auto&... args)
    {
        Trace(Level::Diagnostic, DefaultTag, message, args...);
    }
    static void Warning(TraceText message, const auto&... args) { Trace(Level::Warning, DefaultTag, message, args...); }
    static void Error(TraceText message, const auto&... args) { Trace(Level::Error, DefaultTag, message, args...); }
    static void TaggedTrace(std::string_view tag, TraceText message, const auto&... args)
    {
        Trace(Level::Diagnostic, tag, message, args...);
    }
    static void TaggedWarning(std::string_view tag, TraceText message, const auto&... args)
    {
        Trace(Level::Warning, tag, message, args...);
    }
    static void TaggedError(std::string_view tag, TraceText message, const auto&... args)
    {
        Trace(Level::Error, tag, message, args...);
    }

    /// Ask before working out costly arguments of diagnostic lines and warnings. Tests and developer tools may switch
    /// the trace on in any build.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    /// Only diagnostic lines are filtered.
    static bool CanShowTag(std::string_view tag);
    static VessaDebugTraceModes Mode();
    static void SetMode(VessaDebugTraceModes mode);
    static Tags IncludeTags();
    static void SetIncludeTags(Tags tags);
    static Tags ExcludeTags();
    static void SetExcludeTags(Tags tags);
    /// Every tag met, once.
    static Tags TagsHistory();
    static void SetTagsHistory(Tags tags);
    static void AddHistory(std::string_view tag);

    /// While it is on, lines are held; switching it off writes them.
    static bool Delay();
    static void SetDelay(bool delay);
    static std::vector<TraceData> DelayedMessages();
    static void OutputDelayedMessages();

private:
    template <class T> static FormatArgument Note(TraceData& line, const T& argument)
    {
        if constexpr (std::is_base_of_v<std::exception, T> || std::is_same_v<T, std::exception_ptr>) {
            line.Context.clear();
            return line.Exception = FullText(argument);
        } else if constexpr (requires { argument.Get()->Name(); }) {
            return line.Context = argument.Get() ? argument.Get()->Name() : "null";
        } else {
            line.Exception.clear();
            line.Context.clear();
            return argument;
        }
    }

    static bool Admits(Level level, std::string_view tag);
    static void Submit(TraceData line, std::string_view message, std::span<const FormatArgument> arguments);
    static void TraceMessage(const TraceData& line);
};

}
