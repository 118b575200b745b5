#pragma once

#include <chrono>
#include <string>

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

/// The calling thread. The process's first thread is called "VantorMain" from the start.
namespace CurrentThread {

/// A small number, unique in the process.
int Id();

/// Empty while the thread has no name.
std::string Name();
/// A thread is named once: false, and nothing changes, when it has a name already.
bool TrySetName(std::string name);

/// Reads back what was set. The system is only asked to lower it, and may refuse.
ThreadPriority Priority();
void SetPriority(ThreadPriority priority);

/// Real time.
void Sleep(std::chrono::milliseconds duration);

}
