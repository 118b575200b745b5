#pragma once

#include "runtime/Value.h"

#include <source_location>

namespace VantorExtensions::ExceptionExtensions {

/// A report of an error, the place that caught it, an object of interest if there is one, and the device.
std::string ToLogString(const std::exception& error, const Value& additionalObject = {},
                        std::source_location place = std::source_location::current());

}
