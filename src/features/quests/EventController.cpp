#include "features/quests/EventController.h"

#include "runtime/MainThread.h"

Ptr<EventController> EventController::Instance()
{
    static const auto instance = New<EventController>();
    return instance;
}

void EventController::AddController(const Ptr<IGameEvent>& listener)
{
    std::erase_if(_listeners, [](const WeakPtr<IGameEvent>& known) { return !known.Lock(); });
    if (std::ranges::none_of(_listeners, [&](const WeakPtr<IGameEvent>& known) { return known.Lock() == listener; }))
        _listeners.emplace_back(listener);
}

template <class Event, class... Args> void EventController::Broadcast(Event event, const Args&... args) const
{
    for (const WeakPtr<IGameEvent>& listener : _listeners) {
        MainThread::Post([=] {
            if (const auto alive = listener.Lock())
                std::invoke(event, *alive, args...);
        });
    }
}

#define QOXA_BROADCAST(name, parameters, ...) \
    void EventController::name parameters \
    { \
        Broadcast(&IGameEvent::name __VA_OPT__(, ) __VA_ARGS__); \
    }
QOXA_GAME_EVENTS(QOXA_BROADCAST)
#undef QOXA_BROADCAST
