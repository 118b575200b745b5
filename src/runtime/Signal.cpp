/*
 * Keeps the handlers of a signal in a vector that is replaced on each edit, so a snapshot stays
 * unchanged while it is walked. Subscriptions refer weakly to both list and handler, and so keep
 * neither alive. One global mutex guards the pointer to a signal's list, and each list has its own
 * mutex for its contents.
 */
#include "runtime/Signal.h"

#include <algorithm>
#include <mutex>

namespace Detail {
/// Copy-on-write, so that a raise allocates nothing and holds no lock while handlers run.
class HandlerList {
public:
    using Handlers = std::vector<std::shared_ptr<Handler>>;

    std::shared_ptr<const Handlers> Snapshot()
    {
        std::lock_guard lock(_mutex);
        return _handlers;
    }

    template <class F> void Edit(F edit)
    {
        // Declared before the lock: what a dropped handler captured may unsubscribe from this very list.
        std::shared_ptr<const Handlers> old;
        std::lock_guard lock(_mutex);
        auto next = _handlers ? std::make_shared<Handlers>(*_handlers) : std::make_shared<Handlers>();
        // Each edit also sweeps out handlers whose owner has gone; until the next edit they stay
        // in the list and in `Count`.
        std::erase_if(*next, [](const auto& handler) { return handler->Key.Owner && handler->Owner.expired(); });
        edit(*next);
        old = std::exchange(_handlers, std::move(next));
    }

private:
    std::mutex _mutex;
    // Null until the first edit. A vector stored here is not changed again, only replaced.
    std::shared_ptr<const Handlers> _handlers;
};
}

namespace {
/// Guards the making of a signal's list, which most signals never need.
std::mutex listMutex;
}

Subscription::Subscription(std::weak_ptr<Detail::HandlerList> list, std::weak_ptr<Detail::Handler> handler)
    : _list(std::move(list)), _handler(std::move(handler))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Cancels the subscription held so far before taking over the other.
        Reset();
        _list = std::move(other._list);
        _handler = std::move(other._handler);
    }
    return *this;
}

void Subscription::Reset()
{
    // Both links are emptied first, so a second `Reset` does nothing. The local `handler` also
    // outlives the edit, so what it captured is not destroyed under the list's lock.
    auto handler = std::exchange(_handler, {}).lock();
    auto list = std::exchange(_list, {}).lock();
    if (!handler)
        return;
    // A snapshot taken earlier still contains the handler after the edit, and the flag marks it
    // there too.
    handler->IsCancelled = true;
    if (list)
        list->Edit([&](auto& handlers) { std::erase(handlers, handler); });
}

std::shared_ptr<Detail::HandlerList> SignalBase::List() const
{
    std::lock_guard lock(listMutex);
    return _list;
}

SignalBase::Snapshot SignalBase::Handlers() const
{
    auto list = List();
    return list ? list->Snapshot() : nullptr;
}

std::size_t SignalBase::Count() const
{
    Snapshot handlers = Handlers();
    return handlers ? handlers->size() : 0;
}

void SignalBase::Clear()
{
    if (auto list = List())
        list->Edit([](auto& handlers) { handlers.clear(); });
}

std::weak_ptr<Detail::HandlerList> SignalBase::AddHandler(std::shared_ptr<Detail::Handler> handler)
{
    std::unique_lock lock(listMutex);
    if (!_list)
        _list = std::make_shared<Detail::HandlerList>();
    auto list = _list;
    // The edit may destroy swept handlers, and what they captured may use a signal and need this
    // same mutex, so it is released first.
    lock.unlock();
    list->Edit([&](auto& handlers) { handlers.push_back(std::move(handler)); });
    return list;
}

void SignalBase::RemoveHandler(const Detail::HandlerKey& key)
{
    auto list = List();
    if (!list)
        return;
    list->Edit([&](auto& handlers) {
        // Searches from the back, so of several handlers with the same key only the one added last
        // is removed.
        auto newest =
            std::find_if(handlers.rbegin(), handlers.rend(), [&](const auto& handler) { return handler->Key == key; });
        // The base of a reverse iterator lies one past its element: for a match at index 1,
        // `newest.base()` is at 2 and `std::next(newest).base()` at 1.
        if (newest != handlers.rend())
            handlers.erase(std::next(newest).base());
    });
}
