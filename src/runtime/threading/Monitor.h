#pragma once

#include <mutex>

/// The lock of the game: re-entrant, and it can be entered with a time-out (try_lock_for).
using Monitor = std::recursive_timed_mutex;

/// Holds a Monitor to the end of the scope.
using MonitorLock = std::lock_guard<Monitor>;
