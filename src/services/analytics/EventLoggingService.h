#pragma once

#include "services/analytics/IEventLoggable.h"

namespace Vessa::Diagnostics {

/// Passes each event on to several loggables, with default parameters for the keys that it lacks. Those that are not
/// threadable, and all when it is called on the main thread, get it through the dispatcher.
class EventLoggingService : public IEventLoggable {
public:
    std::vector<Ptr<IEventLoggable>> EventLoggables;
    EventParameters DefaultParams;

    bool IsThreadable() const override { return true; }
    void LogEvent(const std::string& eventName, const EventParameters& parameters) override;
};

}
