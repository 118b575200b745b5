#pragma once

// What a figure is measured against when that is a benchmark of its own in the same program: the reference keeps its
// time an iteration under its name, and a later benchmark prints its own time over that beside its target. Both are
// timed by the same clock, the processor time of their thread unless they say otherwise. A program
// runs its benchmarks in the order in which they are registered, so a reference is registered before what is compared
// with it; run alone (`--benchmark_filter`), a figure says that its reference did not run.

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <string>

namespace Reference {

inline std::map<std::string, double>& Kept()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

/// What a figure is timed by: the wall clock, or the processor time of the benchmark's thread (what a loaded machine
/// disturbs least, for work done on that thread alone) or of the whole program (work shared with other threads).
enum class Timed { Real, Thread, Program };

inline double SecondsBy(Timed clock)
{
    if (clock == Timed::Real)
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(clock == Timed::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Runs the timed loop of `state`, calling `body` once an iteration, and returns its time an iteration in seconds by
/// `clock`.
template <class Body> double Loop(benchmark::State& state, Body&& body, Timed clock = Timed::Thread)
{
    const double start = SecondsBy(clock);
    for (auto _ : state)
        body();
    return (SecondsBy(clock) - start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

/// Keeps `seconds` an iteration as the reference called `name`; the last run of a benchmark is the one reported.
inline void Keep(benchmark::State& state, const std::string& name, double seconds)
{
    Kept()[name] = seconds;
    state.SetLabel("the reference of what follows");
}

inline std::optional<double> Of(const std::string& name)
{
    const auto kept = Kept().find(name);
    return kept == Kept().end() ? std::nullopt : std::optional(kept->second);
}

/// Prints the counters `ratio` (`seconds` over the reference's, both by the same clock) and `reference_ms` (or `_us`,
/// `_ns`), and the label "`target`, against `name`".
inline void Compare(benchmark::State& state, const std::string& name, double seconds, const std::string& target)
{
    const std::optional<double> reference = Of(name);
    if (!reference) {
        state.SetLabel(fmt::format("{}; {} did not run, so there is no ratio", target, name));
        return;
    }
    state.counters["ratio"] = seconds / *reference;
    if (*reference < 1e-6)
        state.counters["reference_ns"] = *reference * 1e9;
    else if (*reference < 1e-3)
        state.counters["reference_us"] = *reference * 1e6;
    else
        state.counters["reference_ms"] = *reference * 1e3;
    state.SetLabel(fmt::format("{}, against {} of this run", target, name));
}

}
