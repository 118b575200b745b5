/*
 * Fans each game event out to weakly held listeners, by posting a walk over the shared list to the
 * main thread. The macro at the end writes one method per event, which passes its member pointer
 * and arguments to Broadcast.
 */
#include "features/quests/EventController.h"

#include "runtime/MainThread.h"

Ptr<EventController> EventController::Instance()
{
    static const auto instance = New<EventController>();
    return instance;
}

void EventController::AddController(const Ptr<IGameEvent>& listener)
{
    auto& listeners = *_listeners;
    std::erase_if(listeners, [](const WeakPtr<IGameEvent>& known) { return !known.Lock(); });
    if (std::ranges::none_of(listeners, [&](const WeakPtr<IGameEvent>& known) { return known.Lock() == listener; }))
        listeners.emplace_back(listener);
}

template <class Event, class... Args> void EventController::Broadcast(Event event, const Args&... args) const
{
    MainThread::Post([listeners = _listeners, event, args...] {
        // Steps by index, since a listener may add another during the walk and the growing vector
        // would invalidate iterators.
        for (std::size_t index = 0; index < listeners->size(); ++index)
            if (const auto alive = (*listeners)[index].Lock())
                std::invoke(event, *alive, args...);
    });
}

#define QOXA_BROADCAST(name, parameters, ...) \
    void EventController::name parameters \
    { \
        Broadcast(&IGameEvent::name __VA_OPT__(, ) __VA_ARGS__); \
    }
QOXA_GAME_EVENTS(QOXA_BROADCAST)
#undef QOXA_BROADCAST
