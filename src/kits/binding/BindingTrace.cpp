/*
 * Looks the trace up anew for each remark and drops the remark when none is registered.
 */
#include "kits/binding/BindingTrace.h"

#include "kits/binding/ServiceContainer.h"

void BindingTrace::Write(TraceLevel level, std::string_view message, std::string_view tag)
{
    if (const auto trace = ServiceContainer::TryResolve<IBindingTrace>())
        trace->Trace(level, tag, message);
}
