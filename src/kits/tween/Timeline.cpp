/*
 * Carries a timeline through its delay, its start and its loops to its end. Advance and Complete
 * go through Seek, which calls Start once per run, shows each loop it passes and runs the
 * callbacks; Scrub only shows a moment and leaves the progress as it is. Callbacks may restart or
 * complete the timeline they belong to, which raises the revision, and a Seek that finds itself
 * interrupted stops there.
 */
#include "kits/tween/Timeline.h"

#include "runtime/Log.h"

#include <algorithm>

namespace {

/// Sums of frame times fall just short of round durations.
constexpr double Tolerance = 1e-6;

} // namespace

// Taken by value, so that the function outlives its run even if it replaces the member it came
// from.
void RunTweenCallback(Tween::Callback callback)
{
    if (callback)
        Boundary("tween callback", callback);
}

double Timeline::TotalDuration() const
{
    return Delay + Duration * std::max(Loops, 1);
}

float Timeline::ElapsedFraction() const
{
    if (Duration <= 0)
        return _finished ? 1.0f : 0.0f;
    // With a delay of 1, a duration of 2 and 4 seconds elapsed in loop 1, this is 3 / 2 - 1, so
    // 0.5.
    return static_cast<float>(std::clamp((_elapsed - Delay) / Duration - _loop, 0.0, 1.0));
}

void Timeline::Advance(double seconds)
{
    Seek(_elapsed + seconds, true);
}

void Timeline::Rewind()
{
    Scrub(0);
    Restart(0);
    Paused = true;
}

void Timeline::Complete(bool withCallbacks)
{
    if (_finished)
        return;
    // Stops a Seek that is still under way when one of its callbacks calls this. An endless
    // timeline has no end to show and is killed where it stands.
    ++_revision;
    if (!IsEndless())
        Seek(TotalDuration(), withCallbacks);
    Kill();
}

void Timeline::Restart(int increments)
{
    ++_revision;
    _elapsed = 0;
    _loop = 0;
    _increments = increments;
    // The captured mark stays, so later runs start from the values captured first.
    _announced = _started = _finished = false;
}

void Timeline::Scrub(double time)
{
    if (!_captured || _killed || HasLostTarget())
        return;
    const double run = std::clamp(time, Delay, TotalDuration()) - Delay;
    // The very end belongs to the last loop: with three loops of 2 seconds, 6 / 2 gives 3 and is
    // held to 2.
    const int loop = Duration > 0 ? std::min(static_cast<int>(run / Duration), std::max(Loops, 1) - 1) : 0;
    Position position = PositionIn(loop, run - loop * Duration);
    if (time <= Delay)
        position.Time = -1; // Before the start even of a tween that takes no time.
    Show(position, false);
}

void Timeline::Seek(double time, bool withCallbacks)
{
    if (_killed || _finished)
        return;
    if (HasLostTarget())
        return Kill();
    // Keeps the timeline alive if a callback drops its last owner.
    const auto self = shared_from_this();
    const unsigned revision = _revision;
    const auto fire = [&](const Tween::Callback& callback) {
        if (withCallbacks)
            RunTweenCallback(callback);
        return !WasInterrupted(revision);
    };

    _elapsed = time;
    if (time + Tolerance < Delay || (!_started && !Start(withCallbacks)))
        return;
    // A long step goes through every loop on its way: with three loops of 1 second, a first seek
    // to 2.5 shows the ends of loops 0 and 1, then 0.5 in loop 2.
    for (;;) {
        const double within = time - Delay - _loop * Duration;
        const bool loopEnded = within + Tolerance >= Duration;
        Show(PositionIn(_loop, loopEnded ? Duration : std::max(within, 0.0)), withCallbacks);
        if (WasInterrupted(revision))
            return;
        if (!loopEnded) {
            fire(OnUpdate);
            return;
        }
        if (!IsEndless() && _loop + 1 >= Loops)
            break;
        BeginLoop(PositionIn(++_loop, 0));
        // An endless timeline of no length would never leave this loop, so it does one round per
        // call.
        if (!fire(OnStepComplete) || (Duration <= 0 && IsEndless()))
            return;
    }

    _finished = true;
    if (!fire(OnUpdate) || !fire(OnStepComplete))
        return;
    // A nested one is only finished, not killed, so that its sequence can still scrub or restart
    // it.
    if (!Nested)
        _killed = true;
    fire(OnComplete);
}

bool Timeline::Start(bool withCallbacks)
{
    const unsigned revision = _revision;
    // Marked before the callback runs: if OnStart calls Complete, that comes through here again
    // and must not announce twice.
    if (!std::exchange(_announced, true) && withCallbacks)
        RunTweenCallback(OnStart);
    if (WasInterrupted(revision))
        return false;
    if (HasLostTarget()) {
        Kill();
        return false;
    }
    _started = true;
    // Captured after OnStart, so that what the callback changes counts towards the start values.
    if (!std::exchange(_captured, true))
        Capture();
    BeginLoop(PositionIn(0, 0));
    return true;
}

Timeline::Position Timeline::PositionIn(int loop, double time) const
{
    // Odd loops of a yoyo run back: 0.5 into loop 1 of a 2-second timeline is shown as 1.5.
    const bool backwards = Looping == LoopType::Yoyo && loop % 2 == 1;
    return {backwards ? Duration - time : time, backwards, _increments + (Looping == LoopType::Incremental ? loop : 0),
            loop == 0};
}
