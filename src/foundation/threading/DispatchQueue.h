#pragma once

#include "foundation/threading/TaskItem.h"

#include <mutex>
#include <vector>

namespace Vessa::Threading {

/// One of the dispatcher's two queues: tasks that are ready, in order, and tasks parked on a wait.
/// Its lock is re-entrant and is held through a whole turn, handlers included.
class DispatchQueue : public Object {
public:
    /// Raised inside the catch block, before the task's own Failed.
    Signal<const TaskItem&> DispatchFailed;

    TaskNode Enqueue(const Ptr<TaskItem>& item);
    /// False for a node that names no task, or a task that now lies in another queue.
    bool Remove(const TaskNode& node);
    /// Under one lock; true when any was removed.
    bool Remove(const std::vector<TaskNode>& nodes);
    int ActiveCount() const { return _readyCount + _parkedCount; }

    /// Gives the first ready task a turn, and tells whether there was one.
    bool Run(int frame, bool oneTurnAFrame);
    /// Makes ready the parked tasks whose wait is over.
    void ResetWaitStatus(int frame, float elapsedSeconds);

    /// One line for each ready task and then for each parked one, with its call stack; empty when there are none.
    std::string DumpTaskStacks() const;
    /// The same with each task's identity in place of its stack.
    std::string DumpTaskNodes() const;

private:
    enum class TurnEnd { Ended, Dropped, SliceUsed, Parked };

    bool RemoveTaskNode(const TaskNode& node);
    TurnEnd TakeSteps(TaskItem& item, int& steps);
    bool BeginWait(TaskItem& item) const;
    static bool IsWaitOver(TaskItem& item, int frame, float elapsedSeconds);
    void Fail(TaskItem& item, const std::exception_ptr& error);
    void MoveTo(TaskItem::List* list, const Ptr<TaskItem>& item);

    mutable std::recursive_mutex _mutex;
    TaskItem::List _ready;
    TaskItem::List _parked;
    // Copies of the lists' sizes, so that an idle pass takes no lock.
    std::atomic<int> _readyCount = 0;
    std::atomic<int> _parkedCount = 0;
};

}
