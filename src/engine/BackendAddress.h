#pragma once

#include <string>

/// The back end's address of the running program, read on any thread: a worker that opens a request may read it while
/// a new launch, as a test makes between its cases, replaces the settings that hold it. Empty when the game is offline.
std::string LaunchedBackendUrl();
