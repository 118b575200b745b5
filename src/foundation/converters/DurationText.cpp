/*
 * Writes a number of seconds as a short text, from days down to seconds.
 */
#include "foundation/converters/DurationText.h"

#include "runtime/text/Format.h"

std::string DurationText(double seconds, int mostUnits)
{
    const auto span = TimeSpan::FromSeconds(seconds);
    if (mostUnits == 1 && span.Days() >= 1)
        return Format("{0:0.#}d", span.TotalDays());

    const std::pair<int, char> units[] = {
        {span.Days(), 'd'}, {span.Hours(), 'h'}, {span.Minutes(), 'm'}, {span.Seconds(), 's'}};
    const bool isLimited = mostUnits > 0;
    std::string text;
    int written = 0;
    for (const auto& [amount, letter] : units) {
        // Until a unit is written, zeros are skipped; after that a limit counts zeros too. So 3605
        // gives "1h5s" without a limit and "1h0m" with 2.
        if (isLimited && written > 0 ? written < mostUnits : amount > 0) {
            text += std::to_string(amount) + letter;
            ++written;
        }
    }
    return text;
}
