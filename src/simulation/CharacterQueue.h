#pragma once

#include "engine/scene/SceneObject.h"

#include <algorithm>

class CharacterQueueException : public Error {
public:
    using Error::Error;
};

/// Who waits for a piece of furniture or a character: the highest priority first, and equals in the order of joining.
/// Members are the minds' models, told apart by identity; one destroyed without leaving is dropped when it comes first.
template <class T> class CharacterQueue {
public:
    using Member = Handle<T>;

    /// Who locked it last; it stays after a release.
    Handle<SceneObject> Locker;

    /// A higher priority goes ahead even of the first member, which is not told.
    void Join(Member member, int priority)
    {
        const auto place = std::ranges::find_if(_list, [priority](const Entry& e) { return e.Priority < priority; });
        _list.insert(place, {std::move(member), priority});
    }

    void Leave(const Member& member)
    {
        if (_list.empty())
            throw CharacterQueueException("Cannot leave an empty queue");
        const auto found = std::ranges::find(_list, member, &Entry::Who);
        if (found == _list.end())
            throw CharacterQueueException("Cannot leave a queue you are not a member of.");
        _list.erase(found);
    }

    Member RemoveFirst()
    {
        if (_list.empty())
            throw CharacterQueueException("Cannot remove from queue if queue is empty");
        const Member first = _list.front().Who;
        _list.erase(_list.begin());
        return first;
    }

    /// Empty when the queue is.
    Member First() const
    {
        Prune();
        return _list.empty() ? nullptr : _list.front().Who;
    }
    bool Contains(const Member& member) const { return std::ranges::find(_list, member, &Entry::Who) != _list.end(); }
    int Count() const
    {
        Prune();
        return static_cast<int>(_list.size());
    }
    /// The lock stays.
    void Clear() { _list.clear(); }

    void LockForWaiting(Handle<SceneObject> locker)
    {
        Locker = locker;
        _waitLock = true;
    }
    void ReleaseForWaiting() { _waitLock = false; }
    bool IsLockedForWaiting() const { return _waitLock; }

private:
    struct Entry {
        Handle<T> Who;
        int Priority;
    };

    void Prune() const
    {
        std::erase_if(_list, [](const Entry& e) { return !e.Who; });
    }

    mutable std::vector<Entry> _list;
    bool _waitLock = false;
};
