/*
 * Keeps lists of actions by id and subscriber, and runs an id's actions when a derived hub calls
 * `Notify`. Both ways of subscribing end in `Add`, which numbers each registration; `Notify` uses
 * that number to drop the single-use ones it ran. `Remove` takes out one registration and reports
 * whether it found it, and `Unsubscribe` traces a miss.
 */
#include "world/ChangeHub.h"

#include "foundation/diagnostics/VessaDebugTrace.h"

using Vessa::VessaDebugTrace;

void ChangeHub::Subscribe(int id, const void* subscriber, Action action)
{
    Add(id, subscriber, std::move(action), false);
}

void ChangeHub::SubscribeOnce(int id, const void* subscriber, Action action)
{
    Add(id, subscriber, std::move(action), true);
}

void ChangeHub::Add(int id, const void* subscriber, Action action, bool singleUse)
{
    // Duplicates are kept: an action added twice runs twice and takes two `Unsubscribe` calls to
    // remove.
    _subscriptions[id][subscriber].push_back({std::move(action), singleUse, ++_serials});
}

void ChangeHub::Unsubscribe(int id, const void* subscriber, const Action& action)
{
    if (!_subscriptions.contains(id) || !_subscriptions.at(id).contains(subscriber)) {
        // A forgotten id took its subscriptions with it, so one who still thinks she holds one may let it go.
        if (!_forgotten.contains(id))
            VessaDebugTrace::Error("Cannot unsubscribe from {0} {1} without first subscribing.", _idName, id);
    } else if (!Remove(id, subscriber, action))
        VessaDebugTrace::Error("Cannot unsubscribe from {0} {1} with that action, because it is not subscribed.",
                               _idName, id);
}

void ChangeHub::UnsubscribeAll(int id, const void* subscriber)
{
    // The list is emptied but the subscriber's entry stays, so a later `Unsubscribe` reports the
    // action as missing, not the subscriber.
    if (_subscriptions.contains(id) && _subscriptions.at(id).contains(subscriber))
        _subscriptions.at(id).at(subscriber).clear();
}

int ChangeHub::SubscriptionCount() const
{
    int count = 0;
    for (const auto& [id, subscribers] : _subscriptions)
        for (const auto& [subscriber, actions] : subscribers)
            count += static_cast<int>(actions.size());
    return count;
}

bool ChangeHub::Remove(int id, const void* subscriber, const Action& action)
{
    const auto subscribers = _subscriptions.find(id);
    if (subscribers == _subscriptions.end() || !subscribers->second.contains(subscriber))
        return false;
    std::vector<ChangeAction>& actions = subscribers->second.at(subscriber);
    const auto found = std::ranges::find(actions, action, &ChangeAction::Call);
    if (found == actions.end())
        return false;
    actions.erase(found);
    if (actions.empty())
        subscribers->second.erase(subscriber);
    return true;
}

void ChangeHub::Notify(int id)
{
    if (!_subscriptions.contains(id))
        return;
    // Copies, because an action may change these lists while it runs. One unsubscribed during the
    // run still gets its call.
    std::vector<std::pair<const void*, ChangeAction>> gathered;
    for (const auto& [subscriber, actions] : _subscriptions.at(id))
        for (const ChangeAction& action : actions)
            gathered.emplace_back(subscriber, action);
    for (const auto& [subscriber, action] : gathered)
        (*action.Call)();
    // Only the registrations that ran go, each by itself: a lasting registration of the same action stays, and so
    // does the subscriber, with an empty list if that was her last.
    const auto subscribers = _subscriptions.find(id);
    // Looked up only after the run, since an action may have had the id forgotten.
    if (subscribers == _subscriptions.end())
        return;
    // A single-use action that subscribes itself again while running gets a new serial: 7 is
    // erased and 8 stays.
    for (const auto& [subscriber, action] : gathered)
        if (action.SingleUse && subscribers->second.contains(subscriber))
            std::erase_if(subscribers->second.at(subscriber),
                          [serial = action.Serial](const ChangeAction& held) { return held.Serial == serial; });
}
