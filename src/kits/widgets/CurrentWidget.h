#pragma once

#include "runtime/Handle.h"
#include "runtime/ScopeExit.h"

#include <utility>

namespace Ui {

/// The widget of a class whose handlers are running. Raises may nest.
template <class T> class CurrentWidget {
public:
    /// None outside a handler.
    static Handle<T> Current() { return _current; }

protected:
    template <class Event, class... Args> static void RaiseAsCurrent(T* widget, const Event& event, const Args&... args)
    {
        const ScopeExit restore([outer = std::exchange(_current, widget)] { _current = outer; });
        event.Raise(args...);
    }

private:
    static inline Handle<T> _current;
};

} // namespace Ui
