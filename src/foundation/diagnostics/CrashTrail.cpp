/*
 * Passes bread crumbs, reports and events on to the sinks held in one static object; a sink left
 * empty turns its call into nothing.
 */
#include "foundation/diagnostics/CrashTrail.h"

namespace Vessa::Diagnostics {

namespace {

CrashTrail::Sinks& TheSinks()
{
    // Made on first use, so it exists however early SetSinks runs.
    static CrashTrail::Sinks sinks;
    return sinks;
}

}

void CrashTrail::SetSinks(Sinks sinks)
{
    TheSinks() = std::move(sinks);
}

void CrashTrail::BreadCrumb(const std::string& text)
{
    if (TheSinks().BreadCrumb)
        TheSinks().BreadCrumb(text);
}

void CrashTrail::Report(const std::string& message)
{
    if (TheSinks().Report)
        TheSinks().Report(message);
}

void CrashTrail::Event(const std::string& name, const Parameters& parameters)
{
    if (TheSinks().Event)
        TheSinks().Event(name, parameters);
}

}
