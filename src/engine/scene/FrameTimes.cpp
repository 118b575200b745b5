/*
 * Splits a frame's processor time into named parts by charging each mark with the time since the
 * one before. The sums grow over FramesAReport frames, after which EndFrame prints the averages
 * and starts afresh. Parts added through Add may lie within a marked one, so the parts can come to
 * more than the frame's total.
 */
#include "engine/scene/FrameTimes.h"

#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <map>

namespace {

bool on = false;
int frames = 0;
double frameStart = 0;
double lastMark = 0;
double frameSum = 0;
/// By name, so that the report lists the parts in their order: each name starts with its place in the frame.
std::map<std::string, double, std::less<>>& Sums()
{
    static std::map<std::string, double, std::less<>>& sums = *new std::map<std::string, double, std::less<>>;
    return sums;
}

/// What is counted, as the squares drawn in, by name.
std::map<std::string, double, std::less<>>& Counts()
{
    static std::map<std::string, double, std::less<>>& counts = *new std::map<std::string, double, std::less<>>;
    return counts;
}

void AddTo(std::map<std::string, double, std::less<>>& sums, std::string_view part, double amount)
{
    // The transparent comparison finds a known name without making a string of it.
    auto found = sums.find(part);
    if (found == sums.end())
        found = sums.emplace(std::string(part), 0).first;
    found->second += amount;
}

}

void FrameTimes::Enable(bool enable)
{
    on = enable;
    frames = 0;
    frameSum = 0;
    Sums().clear();
    Counts().clear();
    // Both start from now, so the first frame is not charged with what came before.
    frameStart = lastMark = ProcessMilliseconds();
}

bool FrameTimes::On()
{
    return on;
}

double FrameTimes::ProcessMilliseconds()
{
    // This clock adds up all threads and stands still while they sleep: two threads busy for 5 ms
    // give 10 ms.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return 1e3 * double(now.tv_sec) + double(now.tv_nsec) / 1e6;
}

void FrameTimes::Mark(std::string_view part)
{
    if (!on)
        return;
    const double now = ProcessMilliseconds();
    Add(part, now - lastMark);
    lastMark = now;
}

void FrameTimes::Add(std::string_view part, double milliseconds)
{
    if (!on)
        return;
    AddTo(Sums(), part, milliseconds);
}

void FrameTimes::Count(std::string_view what, double count)
{
    if (on)
        AddTo(Counts(), what, count);
}

void FrameTimes::EndFrame()
{
    if (!on)
        return;
    const double now = ProcessMilliseconds();
    frameSum += now - frameStart;
    // Taken before the report is built, so the cost of printing counts in the next frame.
    frameStart = lastMark = now;
    if (++frames < FramesAReport)
        return;
    std::string report =
        fmt::format("frame times: {:.2f} ms of processor a frame, over {} frames\n", frameSum / frames, frames);
    // A part's sum is divided by all frames, even those it was absent from: 300 ms over 150 frames
    // shows as 2.00 ms.
    for (const auto& [part, sum] : Sums())
        report += fmt::format("frame times:   {:<44} {:6.2f} ms\n", part, sum / frames);
    for (const auto& [what, sum] : Counts())
        report += fmt::format("frame counts:  {:<44} {:8.1f} a frame\n", what, sum / frames);
    std::fputs(report.c_str(), stderr);
    frames = 0;
    frameSum = 0;
    Sums().clear();
    Counts().clear();
}

FrameTimes::Part::~Part()
{
    // The name is empty if the times were off at the start, and then there is no start time to
    // subtract.
    if (!_name.empty())
        Add(_name, ProcessMilliseconds() - _start);
}
