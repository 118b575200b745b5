#pragma once

#include <fmt/core.h>
#include <string_view>

enum class TraceLevel { Diagnostic = 0, Warning = 1, Error = 2 };

/// Where the view framework's own remarks go. The set-up registers one with the service container.
class IBindingTrace {
public:
    virtual ~IBindingTrace() = default;
    virtual void Trace(TraceLevel level, std::string_view tag, std::string_view message) = 0;
};

/// Writes to the registered trace, if there is one.
namespace BindingTrace {

inline constexpr std::string_view DefaultTag = "binding";

void Write(TraceLevel level, std::string_view message, std::string_view tag = DefaultTag);

template <class... Args> void Warning(fmt::format_string<Args...> pattern, Args&&... args)
{
    Write(TraceLevel::Warning, fmt::vformat(pattern, fmt::make_format_args(args...)));
}

template <class... Args> void Error(fmt::format_string<Args...> pattern, Args&&... args)
{
    Write(TraceLevel::Error, fmt::vformat(pattern, fmt::make_format_args(args...)));
}

}
