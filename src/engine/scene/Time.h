#pragma once

/// The time of the frame, in seconds. Scaled time stands still while the game is paused or the scale is 0.
class Time {
public:
    Time() = delete;

    static constexpr float FixedDelta = 0.02f;
    /// A longer stall counts as this much scaled time, so that nothing leaps.
    static constexpr float MaximumDelta = 1.0f / 3;

    /// Any thread may read it.
    static int FrameCount();
    static float Delta();
    static float UnscaledDelta();
    /// These two hold for the whole frame.
    static float SinceStart();
    static float UnscaledSinceStart();
    /// Does not lose precision in a long run.
    static double PreciseSinceStart();
    /// Read from the clock: it runs on during a pause.
    static float RealSinceStart();

    static float Scale();
    static void SetScale(float scale);
    /// -1, the default, is the display's own rate.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

private:
    friend class Frame;
    static void BeginFrame();
    static void SkipGap();
    static void Reset();
};
