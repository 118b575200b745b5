#pragma once

#include "runtime/Error.h"
#include "runtime/Ptr.h"

#include <mutex>

/// Holds the process-wide instance of T, for a service that is replaced while workers read it.
/// It is never destroyed, since a worker may outlive main.
template <class T> class InstanceSlot {
public:
    InstanceSlot() = delete;

    static Ptr<T> Get()
    {
        std::lock_guard lock(Slot().Mutex);
        return Slot().Instance;
    }

    static Ptr<T> Require(const char* messageWhenEmpty)
    {
        if (auto instance = Get())
            return instance;
        throw StateError(messageWhenEmpty);
    }

    static Ptr<T> Set(Ptr<T> instance)
    {
        Ptr<T> replaced = instance; // dies outside the lock
        std::lock_guard lock(Slot().Mutex);
        std::swap(Slot().Instance, replaced);
        return instance;
    }

private:
    struct Guarded {
        std::mutex Mutex;
        Ptr<T> Instance;
    };

    static Guarded& Slot()
    {
        static auto& slot = *new Guarded;
        return slot;
    }
};
