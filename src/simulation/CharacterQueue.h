#pragma once

#include "engine/scene/SceneObject.h"

#include <algorithm>

class CharacterQueueException : public Error {
public:
    using Error::Error;
};

/// Who waits for a piece of furniture, a character or a square: the highest priority first, and equals in the order of
/// joining. Members are told apart by identity.
template <class T> class CharacterQueue {
public:
    /// Who locked it last; it stays after a release.
    Handle<SceneObject> Locker;

    /// A higher priority goes ahead even of the first member, which is not told.
    void Join(Ptr<T> member, int priority)
    {
        const auto place = std::ranges::find_if(_list, [priority](const Entry& e) { return e.Priority < priority; });
        _list.insert(place, {std::move(member), priority});
    }

    void Leave(const Ptr<T>& member)
    {
        if (_list.empty())
            throw CharacterQueueException("Cannot leave an empty queue");
        const auto found = std::ranges::find(_list, member, &Entry::Member);
        if (found == _list.end())
            throw CharacterQueueException("Cannot leave a queue you are not a member of.");
        _list.erase(found);
    }

    Ptr<T> RemoveFirst()
    {
        if (_list.empty())
            throw CharacterQueueException("Cannot remove from queue if queue is empty");
        const Ptr<T> first = First();
        _list.erase(_list.begin());
        return first;
    }

    /// Empty when the queue is.
    Ptr<T> First() const { return _list.empty() ? nullptr : _list.front().Member; }
    bool Contains(const Ptr<T>& member) const
    {
        return std::ranges::find(_list, member, &Entry::Member) != _list.end();
    }
    int Count() const { return static_cast<int>(_list.size()); }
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
        Ptr<T> Member;
        int Priority;
    };

    std::vector<Entry> _list;
    bool _waitLock = false;
};
