/*
 * Plays child timelines and callbacks along one shared time. Entries are kept sorted by start, and
 * their starts and ends are gathered as moments at which a forward move stops on its way. Going
 * forward seeks the children in their own time; going back scrubs them in reverse order. A
 * callback may interrupt the sequence, so the walks compare the revision as they go and give up
 * once it has changed.
 */
#include "kits/tween/SequenceTimeline.h"

#include <algorithm>

void SequenceTimeline::Insert(double time, std::shared_ptr<Timeline> child)
{
    child->Nested = true;
    // An endless child would have no end to place, so it plays once. Its length is read here for
    // good: a later change to the child does not move the moments.
    child->Loops = std::max(child->Loops, 1);
    const double length = child->TotalDuration();
    Add({.Start = time, .Child = std::move(child)}, length);
}

void SequenceTimeline::InsertCallback(double time, Tween::Callback callback)
{
    Add({.Start = time, .Callback = std::move(callback)}, 0);
}

void SequenceTimeline::Add(Entry entry, double length)
{
    // A child of 2 seconds at 1 adds the moments 1 and 3 and makes the duration at least 3. A
    // callback adds its time twice, which does no harm, as Show passes over moments already
    // reached.
    for (const double moment : {entry.Start, entry.Start + length})
        _moments.insert(std::ranges::upper_bound(_moments, moment), moment);
    Duration = std::max(Duration, _moments.back());
    const auto place = std::ranges::upper_bound(_entries, entry.Start, {}, &Entry::Start);
    _entries.insert(place, std::move(entry));
}

bool SequenceTimeline::HasLostTarget() const
{
    const auto hasChild = [](const Entry& entry) { return entry.Child != nullptr; };
    const auto hasTarget = [](const Entry& entry) { return entry.Child && !entry.Child->HasLostTarget(); };
    // A sequence that ends by itself plays on without targets, and so does one that holds only
    // callbacks.
    return IsEndless() && std::ranges::any_of(_entries, hasChild) && std::ranges::none_of(_entries, hasTarget);
}

void SequenceTimeline::Kill()
{
    Timeline::Kill();
    for (const Entry& entry : _entries) {
        if (entry.Child)
            entry.Child->Kill();
    }
}

void SequenceTimeline::BeginLoop(const Position& start)
{
    _time = start.Time;
    for (Entry& entry : _entries) {
        entry.Fired = false;
        // On a backwards loop the children keep their state, since StepBackTo scrubs them back
        // from it.
        if (entry.Child && !start.Backwards)
            entry.Child->Restart(start.Increments);
    }
}

void SequenceTimeline::Show(const Position& position, bool withCallbacks)
{
    if (position.Backwards || position.Time < _time)
        return StepBackTo(position.Time, withCallbacks);

    // Stopping at every moment on the way keeps callbacks and start values in order over a long frame.
    const unsigned revision = Revision();
    for (size_t i = 0; i < _moments.size() && _moments[i] < position.Time; ++i) {
        // The first moment counts even when the time already stands on it; otherwise a long first
        // frame would pass over the very start of entries at 0.
        if (_moments[i] > _time || (i == 0 && _moments[i] == _time))
            StepForwardTo(_moments[i], withCallbacks);
        if (WasInterrupted(revision))
            return;
    }
    StepForwardTo(position.Time, withCallbacks);
}

void SequenceTimeline::StepForwardTo(double time, bool withCallbacks)
{
    const unsigned revision = Revision();
    _time = time;
    for (size_t i = 0; i < _entries.size() && _entries[i].Start <= time && !WasInterrupted(revision); ++i) {
        Entry& entry = _entries[i];
        // A callback that is passed without callbacks still counts as fired, because the mark is
        // set before that test.
        if (entry.Child)
            entry.Child->Seek(time - entry.Start, withCallbacks);
        else if (!std::exchange(entry.Fired, true) && withCallbacks)
            RunTweenCallback(entry.Callback);
    }
}

void SequenceTimeline::StepBackTo(double time, bool withCallbacks)
{
    const unsigned revision = Revision();
    const double from = std::exchange(_time, time);
    // Going from last to first lets the earliest child have the final word where several move the
    // same thing.
    for (size_t i = _entries.size(); i-- > 0 && !WasInterrupted(revision);) {
        Entry& entry = _entries[i];
        if (entry.Start > from)
            continue;
        // A time before the child's start is negative here, which Scrub shows as not yet begun.
        // Scrubbing runs none of the child's own callbacks.
        if (entry.Child)
            entry.Child->Scrub(time - entry.Start);
        else if (entry.Start >= time && !std::exchange(entry.Fired, true) && withCallbacks)
            RunTweenCallback(entry.Callback);
    }
}
