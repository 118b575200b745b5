#pragma once

#include <functional>

/// How the bundle services, whose state belongs to the main thread, get there. Once the dispatcher has gone, as it
/// has for a worker that outlives the quit, the action is dropped.
namespace MainThreadPost {

/// Never inside the call.
void Later(std::function<void()> action);
/// At once on the main thread.
void Run(std::function<void()> action);

}
