#pragma once

#include "foundation/threading/TaskItem.h"

#include <vector>

namespace Vessa::Threading {

/// The game's queue of work for the main thread. Any thread hands it actions and routines; each frame it runs them in
/// turns until none is ready or the time budget is spent. The super queue goes before the main queue.
///
/// What a routine yields here:
/// - `Nothing`, a number or a nested routine (which is NOT run) only lets the others have a turn. It does NOT wait for
///   a frame, so a routine that polls this way burns the whole budget.
/// - `EndOfFrame`, and `WaitSeconds` whatever its seconds: yielded in frame N, the routine goes on in frame N + 2.
/// - `ContinueAfterSeconds` and an `Operation` wait as they say.
///
/// A queue is locked while one of its steps runs: a step must not wait for a worker that enqueues.
class UIThreadDispatcher : public Object {
public:
    using TaskItem = Threading::TaskItem;
    using TaskNode = Threading::TaskNode;
    using Action = std::function<void()>;
    using Place = std::source_location;

    UIThreadDispatcher();

    /// Empty before the runner is created and after it is destroyed.
    static Ptr<UIThreadDispatcher> Instance();
    static bool Instantiated() { return static_cast<bool>(Instance()); }
    static Ptr<UIThreadDispatcher> Instantiate();
    static void Reset();

    /// Onto the main queue. These defer even on the main thread.
    TaskNode EnqueueOnMainThread(Action action, Place place = Place::current());
    TaskNode EnqueueOnMainThread(Routine task, Place place = Place::current());
    TaskNode EnqueueOnMainThread(const Ptr<TaskItem>& item);
    /// Onto the super queue.
    TaskNode ExecuteOnMainThread(Action action, Place place = Place::current());
    TaskNode ExecuteOnMainThread(Routine task, Place place = Place::current());
    TaskNode ExecuteOnMainThread(const Ptr<TaskItem>& item);
    /// Runs the action at once on the main thread, and enqueues it from any other.
    void InvokeOrEnqueueOnMainThread(Action action, Place place = Place::current());
    static Routine CreateFromAction(Action action);

    /// A task that is in mid-step finishes that step. True also for one that has ended already.
    /// This needs no instance, so it is safe while the game shuts down.
    static bool RemoveTaskFromMainThread(const TaskNode& taskNode);
    /// The super queue's tasks first, then the main queue's; tasks of no queue of the current dispatcher are skipped.
    static bool RemoveTasksFromMainThread(const std::vector<TaskNode>& taskNodes);

    int GetActiveCount() const { return GetMainQueueActiveCount() + GetSuperQueueActiveCount(); }
    int GetMainQueueActiveCount() const;
    int GetSuperQueueActiveCount() const;
    std::string DumpTaskStacks() const;
    std::string DumpTaskNodes() const;

    /// One frame's pass, and one turn of each queue. Both tell whether the last turn ran something.
    bool Run();
    bool RunOnce();

    Signal<std::exception_ptr> ExceptionCatchedWhileRun;

    // The runner sets these every frame. Without the budget a task has one turn a frame.
    bool UseDispatchThreshold = true;
    float DispatchThreshold = 0.05f;
    int CurrentFrame = 0;
    float ElapsedSecondsSinceLastFrame = 0;
    /// The steps in a turn of the tasks made from now on; less than 1 acts as 1.
    std::atomic<int> YieldSliceCount = 0;

private:
    void ReleaseWaits();
    void RaiseExceptionCatchedWhileRun(const TaskItem& item);

    Ptr<DispatchQueue> _mainQueue;
    Ptr<DispatchQueue> _superQueue;
};

}
