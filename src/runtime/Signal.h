#pragma once

#include "runtime/Ptr.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Detail {
/// Tells one method of one object from every other.
struct HandlerKey {
    const Object* Owner = nullptr;
    std::uintptr_t Method[2] = {};

    HandlerKey() = default;
    template <class M> HandlerKey(const Object* owner, M method) : Owner(owner)
    {
        static_assert(sizeof method == sizeof Method);
        std::memcpy(Method, &method, sizeof Method);
    }
    bool operator==(const HandlerKey&) const = default;
};

struct Handler {
    HandlerKey Key;
    std::weak_ptr<Object> Owner;
    std::atomic<bool> IsCancelled = false;
};

class HandlerList;
}

/// Keeps a handler subscribed. Dropping or resetting it ends the subscription at once, even in mid-raise.
/// It may outlive its signal.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::HandlerList> list, std::weak_ptr<Detail::Handler> handler);
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();
    explicit operator bool() const { return !_handler.expired(); }

private:
    std::weak_ptr<Detail::HandlerList> _list;
    std::weak_ptr<Detail::Handler> _handler;
};

/// What every `Signal` shares. A copy of a signal starts without handlers.
class SignalBase {
public:
    SignalBase() = default;
    SignalBase(const SignalBase&) {}
    SignalBase& operator=(const SignalBase&) { return *this; }

    void Clear();
    std::size_t Count() const;
    bool IsEmpty() const { return Count() == 0; }

    /// Removes the newest handler added for this method of this owner, if there is one.
    template <class T, class M> void Remove(T* owner, M method) { RemoveHandler({owner, method}); }

protected:
    using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Detail::Handler>>>;

    ~SignalBase() = default;
    std::weak_ptr<Detail::HandlerList> AddHandler(std::shared_ptr<Detail::Handler> handler);
    Snapshot Handlers() const;

private:
    void RemoveHandler(const Detail::HandlerKey& key);
    std::shared_ptr<Detail::HandlerList> List() const;

    std::shared_ptr<Detail::HandlerList> _list;
};

/// An event. Handlers run in the order added, on the raising thread, over a snapshot: `Add`, `Remove` and
/// `Clear` count from the next raise, and a handler may raise again or destroy the signal. A handler's error
/// reaches the raiser. Every call is safe from any thread. Handlers given as owner and method are weak.
template <class... Args> class Signal : public SignalBase {
public:
    using Function = std::function<void(Args...)>;

    /// The handler lasts while the token is held.
    Subscription Subscribe(Function function)
    {
        auto handler = MakeHandler(std::move(function));
        return {AddHandler(handler), handler};
    }
    template <class T, class F> Subscription Subscribe(T* owner, F function)
    {
        return Subscribe(Weak(owner, std::move(function)));
    }

    /// The handler lasts until `Clear`, or as long as the signal.
    void Add(Function function) { AddHandler(MakeHandler(std::move(function))); }

    /// The handler (a method or a lambda) lasts until `Remove` or `Clear`, or as long as its owner.
    template <class T, class F> void Add(T* owner, F function)
    {
        auto handler = MakeHandler(Weak(owner, function));
        handler->Owner = owner->WeakSelf();
        handler->Key.Owner = owner;
        if constexpr (std::is_member_function_pointer_v<F>)
            handler->Key = {owner, function};
        AddHandler(std::move(handler));
    }

    void Raise(Args... args) const
    {
        if (Snapshot handlers = Handlers())
            for (const auto& handler : *handlers)
                if (!handler->IsCancelled)
                    static_cast<const TypedHandler&>(*handler).Call(args...);
    }

private:
    struct TypedHandler : Detail::Handler {
        Function Call;
    };

    static std::shared_ptr<Detail::Handler> MakeHandler(Function function)
    {
        auto handler = std::make_shared<TypedHandler>();
        handler->IsCancelled = !function;
        handler->Call = std::move(function);
        return handler;
    }
};
