#pragma once

// TODO: not built yet

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

namespace Vessa::Diagnostics {

class VessaCrashReporter {
public:
    /// These do nothing while no reporter exists.
    static void StaticLogBreadCrumbs(const std::string&) {}
    static void StaticLogSendEvent(const std::string&) {}
    static void StaticSendEvent(const std::string&, const OrderedMap<std::string, Value>&) {}
};

}
