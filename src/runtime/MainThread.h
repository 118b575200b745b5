#pragma once

#include <functional>

/// The thread that the program started on, which owns the scene, the screens and the player's state, and the
/// first-in, first-out queue through which the lower layers reach it.
namespace MainThread {

bool IsCurrent();

/// Queues work from any thread. It never runs inside this call, and it runs as a boundary.
void Post(std::function<void()> work);

/// Runs what was queued before this call. The frame loop calls it once a frame.
void Drain();

/// Drops what is queued without running it.
void Discard();

}
