#pragma once

#include <functional>

/// The moments at which other layers take part in a frame, in order. The components' own steps lie between them.
enum class FramePhase {
    Begin, ///< The clock has moved. Work handed to the main thread runs next, then the fixed steps.
    Physics, ///< After each fixed step: none or several times a frame.
    Tweens,
    Input, ///< Raw input is up to date. First-frame steps, per-frame steps and routines follow.
    Animation, ///< Late steps follow.
    Layout,
    Draw, ///< End-of-frame routines follow.
    End, ///< Deferred destruction follows.
    Present,
    Shutdown, ///< Not part of a frame: the scene has been cleared for good, so drop what statics still hold.
};

/// Calls a function in one phase of every frame for as long as it lives; usually a static in the file that needs it.
/// Hooks of one phase run by `order`, then by age. Each call is a boundary.
class FrameHook {
public:
    FrameHook(FramePhase phase, std::function<void()> call, int order = 0);
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook();

private:
    friend class Frame;
    FramePhase _phase;
    std::function<void()> _call;
    int _order;
};

/// The frame loop's body. The host calls it; tests go through EngineTest.
class Frame {
public:
    Frame() = delete;

    /// Runs one frame, as long as the clock has moved since the last.
    static void Run();
    /// Leaves the time since the last frame out of the next one.
    static void SkipGap();
    /// Destroys everything in the scene and brings the engine back to its state before the first frame.
    static void Shutdown();

private:
    static void RunHooks(FramePhase phase);
    static void RunFixedSteps();
    static void FreeTheDead();
};
