#pragma once

#include "runtime/Routine.h"
#include "runtime/Signal.h"

#include <atomic>
#include <list>
#include <source_location>

namespace Vessa::Threading {

class DispatchQueue;

/// A routine on the main-thread dispatcher. Make one yourself to hear of its end; a dispatcher must exist.
/// It keeps the object whose method the routine is alive.
class TaskItem {
public:
    explicit TaskItem(Routine task, std::source_location place = std::source_location::current());
    /// With the steps in a turn given: a dispatcher that makes its own tasks needs no instance, so that a worker that
    /// took the dispatcher before the game closed still hands it work, which then goes with it.
    TaskItem(Routine task, int yieldSliceCount, std::source_location place);

    /// Neither is raised for a task that was removed.
    Signal<> Completed;
    Signal<std::exception_ptr> Failed;
    /// The most steps that it takes in one turn; at first the dispatcher's.
    std::atomic<int> YieldSliceCount;

    bool Started() const { return _started; }
    /// It has ended, failed or been dropped by its turn. One taken off its queue before its turn has not finished,
    /// and a second removal of it fails.
    bool Finished() const { return _finished; }
    /// Where it was made.
    std::string CallStack() const;

private:
    friend class DispatchQueue;
    friend class TaskNode;
    using List = std::list<Ptr<TaskItem>>;

    Routine _task;
    std::source_location _place;
    std::atomic<bool> _started = false;
    std::atomic<bool> _finished = false;
    /// Set under the queue's lock.
    std::atomic<bool> _removed = false;

    // Under the queue's lock.
    List* _list = nullptr;
    List::iterator _link;
    int _frame = 0;
    float _waitSeconds = 0;
    bool _processing = false;
};

/// Names a queued task, to remove it later. It keeps nothing alive, and may outlive the task and the dispatcher.
/// The default one names nothing.
class TaskNode {
public:
    TaskNode() = default;
    TaskNode(std::nullptr_t) {}

    explicit operator bool() const { return _namesTask; }
    /// Whether the task still has steps to take: it has neither finished nor been removed.
    bool IsActive() const;
    int YieldSliceCount() const;
    void SetYieldSliceCount(int count) const;

private:
    friend class DispatchQueue;
    friend class UIThreadDispatcher;

    WeakPtr<DispatchQueue> _queue;
    WeakPtr<TaskItem> _item;
    bool _namesTask = false;
};

}
