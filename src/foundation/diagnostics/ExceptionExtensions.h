#pragma once

#include "runtime/Value.h"

#include <exception>
#include <source_location>
#include <string>

namespace VantorExtensions::ExceptionExtensions {

/// A report of an error for a log or a support mail: where it was caught (the function of `frame`, split into its
/// namespace, class and name), its message, kind and inner error, the extra object when there is one, and the device.
/// An absent error throws NullError.
std::string ToLogString(const std::exception_ptr& error, const std::source_location& frame,
                        const Value& additional = {});

}
