#pragma once

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "kits/binding/BindingTrace.h"

namespace Vessa::Bindwell::Vantor::Platform {

/// Sends the view framework's remarks to the debug trace, whose levels have the same numbers.
class BnxDebugTrace : public IBindingTrace {
public:
    void Trace(TraceLevel level, std::string_view tag, std::string_view message) override
    {
        VessaDebugTrace::Trace(static_cast<VessaDebugTraceLevel>(level), tag, message);
    }
};

}
