/*
 * Keeps a number, a name and a priority for the calling thread in thread-local storage, and passes
 * name and priority on to Linux.
 */
#include "runtime/threading/CurrentThread.h"

#include <atomic>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t LongestSystemName = 15;
constexpr int NicenessPerLevel = 2;

thread_local std::string threadName;
thread_local ThreadPriority threadPriority = ThreadPriority::Normal;

}

int CurrentThread::Id()
{
    static std::atomic<int> last = 0;
    // Numbered from 1 in the order of first calls, unrelated to the system's thread id.
    thread_local const int id = ++last;
    return id;
}

std::string CurrentThread::Name()
{
    return gettid() == getpid() ? "VantorMain" : threadName;
}

bool CurrentThread::TrySetName(std::string name)
{
    if (!Name().empty())
        return false;
    // Linux refuses names over 15 bytes, so it gets a shortened one; Name() still returns all of
    // it.
    pthread_setname_np(pthread_self(), name.substr(0, LongestSystemName).c_str());
    threadName = std::move(name);
    return true;
}

ThreadPriority CurrentThread::Priority()
{
    return threadPriority;
}

void CurrentThread::SetPriority(ThreadPriority priority)
{
    threadPriority = priority;
    // Lowest is two levels below Normal and adds 4 to the niceness; Normal and above ask for
    // nothing.
    const int levelsDown = static_cast<int>(ThreadPriority::Normal) - static_cast<int>(priority);
    if (levelsDown > 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
                    getpriority(PRIO_PROCESS, 0) + levelsDown * NicenessPerLevel);
}

void CurrentThread::Sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}
