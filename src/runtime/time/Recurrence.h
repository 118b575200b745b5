#pragma once

#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

#include <cstdint>
#include <optional>

/// One run of a dated row that comes back every period after its own dates: run 0 is the row's own dates, run n
/// begins n periods after them. The sheets give the period in whole days (`RepeatDays`); none or 0 runs once.
struct Occurrence {
    int64_t Number = 0;
    DateTime Start;
    DateTime End;
};

/// The run whose dates hold `now`, both ends included; none before the row's own start, nor between two runs when
/// the row is shorter than its period.
inline std::optional<Occurrence> OccurrenceAt(DateTime start, DateTime end, int repeatDays, DateTime now)
{
    if (now < start)
        return std::nullopt;
    const int64_t period = static_cast<int64_t>(repeatDays > 0 ? repeatDays : 0) * TimeSpan::TicksPerDay;
    const int64_t number = period > 0 ? (now - start).Ticks() / period : 0;
    const TimeSpan shift(number * period);
    Occurrence run{number, start + shift, end + shift};
    if (now > run.End)
        return std::nullopt;
    return run;
}
