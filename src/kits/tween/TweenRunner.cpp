/*
 * Keeps the list of tweens and advances it in the frame's tween phase, then drops those that were
 * killed or taken into a sequence. Callers get weak pointers, so the list decides how long a lone
 * tween lives.
 */
#include "kits/tween/TweenRunner.h"

#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"

namespace {

struct Entry {
    std::shared_ptr<Timeline> State;
    int BirthFrame;

    bool IsRunning() const { return State->IsAlive() && !State->Nested; }
};

std::vector<Entry> entries;

void Update()
{
    // Goes over a copy, because a callback may add tweens and so reallocate `entries`.
    for (const Entry& entry : std::vector(entries)) {
        Timeline& timeline = *entry.State;
        // Asked at each turn, since an earlier tween's callback may have killed this one or put it
        // in a sequence.
        if (!entry.IsRunning() || entry.BirthFrame == Time::FrameCount())
            continue;
        if (timeline.HasLostTarget())
            timeline.Kill();
        else if (!timeline.Paused && !Boundary("tween", [&] {
                     timeline.Advance(timeline.Unscaled ? Time::UnscaledDelta() : Time::Delta());
                 }))
            timeline.Kill();
    }

    // What a finished tween's callbacks hold may start new tweens as it goes, so it goes after the list is in order.
    const std::vector<Entry> all = entries;
    std::erase_if(entries, [](const Entry& entry) { return !entry.IsRunning(); });
}

const FrameHook updateHook(FramePhase::Tweens, Update);
// The list is already empty when the old entries are destroyed.
const FrameHook shutdownHook(FramePhase::Shutdown, [] { std::exchange(entries, {}); });

}

std::weak_ptr<Timeline> TweenRunner::Add(std::shared_ptr<Timeline> timeline)
{
    return entries.emplace_back(std::move(timeline), Time::FrameCount()).State;
}

std::vector<std::shared_ptr<Timeline>> TweenRunner::Running()
{
    std::vector<std::shared_ptr<Timeline>> running;
    for (const Entry& entry : entries) {
        if (entry.IsRunning())
            running.push_back(entry.State);
    }
    return running;
}
