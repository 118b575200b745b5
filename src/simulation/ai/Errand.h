#pragma once

#include "runtime/Object.h"

#include <algorithm>
#include <memory>
#include <vector>

/// What the tasks of staff and feeders share: they fail once as many workers as the limit have searched for a way to
/// them and found none.
class Errand : public Object {
public:
    void SetMaxUnreachableCount(int count) { _maxUnreachableCount = count; }
    /// A worker who searched again and again without a way counts once: the task fails only when each of the workers
    /// who could take it has tried.
    void MarkUnreachable(const std::shared_ptr<Object>& worker)
    {
        if (worker && std::ranges::any_of(_unreachableBy, [&](const auto& by) { return by.lock() == worker; }))
            return;
        if (worker)
            _unreachableBy.push_back(worker);
        ++_unreachableCount;
    }
    void MarkHasAttachment() { _hasAttachment = true; }
    /// True from the start while no limit has been set.
    bool Failed() const { return _hasAttachment || _unreachableCount >= _maxUnreachableCount; }

private:
    int _maxUnreachableCount = 0;
    int _unreachableCount = 0;
    std::vector<std::weak_ptr<Object>> _unreachableBy;
    bool _hasAttachment = false;
};
