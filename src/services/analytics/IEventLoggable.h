/*
 * Declares the interface through which named events with keyed values reach whatever records them.
 */
#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

namespace Vessa::Diagnostics {

using EventParameters = OrderedMap<std::string, Value>;

// A caller off the main thread should ask `IsThreadable` before it calls `LogEvent` directly.
class IEventLoggable {
public:
    virtual ~IEventLoggable() = default;

    /// Whether `LogEvent` may run on any thread.
    virtual bool IsThreadable() const = 0;
    virtual void LogEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

}
