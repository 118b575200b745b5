#pragma once

#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

/// The id of a run of a row that comes back, where something else (a server, a save) knows the run by an id of its
/// own: run 0 keeps the row's id, run n is the row's id + n × RunIdStep. The rows' own ids are from 1 to RunIdStep − 1,
/// so that no run ever takes the id of a row, and an id tells its row and its run by itself. None for a run whose id
/// would pass the largest int, more than 21 000 runs on.
constexpr int RunIdStep = 100'000;

inline std::optional<int> RunId(int rowId, int64_t run)
{
    if (rowId <= 0 || rowId >= RunIdStep || run < 0 || run > (INT32_MAX - rowId) / RunIdStep)
        return std::nullopt;
    return static_cast<int>(rowId + run * RunIdStep);
}

/// The row of an id of RunId; an id of no run is a row's.
inline int RowIdOf(int id)
{
    return id >= RunIdStep ? id % RunIdStep : id;
}

inline int64_t RunNumberOf(int id)
{
    return id >= RunIdStep ? id / RunIdStep : 0;
}

/// A dated row in seconds since 1970, for a calendar in which many rows are on at once and each run of a row that
/// comes back has an id of its own (RunId); `RepeatDays` 0 for one that runs once.
struct DatedRow {
    int Id = 0;
    int64_t Start = 0;
    int64_t End = 0;
    int RepeatDays = 0;
    /// What kind of thing it is, as the kind of a contest.
    std::string Kind;
};

struct DatedRun {
    int Id = 0;
    int RowId = 0;
    int64_t Number = 0;
    int64_t Start = 0;
    int64_t End = 0;
};

/// A row that runs once and starts after the own dates of a row of its kind that comes back has the calendar of its
/// kind to itself: no run of that row comes within these days of its dates, before or after.
constexpr int64_t QuietDays = 21;

namespace RecurrenceDetail {

inline std::optional<DatedRun> RunOfRow(const std::vector<DatedRow>& rows, const DatedRow& row, int64_t number)
{
    const auto id = RunId(row.Id, number);
    if (!id || number < 1 || row.RepeatDays <= 0)
        return std::nullopt;
    const int64_t shift = number * row.RepeatDays * int64_t{86'400};
    DatedRun run{*id, row.Id, number, row.Start + shift, row.End + shift};
    constexpr int64_t quiet = QuietDays * 86'400;
    for (const DatedRow& once : rows)
        if (once.RepeatDays <= 0 && once.Kind == row.Kind && once.Start >= row.End && run.Start < once.End + quiet &&
            once.Start - quiet < run.End)
            return std::nullopt;
    return run;
}

}

/// The later runs (run 0 is the row itself) whose dates meet the span from `from` to `to`, both ends included, in the
/// order of the rows and then of the runs.
inline std::vector<DatedRun> RunsMeeting(const std::vector<DatedRow>& rows, int64_t from, int64_t to)
{
    std::vector<DatedRun> runs;
    for (const DatedRow& row : rows) {
        if (row.RepeatDays <= 0)
            continue;
        const int64_t period = row.RepeatDays * int64_t{86'400};
        // Run n meets the span when Start + n·period <= to and End + n·period >= from.
        const int64_t last = to < row.Start ? -1 : (to - row.Start) / period;
        int64_t first = from <= row.End ? 1 : (from - row.End + period - 1) / period;
        for (int64_t number = std::max<int64_t>(first, 1); number <= last; ++number)
            if (const auto run = RecurrenceDetail::RunOfRow(rows, row, number))
                runs.push_back(*run);
    }
    return runs;
}

/// The run of that id; none for the id of a row, of no row that comes back, or of a run left out.
inline std::optional<DatedRun> RunWithId(const std::vector<DatedRow>& rows, int id)
{
    const int rowId = RowIdOf(id);
    const int64_t number = RunNumberOf(id);
    for (const DatedRow& row : rows)
        if (row.Id == rowId)
            return RecurrenceDetail::RunOfRow(rows, row, number);
    return std::nullopt;
}
