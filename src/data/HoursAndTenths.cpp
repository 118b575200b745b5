/*
 * Formats the float as its shortest decimal text and reads the digits on each side of the point as
 * integers.
 */
#include "data/HoursAndTenths.h"

#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <fmt/core.h>

TimeSpan FromHoursAndTenths(float duration)
{
    const auto parts = Strings::Split(fmt::format("{}", duration), '.');
    // A whole number such as 2 is formatted without a point, so it has one part and no tenths.
    const int tenths = parts.size() == 2 ? TryParseInt(parts.back()).value_or(0) : 0;
    return TimeSpan(TryParseInt(parts.front()).value_or(0), tenths * 6, 0);
}
