#pragma once

#include "features/quests/IGameEvent.h"

/// Announces what the player does to its listeners: later, on the main thread, in order. Each event walks the
/// listeners in the order they were added; one that throws ends that event's walk, so those behind it miss that event
/// alone. It does not tell the quest service; each caller does that first.
class EventController : public IGameEvent {
public:
    /// Never empty.
    static Ptr<EventController> Instance();

    /// For as long as the listener lives; once, however often a new start of the game adds it.
    void AddController(const Ptr<IGameEvent>& listener);

    QOXA_GAME_EVENTS(QOXA_GAME_EVENT_OVERRIDE)

private:
    template <class Event, class... Args> void Broadcast(Event event, const Args&... args) const;

    /// Shared with the walks under way, which read its length afresh at each step.
    std::shared_ptr<std::vector<WeakPtr<IGameEvent>>> _listeners = std::make_shared<std::vector<WeakPtr<IGameEvent>>>();
};
