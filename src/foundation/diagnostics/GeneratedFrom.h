#pragma once

#include <source_location>
#include <string>

namespace Vessa::Diagnostics {

/// Where deferred work was made, for the report of its failure.
std::string GeneratedFrom(const std::source_location& place);

}
