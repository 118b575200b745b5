#pragma once

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"

#include <exception>
#include <string>

namespace Vessa::WebService {

/// The bundle library's log, tagged with the class that writes.
class BundleUpdateServiceDebugLogger {
public:
    /// "Unknown object" without a name.
    explicit BundleUpdateServiceDebugLogger(std::string tag = {})
        : _tag(tag.empty() ? "Unknown object" : std::move(tag))
    {
    }

    const std::string& Tag() const { return _tag; }

    template <class... Args> void Log(fmt::format_string<Args...> message, Args&&... args) const
    {
        ::Log::Info(message, std::forward<Args>(args)...);
    }
    template <class... Args> void LogWarning(std::string_view message, const Args&... args) const
    {
        VessaDebugTrace::TaggedWarning(_tag, message, args...);
    }
    template <class... Args> void LogError(std::string_view message, const Args&... args) const
    {
        VessaDebugTrace::TaggedError(_tag, message, args...);
    }
    void LogException(const std::exception& error) const { VessaDebugTrace::TaggedError(_tag, error.what(), error); }
    /// Into the crash reports' breadcrumbs, when crash reports are on.
    static void LogBreadCrumbs(const std::string& message);

private:
    std::string _tag;
};

}
