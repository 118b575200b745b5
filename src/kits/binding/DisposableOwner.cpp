/*
 * Keeps what must be released in one list, wrapping subscriptions in tokens so that they fit it
 * too. A token can leave early through `Unsubscribe` or go with the rest in `ClearDisposables`.
 */
#include "kits/binding/DisposableOwner.h"

#include <algorithm>

namespace {

class SubscriptionToken final : public IDisposable {
public:
    explicit SubscriptionToken(Subscription subscription) : _subscription(std::move(subscription)) {}
    void Dispose() override { _subscription.Reset(); }

private:
    Subscription _subscription;
};

}

void DisposableOwner::AddDisposable(Ptr<IDisposable> disposable)
{
    // A null is left out, since `ClearDisposables` calls through every entry unchecked.
    if (disposable)
        _disposables.push_back(std::move(disposable));
}

Ptr<IDisposable> DisposableOwner::AddDisposable(Subscription subscription)
{
    return _disposables.emplace_back(New<SubscriptionToken>(std::move(subscription)));
}

void DisposableOwner::RemoveDisposable(const Ptr<IDisposable>& disposable)
{
    if (const auto found = std::ranges::find(_disposables, disposable); found != _disposables.end())
        _disposables.erase(found);
}

void DisposableOwner::ClearDisposables()
{
    // Walks a copy, since a `Dispose` may add or remove entries here and so invalidate the
    // iteration.
    for (const auto& disposable : std::vector(_disposables))
        disposable->Dispose();
    _disposables.clear();
}

void DisposableOwner::Unsubscribe(Ptr<IDisposable> token)
{
    if (!token)
        return;
    RemoveDisposable(token);
    token->Dispose();
}
