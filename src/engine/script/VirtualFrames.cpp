#include "engine/script/VirtualFrames.h"

#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/Frame.h"
#include "engine/web/Transfer.h"
#include "engine/web/WebRequest.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/time/Clock.h"

#include <thread>

namespace {

/// Background work that takes longer than this is left to finish in its own time, and the run may not repeat. A
/// sanitizer's build runs several times slower, and a busy machine slower still: a call to a local back end, itself a
/// sanitizer's build, has been seen to take over 20 s on a machine loaded six times over. Work on the device alone (a
/// LocalWorkHold) is waited for up to the longer limit: on a very busy machine unpacking the first bundles alone takes
/// longer than the short one, and a frame must not go on without it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QOXA_SLOW_BUILD 1
#endif
#endif
#ifdef QOXA_SLOW_BUILD
constexpr std::chrono::seconds LongestSettling{60};
constexpr std::chrono::seconds LongestHeldSettling{240};
#else
constexpr std::chrono::seconds LongestSettling{5};
constexpr std::chrono::seconds LongestHeldSettling{120};
#endif

/// A local back end started with a test clock moves its own on as far, so that what it dates (the server's time, its
/// schedules) sees the same days pass as the game. Any other back end refuses the call, and offline there is none.
void MoveTheBackEndsClock(TimeSpan time)
{
    const std::string& backend = Application::Settings().BackendUrl;
    if (backend.empty())
        return;
    const auto request =
        WebRequest::Post(backend + "/test/clock", ToBytes(fmt::format("{}", time.TotalSeconds())), "text/plain");
    request->Timeout = TimeSpan::FromSeconds(10);
    const WebRequest::Answer answer = Transfer(*request).Run();
    if (answer.End == WebRequest::State::Finished && answer.StatusCode == 200)
        Log::Info("The back end's clock moved on {} s with the player's", time.TotalSeconds());
}

void Settle()
{
    const TimeSpan started = Clock::RealElapsed();
    const auto isLocal = [&] {
        return LocalWorkHold::Any() &&
               Clock::RealElapsed() - started < TimeSpan::FromSeconds(static_cast<double>(LongestHeldSettling.count()));
    };
    if (std::string busy; !Lockstep::Settle(LongestSettling, &busy, isLocal))
        Log::Warning("Background work is still under way after {:.0f} s, and the frames go on without it: {}",
                     (Clock::RealElapsed() - started).TotalSeconds(), busy);
}

}

VirtualFrames::VirtualFrames()
{
    Lockstep::SetSettling(Settle);
}

VirtualFrames::~VirtualFrames()
{
    Lockstep::SetSettling({});
}

int VirtualFrames::CountFor(double seconds)
{
    return RoundUp(seconds * PerSecond - 1e-3);
}

void VirtualFrames::RunOne()
{
    const auto timeAt = [](int64_t frame) { return TimeSpan(frame * TimeSpan::TicksPerSecond / PerSecond); };
    const TimeSpan length = timeAt(_count + 1) - timeAt(_count);
    ++_count;
    Settle();
    const TimeSpan held = Clock::RealElapsed();
    while (RealTimeHold::Any() && Clock::RealElapsed() < _lastRealStart + length)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    _held += Clock::RealElapsed() - held;
    _lastRealStart = Clock::RealElapsed();
    Clock::Advance(length);
    if (!Application::IsPaused())
        Frame::Run();
}

void VirtualFrames::StayAway(TimeSpan time)
{
    Application::SetPaused(true);
    // What the game does on its way to the background ends while the player is away.
    Settle();
    Clock::Advance(time);
    MoveTheBackEndsClock(time);
    Application::SetPaused(false);
}
