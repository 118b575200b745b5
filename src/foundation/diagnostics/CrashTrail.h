#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

#include <functional>
#include <string>

namespace Vessa::Diagnostics {

/// What the lower layers leave for the crash reporter, which lies above them. The game sets the sinks as it loads,
/// before any thread starts; until then, and in a program without the game, each call does nothing. Any thread may
/// call them.
class CrashTrail {
public:
    using Parameters = OrderedMap<std::string, Value>;

    struct Sinks {
        /// A line kept for the next crash report.
        std::function<void(const std::string&)> BreadCrumb;
        /// A report of its own, with no stack.
        std::function<void(const std::string&)> Report;
        /// An ordinary event, which does not count as a report.
        std::function<void(const std::string&, const Parameters&)> Event;
    };
    static void SetSinks(Sinks sinks);

    static void BreadCrumb(const std::string& text);
    static void Report(const std::string& message);
    static void Event(const std::string& name, const Parameters& parameters);
};

}
