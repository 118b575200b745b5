#pragma once

#include "runtime/Value.h"

namespace VantorExtensions::ObjectDumper {

/// A value as text for a report. A described object gives a line for each member, and then those of its members that
/// are described objects themselves.
std::string GetObjectValue(const Value& value);

}
