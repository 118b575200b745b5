#pragma once

#include "kits/binding/Messenger.h"

/// Something to be released by a call. `Dispose` may run twice.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// Mixed into views and view models: keeps subscriptions and other resources until their owner is disposed.
class DisposableOwner {
public:
    void AddDisposable(Ptr<IDisposable> disposable);
    /// The result is only needed for `Unsubscribe`.
    Ptr<IDisposable> AddDisposable(Subscription subscription);
    /// Forgets it without disposing it.
    void RemoveDisposable(const Ptr<IDisposable>& disposable);
    /// Disposes all in the order added. An error passes to the caller and leaves the list as it is.
    void ClearDisposables();

    template <class M> static void Publish(const M& message) { Messenger::Publish(message); }

    /// `Subscribe<PauseGameMessage>(this, &Shop::OnPause)`; the handler runs inside `Publish`.
    template <class M, class T, class F> Ptr<IDisposable> Subscribe(T* owner, F handler, std::string tag = {})
    {
        return AddDisposable(Messenger::Subscribe<M>(owner, std::move(handler), Delivery::Direct, std::move(tag)));
    }

    template <class M, class T, class F>
    Ptr<IDisposable> SubscribeOnMainThread(T* owner, F handler, std::string tag = {})
    {
        return AddDisposable(Messenger::Subscribe<M>(owner, std::move(handler), Delivery::MainThread, std::move(tag)));
    }

    /// An empty token is harmless.
    void Unsubscribe(Ptr<IDisposable> token);

protected:
    ~DisposableOwner() = default;

private:
    std::vector<Ptr<IDisposable>> _disposables;
};
