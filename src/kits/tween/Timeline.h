#pragma once

#include "kits/tween/Tween.h"

#include <optional>

/// The state behind a `Tween`: delay, loops and callbacks. Subclasses say what one loop does.
class Timeline : public std::enable_shared_from_this<Timeline> {
public:
    virtual ~Timeline() = default;

    double Duration = 0;
    double Delay = 0;
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    std::function<float(float)> Curve;
    bool Unscaled = false;
    bool Paused = false;
    /// A sequence drives it, not the frame loop.
    bool Nested = false;
    std::optional<TweenId> Id;
    std::optional<TweenId> Target;
    Tween::Callback OnStart, OnUpdate, OnStepComplete, OnComplete;
    std::function<void(int)> OnWaypointChange;

    bool IsAlive() const { return !_killed; }
    bool IsEndless() const { return Loops < 0; }
    /// Delay and all loops; an endless tween counts one loop.
    double TotalDuration() const;
    float ElapsedFraction() const;
    /// True once there is something to animate no longer.
    virtual bool HasLostTarget() const = 0;

    void Advance(double seconds);
    void Rewind();
    void Complete(bool withCallbacks);
    virtual void Kill() { _killed = true; }

    /// Goes forward to `time`, counted from before the delay, firing all that lies on the way.
    void Seek(double time, bool withCallbacks);
    /// Shows the state at `time`, in either direction, without callbacks.
    void Scrub(double time);
    /// Ready to run again with the start values that it has read, `increments` whole runs further on.
    void Restart(int increments);

protected:
    /// A place in the run. `Time` is within the loop and falls in the loops that go back.
    struct Position {
        double Time = 0;
        bool Backwards = false;
        int Increments = 0;
        bool IsFirstLoop = false;
    };

    /// Reads the start values; runs once.
    virtual void Capture() {}
    virtual void BeginLoop(const Position& start) = 0;
    virtual void Show(const Position& position, bool withCallbacks) = 0;

    /// Changes whenever a callback rewinds or completes the tween, which ends the step in progress.
    unsigned Revision() const { return _revision; }
    bool WasInterrupted(unsigned revision) const { return _killed || _revision != revision; }

private:
    Position PositionIn(int loop, double time) const;
    bool Start(bool withCallbacks);

    double _elapsed = 0;
    int _loop = 0;
    int _increments = 0;
    unsigned _revision = 0;
    bool _captured = false;
    bool _announced = false;
    bool _started = false;
    bool _finished = false;
    bool _killed = false;
};

/// Runs a tween's callback; an error in it is logged and ends that callback only.
void RunTweenCallback(Tween::Callback callback);
