#pragma once

#include "runtime/Signal.h"

#include <string>

enum class Delivery {
    Direct, ///< Inside `Publish`, on its thread. A handler's error reaches the publisher.
    MainThread, ///< The same when published on the main thread; queued for it otherwise.
    Pool, ///< On a worker.
};

/// Notices between parts of the game that do not know each other. A message is a copyable record of any type, and
/// reaches those who subscribed to exactly that type. Any thread may call, also from inside a handler.
class Messenger {
public:
    Messenger() = delete;

    template <class M> static void Publish(const M& message) { Send(typeid(M), std::make_shared<const M>(message)); }

    /// The handler lasts while the token is held. The tag only serves `CountSubscriptions`.
    template <class M>
    static Subscription Subscribe(std::function<void(const M&)> handler, Delivery delivery = Delivery::Direct,
                                  std::string tag = {})
    {
        auto typed = [handler = std::move(handler)](const void* message) { handler(*static_cast<const M*>(message)); };
        return Listen(typeid(M), std::move(typed), delivery, std::move(tag));
    }

    /// The same for a method or lambda of an owner, which is held weakly.
    template <class M, class T, class F>
    static Subscription Subscribe(T* owner, F handler, Delivery delivery = Delivery::Direct, std::string tag = {})
    {
        return Subscribe<M>(Weak(owner, std::move(handler)), delivery, std::move(tag));
    }

    /// All subscriptions to `M`, or those with the given tag.
    template <class M> static int CountSubscriptions(std::string_view tag = {}) { return Count(typeid(M), tag); }

private:
    static void Send(const std::type_info& type, const std::shared_ptr<const void>& message);
    static Subscription Listen(const std::type_info& type, std::function<void(const void*)> handler, Delivery delivery,
                               std::string tag);
    static int Count(const std::type_info& type, std::string_view tag);
};
