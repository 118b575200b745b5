/*
 * Keeps a list of members, each with an action subscribed at the hub under the member's key. When
 * the hub calls the action, it unsubscribes itself and erases the member; Remove and Clear do the
 * same from outside. The key function must give the same key for a member throughout, since
 * unsubscribing works the key out again.
 */
#pragma once

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "world/ChangeHub.h"

#include <algorithm>

/// Things that each leave the group by themselves when their hub says they have changed. The group holds exactly
/// the members that have not changed since they were added, in the order of adding.
template <class T> class RemoveSelfOnSubscribedEventGroup : public Object {
public:
    static constexpr auto ERROR_TAG = "RemoveSelfOnSubscribedEventGroup";
    using KeyOf = std::function<int(const T&)>;

    RemoveSelfOnSubscribedEventGroup(Ptr<ISubscribable> hub, const void* subscriber, KeyOf keyOf)
        : _hub(std::move(hub)), _subscriber(subscriber), _keyOf(std::move(keyOf))
    {
    }

    // The actions hold a plain pointer to this group, so they have to leave the hub before it
    // goes.
    ~RemoveSelfOnSubscribedEventGroup() override { Clear(); }

    // The member must not be null where the key function reads through it; AddRange skips nulls,
    // this does not.
    void Add(const T& member)
    {
        if (Contains(member)) {
            Vessa::VessaDebugTrace::TaggedError(ERROR_TAG, "Attempting to add key {0} that already exists. Ignoring.",
                                                _keyOf(member));
            return;
        }
        const int key = _keyOf(member);
        // The action refers to itself weakly, since a strong pointer inside its own closure would
        // keep it alive for good.
        auto action = New<std::function<void()>>();
        *action = [this, member, key, self = WeakPtr<std::function<void()>>(action)] {
            if (const auto me = self.Lock(); me && _hub)
                _hub->Unsubscribe(key, _subscriber, me);
            std::erase_if(_members, [&](const Entry& entry) { return entry.Member == member; });
        };
        // Listed before the hub knows the action, so that the action finds its entry whenever it
        // is called.
        _members.push_back({member, action});
        if (_hub)
            _hub->Subscribe(key, _subscriber, action);
    }

    void AddRange(const std::vector<T>& members)
    {
        for (const T& member : members)
            if (member)
                Add(member);
    }

    void Remove(const T& member)
    {
        const auto found = std::ranges::find(_members, member, &Entry::Member);
        if (found == _members.end()) {
            Vessa::VessaDebugTrace::TaggedError(
                ERROR_TAG, "Attempting to remove key {0} that does not exist. Ignoring.", member ? _keyOf(member) : 0);
            return;
        }
        // Copied because the erase ends the iterator, while the action is still needed to
        // unsubscribe.
        const Entry entry = *found;
        _members.erase(found);
        if (_hub)
            _hub->Unsubscribe(_keyOf(member), _subscriber, entry.Action);
    }

    void RemoveRange(const std::vector<T>& members)
    {
        for (const T& member : members)
            Remove(member);
    }

    void Clear()
    {
        // The list is emptied first, so whatever runs during the unsubscribing already sees an
        // empty group.
        const std::vector<Entry> members = std::exchange(_members, {});
        if (_hub)
            for (const Entry& entry : members)
                _hub->Unsubscribe(_keyOf(entry.Member), _subscriber, entry.Action);
    }

    bool Contains(const T& member) const
    {
        return std::ranges::find(_members, member, &Entry::Member) != _members.end();
    }
    int Count() const { return static_cast<int>(_members.size()); }
    // Returns a copy, so a caller can remove members while looping over it.
    std::vector<T> Members() const
    {
        std::vector<T> members;
        for (const Entry& entry : _members)
            members.push_back(entry.Member);
        return members;
    }

private:
    struct Entry {
        T Member;
        // The very pointer that was subscribed, kept so that the same one can be given to
        // Unsubscribe.
        ISubscribable::Action Action;
    };

    Ptr<ISubscribable> _hub;
    // Only passed on to the hub, never read through.
    const void* _subscriber;
    KeyOf _keyOf;
    std::vector<Entry> _members;
};
