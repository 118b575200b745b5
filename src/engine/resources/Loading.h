#pragma once

#include "runtime/Routine.h"

#include <functional>
#include <utility>

/// The asynchronous form of a load. Polling does the work, so it also ends for a caller that spins without a frame.
template <class T> class Loading : public Operation {
public:
    explicit Loading(std::function<T()> load) : _load(std::move(load)) {}

    bool IsDone() override
    {
        if (_load)
            _result = std::exchange(_load, nullptr)();
        return true;
    }

    float Progress() { return IsDone() ? 1 : 0; }

    /// Empty when there was nothing to load.
    const T& Result()
    {
        IsDone();
        return _result;
    }

private:
    std::function<T()> _load;
    T _result{};
};
