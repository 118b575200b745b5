#pragma once

#include "runtime/Object.h"

/// What the tasks of staff and feeders share: they fail once enough searches for a way to them have.
class Errand : public Object {
public:
    void SetMaxUnreachableCount(int count) { _maxUnreachableCount = count; }
    void MarkUnreachable() { ++_unreachableCount; }
    void MarkHasAttachment() { _hasAttachment = true; }
    /// True from the start while no limit has been set.
    bool Failed() const { return _hasAttachment || _unreachableCount >= _maxUnreachableCount; }

private:
    int _maxUnreachableCount = 0;
    int _unreachableCount = 0;
    bool _hasAttachment = false;
};
