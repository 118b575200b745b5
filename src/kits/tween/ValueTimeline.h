#pragma once

#include "kits/tween/Timeline.h"

/// What a tween writes to. Of two tweens that share a channel, the one started later wins.
struct TweenChannel {
    static constexpr unsigned AllAxes = 7;

    /// Without one, the tween competes with none and runs to its end.
    std::optional<Handle<Object>> Target;
    std::string Property;
    unsigned Axes = AllAxes;
};

/// The state behind a tween of one value.
class ValueTimeline : public Timeline {
public:
    /// Shows a progress: 0 is the start and 1 the end, but eases and incremental loops go beyond.
    using Writer = std::function<void(float progress)>;

    /// `start` reads the start value, when the time has come, and gives the writer.
    ValueTimeline(TweenChannel channel, float duration, std::function<Writer()> start);

    bool HasLostTarget() const override { return _channel.Target && !*_channel.Target; }

protected:
    void BeginLoop(const Position& start) override;
    void Show(const Position& position, bool withCallbacks) override;
    float ProgressAt(const Position& position) const;

private:
    void Capture() override { _write = _start(); }
    void ClaimChannel();

    TweenChannel _channel;
    std::function<Writer()> _start;
    Writer _write;
    bool _isSuperseded = false;
};
