#pragma once

#include <mutex>

/// State of the whole process that any thread may reach, under a lock of its own: `Locked<State>()->Field = 1` holds
/// the lock for that statement, and `const Locked<State> state;` to the end of the scope. It is not re-entrant. The
/// state is never destroyed, so that workers may still reach it while the process exits.
template <class State> class Locked {
public:
    State* operator->() const { return &Shared(); }

private:
    static State& Shared()
    {
        static auto* state = new State;
        return *state;
    }

    static inline std::mutex _mutex;
    std::lock_guard<std::mutex> _lock{_mutex};
};
