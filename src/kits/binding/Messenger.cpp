/*
 * Carries a message over the channel of its type to the handlers there. `Listen` hangs a
 * subscriber on the channel's signal, `Send` raises that signal, and `Deliver` runs the handler at
 * once or queues it. One mutex guards the channel map and the weak lists that serve counting;
 * signals are raised outside it, so a handler may itself publish or subscribe.
 */
#include "kits/binding/Messenger.h"

#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/threading/Tasks.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace {

using Message = std::shared_ptr<const void>;

/// Owned by its subscription, so that a delivery still queued when that ends is dropped.
struct Subscriber {
    std::function<void(const void*)> Handler;
    Delivery Mode;
    std::string Tag;
};

struct Channel {
    Signal<const Message&> Published;
    std::vector<std::weak_ptr<Subscriber>> Subscribers;
};

std::mutex channelsMutex;

Channel& ChannelOf(const std::type_info& type)
{
    // Nothing is ever erased and a rehash moves no elements, so the reference returned stays valid
    // after the lock is gone.
    static auto& channels = *new std::unordered_map<std::type_index, Channel>;
    std::lock_guard lock(channelsMutex);
    return channels[type];
}

void Deliver(const std::shared_ptr<Subscriber>& subscriber, const Message& message)
{
    if (subscriber->Mode == Delivery::Direct || (subscriber->Mode == Delivery::MainThread && MainThread::IsCurrent()))
        return subscriber->Handler(message.get());

    // Holds the message strongly, as `Publish` may have returned by then, but the subscriber
    // weakly.
    auto later = [weak = std::weak_ptr(subscriber), message] {
        if (const auto alive = weak.lock())
            Boundary("message handler", [&] { alive->Handler(message.get()); });
    };
    if (subscriber->Mode == Delivery::Pool)
        Tasks::Run(std::move(later));
    else
        MainThread::Post(std::move(later));
}

}

void Messenger::Send(const std::type_info& type, const Message& message)
{
    ChannelOf(type).Published.Raise(message);
}

Subscription Messenger::Listen(const std::type_info& type, std::function<void(const void*)> handler, Delivery delivery,
                               std::string tag)
{
    Channel& channel = ChannelOf(type);
    auto subscriber = std::make_shared<Subscriber>(std::move(handler), delivery, std::move(tag));
    {
        std::lock_guard lock(channelsMutex);
        // Entries of ended subscriptions stay until the next `Listen` for the type sweeps them
        // out; `Count` skips them.
        std::erase_if(channel.Subscribers, [](const auto& entry) { return entry.expired(); });
        channel.Subscribers.push_back(subscriber);
    }
    return channel.Published.Subscribe([subscriber](const Message& message) { Deliver(subscriber, message); });
}

int Messenger::Count(const std::type_info& type, std::string_view tag)
{
    Channel& channel = ChannelOf(type);
    std::unique_lock lock(channelsMutex);
    // Copied so that entries are locked outside the mutex: should `lock()` yield the last owner,
    // the handler is destroyed here, and its destructor may call the messenger.
    const auto subscribers = channel.Subscribers;
    lock.unlock();
    return static_cast<int>(std::ranges::count_if(subscribers, [&](const auto& entry) {
        const auto subscriber = entry.lock();
        return subscriber && (tag.empty() || subscriber->Tag == tag);
    }));
}
