#pragma once

#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

#include <map>
#include <set>

/// Tells whoever asked that the thing with some id has changed. Subscribers and actions are told apart by identity,
/// and an action may subscribe and unsubscribe while it runs.
class ISubscribable {
public:
    using Action = Ptr<std::function<void()>>;

    virtual ~ISubscribable() = default;

    static Action MakeAction(std::function<void()> call) { return New<std::function<void()>>(std::move(call)); }

    virtual void Subscribe(int id, const void* subscriber, Action action) = 0;
    virtual void SubscribeOnce(int id, const void* subscriber, Action action) = 0;
    /// What is not subscribed is only traced.
    virtual void Unsubscribe(int id, const void* subscriber, const Action& action) = 0;
    virtual void UnsubscribeAll(int id, const void* subscriber) = 0;
};

/// What the hubs for furniture and for characters share.
class ChangeHub : public Object, public ISubscribable {
public:
    void Subscribe(int id, const void* subscriber, Action action) override;
    void SubscribeOnce(int id, const void* subscriber, Action action) override;
    void Unsubscribe(int id, const void* subscriber, const Action& action) override;
    void UnsubscribeAll(int id, const void* subscriber) override;

    /// Of all ids together.
    int SubscriptionCount() const;

protected:
    /// `idName` is what the traces call an id.
    explicit ChangeHub(std::string idName) : _idName(std::move(idName)) {}

    /// Runs what is subscribed now, subscriber by subscriber, and then drops the single-use actions among them.
    void Notify(int id);
    /// Drops the id's subscriptions without running them. Those who still hold one may let it go later without fault.
    void Forget(int id)
    {
        _subscriptions.erase(id);
        _forgotten.insert(id);
    }

private:
    struct ChangeAction {
        Action Call;
        bool SingleUse = false;
        /// Tells apart two registrations of one action.
        unsigned long long Serial = 0;
    };

    bool Remove(int id, const void* subscriber, const Action& action);
    void Add(int id, const void* subscriber, Action action, bool singleUse);

    std::string _idName;
    std::map<int, OrderedMap<const void*, std::vector<ChangeAction>>> _subscriptions;
    std::set<int> _forgotten;
    unsigned long long _serials = 0;
};
