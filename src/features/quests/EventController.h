#pragma once

#include "features/quests/IGameEvent.h"

/// Announces what the player does to its listeners: later, on the main thread, in order. It does not tell the quest
/// service; each caller does that first.
class EventController : public IGameEvent {
public:
    /// Never empty.
    static Ptr<EventController> Instance();

    /// For as long as the listener lives; once, however often a new start of the game adds it.
    void AddController(const Ptr<IGameEvent>& listener);

    QOXA_GAME_EVENTS(QOXA_GAME_EVENT_OVERRIDE)

private:
    template <class Event, class... Args> void Broadcast(Event event, const Args&... args) const;

    std::vector<WeakPtr<IGameEvent>> _listeners;
};
