/*
 * Answers questions about time from one locked state, based on the system clocks or on a stored
 * virtual time. Elapsed is the virtual value, or real time plus a lead, and added to UtcAtStart it
 * gives a date that later changes of the device clock leave alone. Switching modes recomputes lead
 * and start so that Elapsed does not jump back. RealElapsed and SinceProcessStart read the boot
 * clock without this state.
 */
#include "runtime/time/Clock.h"

#include "runtime/Error.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace {

using TickDuration = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;

DateTime SystemUtcNow()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpoch() + TimeSpan(std::chrono::duration_cast<TickDuration>(sinceEpoch).count());
}

/// Unlike the steady clock, this one goes on while the machine sleeps.
TimeSpan SinceBoot()
{
    timespec time{};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    // A tick is 100 ns: 1 s and 500,000,000 ns make 10,000,000 + 5,000,000 ticks.
    return TimeSpan(time.tv_sec * TimeSpan::TicksPerSecond + time.tv_nsec / 100);
}

struct State {
    std::mutex Mutex;
    std::optional<TimeSpan> VirtualElapsed;
    /// What the virtual clock has gained on the real one.
    TimeSpan Lead;
    // Dates the zero point of RealElapsed, however late this state is first made.
    DateTime UtcAtStart = SystemUtcNow() - Clock::RealElapsed();
    TimeSpan DeviceShift;
    std::optional<TimeSpan> Zone;

    TimeSpan Elapsed() const { return VirtualElapsed ? *VirtualElapsed : Clock::RealElapsed() + Lead; }
};

State& TheState()
{
    static State state;
    return state;
}

template <class Function> auto WithState(Function function)
{
    State& state = TheState();
    // The mutex is not recursive, so a function passed in must not call a Clock member that comes
    // back here. RealElapsed is fine, as it does not use the state.
    const std::lock_guard lock(state.Mutex);
    return function(state);
}

}

DateTime Clock::UtcNow()
{
    return WithState([](State& state) {
        // The real branch reads the system clock afresh, so a change made by the user shows up at
        // once.
        return (state.VirtualElapsed ? state.UtcAtStart + *state.VirtualElapsed : SystemUtcNow()) + state.DeviceShift;
    });
}

DateTime Clock::Now()
{
    return UtcNow().ToLocalTime();
}

TimeSpan Clock::Elapsed()
{
    return WithState([](State& state) { return state.Elapsed(); });
}

DateTime Clock::SteadyUtcNow()
{
    return WithState([](State& state) { return state.UtcAtStart + state.Elapsed(); });
}

TimeSpan Clock::RealElapsed()
{
    static const TimeSpan start = SinceBoot();
    return SinceBoot() - start;
}

TimeSpan Clock::SinceProcessStart()
{
    // The 22nd field of the process's status is when it was made, in clock ticks since the boot.
    static const TimeSpan start = [] {
        std::ifstream status("/proc/self/stat");
        std::string text((std::istreambuf_iterator<char>(status)), {});
        // The second field is the program's name in parentheses and may hold blanks or a ')'
        // itself, so counting starts behind the last ')', at field 3.
        std::istringstream fields(text.substr(std::min(text.rfind(')'), text.size()) + 1));
        std::string field;
        for (int index = 3; index <= 22 && fields >> field; ++index) {
        }
        const long ticks = ::sysconf(_SC_CLK_TCK);
        return fields && ticks > 0 ? TimeSpan(std::stoll(field) * TimeSpan::TicksPerSecond / ticks)
                                   : SinceBoot() - Clock::RealElapsed();
    }();
    return SinceBoot() - start;
}

TimeSpan Clock::UtcOffset(DateTime utc)
{
    if (const auto zone = WithState([](State& state) { return state.Zone; }))
        return *zone;
    // The offset is looked up for the given moment, not for today, so summer time follows the
    // date.
    const time_t seconds = utc.ToUnixSeconds();
    tm local{};
    return ::localtime_r(&seconds, &local) ? TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond) : TimeSpan::Zero();
}

void Clock::SetZone(std::optional<TimeSpan> utcOffset)
{
    WithState([&](State& state) { state.Zone = utcOffset; });
}

void Clock::UseVirtual(DateTime utcNow)
{
    WithState([&](State& state) {
        // A whole second, so that sums of frame times round the same way on every run.
        const int64_t seconds = (state.Elapsed().Ticks() + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond;
        // The count was rounded up, never down, so Elapsed cannot go back: 12.3 s becomes 13 s,
        // and exactly 13 s stays 13 s.
        state.VirtualElapsed = TimeSpan(seconds * TimeSpan::TicksPerSecond);
        // Chosen so that start plus elapsed is exactly utcNow.
        state.UtcAtStart = utcNow - *state.VirtualElapsed;
        state.DeviceShift = {};
    });
}

void Clock::UseReal()
{
    WithState([](State& state) {
        // Read before the reset, since it still has to come from the virtual value.
        const TimeSpan elapsed = state.Elapsed();
        state.VirtualElapsed.reset();
        // If virtual time stands at 100 s when 40 s have really passed, the lead is 60 s and
        // Elapsed goes on from 100 s.
        state.Lead = elapsed - RealElapsed();
        state.UtcAtStart = SystemUtcNow() - elapsed;
        state.DeviceShift = {};
    });
}

bool Clock::IsVirtual()
{
    return WithState([](State& state) { return state.VirtualElapsed.has_value(); });
}

void Clock::Advance(TimeSpan time)
{
    if (time < TimeSpan::Zero())
        throw ArgumentError("Time does not run backwards");
    WithState([&](State& state) {
        if (!state.VirtualElapsed)
            throw StateError("Only the virtual clock can be advanced");
        *state.VirtualElapsed += time;
    });
}

void Clock::ShiftDeviceTime(TimeSpan shift)
{
    // Shifts add up until UseVirtual or UseReal clears them.
    WithState([&](State& state) { state.DeviceShift += shift; });
}
