#pragma once

#include <utility>

/// Runs its action when the scope is left, by any road. The action must not throw.
template <class F> class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F action) : _action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { _action(); }

private:
    F _action;
};
