/*
 * Turns JSON text into event parameters for the virtual LogEvent of the implementing class.
 */
#include "services/analytics/IStatisticsCollectable.h"

#include "runtime/formats/Json.h"

void Vessa::Diagnostics::IStatisticsCollectable::LogJsonEvent(const std::string& eventName, std::string_view json)
{
    EventParameters parameters;
    // For text that does not parse, or is no table, the event is still logged, without parameters.
    if (const auto table = Json::TryParse(json); table && table->IsTable())
        for (const auto& [key, value] : table->Members())
            parameters[key] = Value::From(value);
    LogEvent(eventName, parameters);
}
