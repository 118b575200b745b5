#pragma once

#include "runtime/Signal.h"

#include <string>

namespace Vessa {

/// Counts the users of one shared thing, on one thread. It starts at 0, and releasing too often only warns.
class ReferenceCounter {
public:
    explicit ReferenceCounter(std::string identifier) : Identifier(std::move(identifier)) {}

    std::string Identifier;
    /// Raised when the last user lets go. A handler may destroy the counter, if it is the only one.
    Signal<ReferenceCounter&> OnAllReleased;

    int Count() const { return _count; }
    void Retain() { ++_count; }
    void Release();
    void ReleaseAll();

private:
    int _count = 0;
};

}
