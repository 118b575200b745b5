#pragma once

#include "kits/tween/Timeline.h"

#include <vector>

/// The state behind a `TweenSequence`.
class SequenceTimeline final : public Timeline {
public:
    /// Where the entry appended last begins.
    double LastAppendTime = 0;

    void Insert(double time, std::shared_ptr<Timeline> child);
    void InsertCallback(double time, Tween::Callback callback);

    bool HasLostTarget() const override;
    void Kill() override;

private:
    struct Entry {
        double Start = 0;
        std::shared_ptr<Timeline> Child;
        Tween::Callback Callback;
        bool Fired = false;
    };

    void Add(Entry entry, double length);
    void BeginLoop(const Position& start) override;
    void Show(const Position& position, bool withCallbacks) override;
    void StepForwardTo(double time, bool withCallbacks);
    void StepBackTo(double time, bool withCallbacks);

    std::vector<Entry> _entries; // by start, then in the order added
    std::vector<double> _moments; // every start and end, ascending
    double _time = 0;
};
