/*
 * Shows a tween of one value by passing eased progress to the writer that the start callback
 * returned. A static list lets timelines with a target find rivals: the one whose first loop
 * begins later silences those it overlaps.
 */
#include "kits/tween/ValueTimeline.h"

#include <vector>

ValueTimeline::ValueTimeline(TweenChannel channel, float duration, std::function<Writer()> start)
    : _channel(std::move(channel)), _start(std::move(start))
{
    Duration = std::max(duration, 0.0f);
    if (_channel.Target)
        Target = *_channel.Target;
}

void ValueTimeline::BeginLoop(const Position& start)
{
    if (start.IsFirstLoop && _channel.Target)
        ClaimChannel();
}

void ValueTimeline::ClaimChannel()
{
    static std::vector<std::weak_ptr<ValueTimeline>> writers;
    // Expired entries go, and so does this timeline's own, so that starting again never supersedes
    // itself.
    std::erase_if(writers, [this](const auto& entry) {
        const auto other = entry.lock();
        if (!other || other.get() == this)
            return true;
        const TweenChannel& theirs = other->_channel;
        // Axes are bit masks: 3 and 2 overlap in 2, so the earlier tween yields, while 1 and 2 run
        // side by side.
        other->_isSuperseded = *theirs.Target == *_channel.Target && theirs.Property == _channel.Property &&
                               (theirs.Axes & _channel.Axes) != 0;
        return other->_isSuperseded;
    });
    _isSuperseded = false;
    writers.push_back(std::static_pointer_cast<ValueTimeline>(shared_from_this()));
}

float ValueTimeline::ProgressAt(const Position& position) const
{
    // A zero duration must not divide: it counts as 0 backwards and 1 forwards.
    const bool isAtStart = position.Time < 0 || (Duration <= 0 && position.Backwards);
    const float time = isAtStart ? 0.0f : Duration > 0 ? static_cast<float>(position.Time / Duration) : 1.0f;
    return (Curve ? Curve(time) : Evaluate(Ease::OutQuad, time)) + static_cast<float>(position.Increments);
}

void ValueTimeline::Show(const Position& position, bool)
{
    if (!_isSuperseded && _write && !HasLostTarget())
        _write(ProgressAt(position));
}
