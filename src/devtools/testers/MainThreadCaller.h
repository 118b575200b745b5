#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/Ptr.h"

#include <deque>
#include <functional>
#include <memory>

class ThreadPool;
class WorkItem;

/// Runs work on a thread pool and each callback on the main thread, in the frame after its work has ended. An entry
/// whose work has not ended waits, in order, for the next frame without holding the frame up.
class MainThreadCaller : public DevTester {
public:
    struct MixedThreadClass {
        Ptr<WorkItem> Result;
        std::function<void()> Callback;
    };

    MainThreadCaller() : DevTester("MainThreadCaller") {}

    std::deque<MixedThreadClass> TaskList;
    std::deque<MixedThreadClass> RequeueList;

    /// Null before the first frame of a caller.
    static MainThreadCaller* Instance();
    /// Both throw StateError when no caller has had its first frame.
    static void EnqueueTask(Ptr<WorkItem> wait, std::function<void()> callback);
    static void EnqueueTask(std::function<void()> threadWork, std::function<void()> callback);

    /// Queues three pieces of work whose callbacks note the thread they run on.
    void EnqueueSamples();
    /// Says how many callbacks ran, on which thread and in which order.
    void CheckCallbacks();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnFrame() override;
    ThreadPool& MTCSTP();

    std::shared_ptr<ThreadPool> _MTCSTP;
    std::vector<int> _ranOnMain;
    int _ranElsewhere = 0;
};
