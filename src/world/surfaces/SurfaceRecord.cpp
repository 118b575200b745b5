/*
 * Joins the numbers into a bracketed list; no numbers give "[]".
 */
#include "world/surfaces/SurfaceRecord.h"

#include <fmt/format.h>

namespace SurfaceRecord {

std::string List(const std::vector<int>& numbers)
{
    return fmt::format("[{}]", fmt::join(numbers, ", "));
}

}
