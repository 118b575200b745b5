/*
 * Passes each call on a handle to the timeline behind it. The handle holds only a weak pointer,
 * which is locked afresh for each call; when the timeline is gone or killed, setters and commands
 * do nothing and queries give false or 0. Setters write plain fields of the timeline and return a
 * copy of the handle, so calls can be chained. The sequence methods also need the timeline to be a
 * `SequenceTimeline`, and place children by its `Duration` and `LastAppendTime`.
 */
#include "kits/tween/Tween.h"

#include "kits/tween/SequenceTimeline.h"

namespace {

// The member pointer picks the field, so one null check serves all the setters. `T` may differ
// from the field's type, as when a float is stored in the double `Delay`.
template <typename Member, typename T>
void Assign(const std::shared_ptr<Timeline>& timeline, Member Timeline::* member, T value)
{
    if (timeline)
        (*timeline).*member = std::move(value);
}

std::shared_ptr<SequenceTimeline> AsSequence(const std::shared_ptr<Timeline>& timeline)
{
    // Gives null for a null pointer and for a timeline of another kind, so callers need only one
    // test.
    return std::dynamic_pointer_cast<SequenceTimeline>(timeline);
}

} // namespace

std::shared_ptr<Timeline> Tween::Lock() const
{
    auto timeline = _timeline.lock();
    // A killed timeline can stay in memory until the runner drops it, so a successful lock alone
    // does not mean that it is alive. The shared pointer returned keeps it in memory for the rest
    // of the caller's work.
    return timeline && timeline->IsAlive() ? timeline : nullptr;
}

Tween Tween::SetEase(Ease ease) const
{
    return SetEase([ease](float t) { return Evaluate(ease, t); });
}

Tween Tween::SetEase(std::function<float(float)> curve) const
{
    Assign(Lock(), &Timeline::Curve, std::move(curve));
    return *this;
}

Tween Tween::SetDelay(float seconds) const
{
    Assign(Lock(), &Timeline::Delay, std::max(seconds, 0.0f));
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const
{
    Assign(Lock(), &Timeline::Unscaled, unscaled);
    return *this;
}

Tween Tween::SetId(TweenId id) const
{
    Assign(Lock(), &Timeline::Id, std::move(id));
    return *this;
}

Tween Tween::OnStart(Callback callback) const
{
    Assign(Lock(), &Timeline::OnStart, std::move(callback));
    return *this;
}

Tween Tween::OnUpdate(Callback callback) const
{
    Assign(Lock(), &Timeline::OnUpdate, std::move(callback));
    return *this;
}

Tween Tween::OnStepComplete(Callback callback) const
{
    Assign(Lock(), &Timeline::OnStepComplete, std::move(callback));
    return *this;
}

Tween Tween::OnComplete(Callback callback) const
{
    Assign(Lock(), &Timeline::OnComplete, std::move(callback));
    return *this;
}

Tween Tween::OnWaypointChange(std::function<void(int)> callback) const
{
    Assign(Lock(), &Timeline::OnWaypointChange, std::move(callback));
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const
{
    // Zero runs become one. Any negative count is stored as it is and means endless, since
    // `IsEndless` tests only for less than 0.
    Assign(Lock(), &Timeline::Loops, count == 0 ? 1 : count);
    Assign(Lock(), &Timeline::Looping, type);
    return *this;
}

bool Tween::IsActive() const
{
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const
{
    const auto timeline = Lock();
    // Looks only at the pause flag, so a tween that is still in its delay counts as playing.
    return timeline && !timeline->Paused;
}

float Tween::ElapsedFraction() const
{
    const auto timeline = Lock();
    return timeline ? timeline->ElapsedFraction() : 0;
}

void Tween::Pause() const
{
    Assign(Lock(), &Timeline::Paused, true);
}

void Tween::Play() const
{
    Assign(Lock(), &Timeline::Paused, false);
}

void Tween::Rewind() const
{
    if (const auto timeline = Lock())
        timeline->Rewind();
}

void Tween::Kill() const
{
    if (const auto timeline = Lock())
        timeline->Kill();
}

void Tween::Complete(bool withCallbacks) const
{
    if (const auto timeline = Lock())
        timeline->Complete(withCallbacks);
}

TweenSequence TweenSequence::Append(const Tween& tween) const
{
    // The mark must move before `Join` reads it: with a `Duration` of 2 the tween goes in at 2,
    // and a later `Join` starts there too.
    if (const auto sequence = AsSequence(Lock()))
        sequence->LastAppendTime = sequence->Duration;
    return Join(tween);
}

TweenSequence TweenSequence::Join(const Tween& tween) const
{
    const auto sequence = AsSequence(Lock());
    // Calling the protected `Lock` on a plain `Tween` works only because `Tween` names this class
    // a friend.
    if (const auto child = tween.Lock(); sequence && child)
        sequence->Insert(sequence->LastAppendTime, child);
    return *this;
}

TweenSequence TweenSequence::Insert(float time, const Tween& tween) const
{
    const auto sequence = AsSequence(Lock());
    if (const auto child = tween.Lock(); sequence && child)
        sequence->Insert(time, child);
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const
{
    if (const auto sequence = AsSequence(Lock())) {
        // The mark goes to the start of the pause, not its end. With a `Duration` of 2 and a pause
        // of 1, a following `Join` starts at 2 and a following `Append` at 3.
        sequence->LastAppendTime = sequence->Duration;
        sequence->Duration += std::max(seconds, 0.0f);
    }
    return *this;
}

TweenSequence TweenSequence::AppendCallback(Callback callback) const
{
    if (const auto sequence = AsSequence(Lock()))
        sequence->InsertCallback(sequence->Duration, std::move(callback));
    return *this;
}

TweenSequence TweenSequence::InsertCallback(float time, Callback callback) const
{
    if (const auto sequence = AsSequence(Lock()))
        sequence->InsertCallback(time, std::move(callback));
    return *this;
}
