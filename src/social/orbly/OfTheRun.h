#pragma once

#include "engine/scene/Frame.h"

#include <mutex>
#include <vector>

namespace Vessa::Orbly {

/// The one object of a kind for the present run, made on first use from the run's own save. The engine's shutdown
/// lets it go, so that the next launch in the process makes its own, as a new process would, rather than going on
/// with the rows of the last run's save. Any thread may use it; one let go is kept, for a worker may still hold it.
/// A static at namespace scope, so that its hook is made on the main thread; T befriends it.
template <class T> class OfTheRun {
public:
    T& Get()
    {
        std::lock_guard lock(_mutex);
        if (!_current) {
            _current = new T;
            _made->push_back(_current);
        }
        return *_current;
    }

private:
    std::mutex _mutex;
    T* _current = nullptr;
    /// Never destroyed, like the objects it holds.
    std::vector<T*>* _made = new std::vector<T*>;
    FrameHook _forget{FramePhase::Shutdown, [this] {
                          std::lock_guard lock(_mutex);
                          _current = nullptr;
                      }};
};

}
