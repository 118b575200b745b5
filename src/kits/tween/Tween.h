#pragma once

#include "kits/tween/Ease.h"
#include "kits/tween/TweenId.h"

#include <functional>
#include <memory>

class Timeline;

enum class LoopType { Restart, Yoyo, Incremental };

/// A reference to a running animation, made by the functions of Tweens.h. It is cheap to copy and need not be kept.
///
/// Nothing runs inside the call that makes a tween: its first update comes in the next frame, so options and
/// callbacks are attached after starting. Every member is safe on an empty or finished tween and from the tween's
/// own callbacks. Main thread only.
class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int Endless = -1;

    Tween() = default;
    explicit Tween(std::weak_ptr<Timeline> timeline) : _timeline(std::move(timeline)) {}

    /// The default is `Ease::OutQuad`.
    Tween SetEase(Ease ease) const;
    /// An authored curve from time (0 to 1) to progress.
    Tween SetEase(std::function<float(float)> curve) const;
    Tween SetDelay(float seconds) const;
    /// Runs on real time, whatever the game's time scale.
    Tween SetUnscaled(bool unscaled = true) const;
    /// A name for `Tweens::Kill` and its siblings. Sharing one cancels nothing.
    Tween SetId(TweenId id) const;
    /// `count` is the number of runs in all, or `Endless`.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;

    /// Runs after the delay, before the start values are read.
    Tween OnStart(Callback callback) const;
    Tween OnUpdate(Callback callback) const;
    /// Runs at the end of every loop, the last included.
    Tween OnStepComplete(Callback callback) const;
    Tween OnComplete(Callback callback) const;
    /// Path tweens only: runs as each waypoint is reached. The starting point is 0.
    Tween OnWaypointChange(std::function<void(int)> callback) const;

    /// True until it has finished or been killed, also while paused.
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    /// How far the present loop has come, 0 to 1.
    float ElapsedFraction() const;

    void Pause() const;
    void Play() const;
    /// Back to the start values and to before the delay; stays stopped until `Play`.
    void Rewind() const;
    /// Ends it where it stands and runs nothing.
    void Kill() const;
    /// Writes the end values at once. An endless tween just stops.
    void Complete(bool withCallbacks = true) const;

protected:
    std::shared_ptr<Timeline> Lock() const;

private:
    friend class TweenSequence;
    std::weak_ptr<Timeline> _timeline;
};

/// Tweens, pauses and callbacks on one time line. A tween given to a sequence belongs to it from then on, and reads
/// its start values when its turn comes. One whose target is destroyed is skipped; the sequence still completes.
class TweenSequence : public Tween {
public:
    using Tween::Tween;

    TweenSequence Append(const Tween& tween) const;
    /// Starts together with whatever was appended last.
    TweenSequence Join(const Tween& tween) const;
    TweenSequence Insert(float time, const Tween& tween) const;
    TweenSequence AppendInterval(float seconds) const;
    TweenSequence AppendCallback(Callback callback) const;
    TweenSequence InsertCallback(float time, Callback callback) const;
};
