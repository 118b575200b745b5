/*
 * Formats the function and line of a source location as one CRLF-ended line.
 */
#include "foundation/diagnostics/GeneratedFrom.h"

#include <fmt/core.h>

std::string Vessa::Diagnostics::GeneratedFrom(const std::source_location& place)
{
    return fmt::format("Generated from: {} at line {}\r\n", place.function_name(), place.line());
}
