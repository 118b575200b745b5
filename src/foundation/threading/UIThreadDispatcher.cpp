/*
 * Hands work from any thread to two queues and runs it in turns on the main thread. Actions are
 * wrapped as routines, routines as task items, and each item goes to the super queue or the main
 * queue. Run spends a frame's budget on the super queue first, then on the main queue, and finally
 * releases the waits that are over. Failures in either queue come back through one handler.
 */
#include "foundation/threading/UIThreadDispatcher.h"

#include "foundation/common/InstanceSlot.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/DispatchQueue.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/time/Clock.h"

namespace Vessa::Threading {

namespace {

// Under a virtual clock frames follow each other as fast as they can, and a polling task must not slow each to 0.05 s.
constexpr int MostTurnsInVirtualFrame = 200;

}

UIThreadDispatcher::UIThreadDispatcher() : _mainQueue(New<DispatchQueue>()), _superQueue(New<DispatchQueue>())
{
    for (const auto& queue : {_mainQueue, _superQueue})
        queue->DispatchFailed.Add(this, &UIThreadDispatcher::RaiseExceptionCatchedWhileRun);
}

Ptr<UIThreadDispatcher> UIThreadDispatcher::Instance()
{
    return InstanceSlot<UIThreadDispatcher>::Get();
}

Ptr<UIThreadDispatcher> UIThreadDispatcher::Instantiate()
{
    return InstanceSlot<UIThreadDispatcher>::Set(New<UIThreadDispatcher>());
}

void UIThreadDispatcher::Reset()
{
    InstanceSlot<UIThreadDispatcher>::Set(nullptr);
}

TaskNode UIThreadDispatcher::EnqueueOnMainThread(Action action, Place place)
{
    // The place is passed on explicitly; its default would name this line instead of the caller in
    // the task's call stack.
    return EnqueueOnMainThread(CreateFromAction(std::move(action)), place);
}

TaskNode UIThreadDispatcher::EnqueueOnMainThread(Routine task, Place place)
{
    return EnqueueOnMainThread(New<TaskItem>(std::move(task), YieldSliceCount.load(), place));
}

TaskNode UIThreadDispatcher::EnqueueOnMainThread(const Ptr<TaskItem>& item)
{
    return _mainQueue->Enqueue(item);
}

TaskNode UIThreadDispatcher::ExecuteOnMainThread(Action action, Place place)
{
    return ExecuteOnMainThread(CreateFromAction(std::move(action)), place);
}

TaskNode UIThreadDispatcher::ExecuteOnMainThread(Routine task, Place place)
{
    return ExecuteOnMainThread(New<TaskItem>(std::move(task), YieldSliceCount.load(), place));
}

TaskNode UIThreadDispatcher::ExecuteOnMainThread(const Ptr<TaskItem>& item)
{
    return _superQueue->Enqueue(item);
}

void UIThreadDispatcher::InvokeOrEnqueueOnMainThread(Action action, Place place)
{
    // On the main thread the action overtakes whatever is already queued, and what it throws
    // reaches the caller.
    if (MainThread::IsCurrent())
        action();
    else
        EnqueueOnMainThread(std::move(action), place);
}

// The action is taken by value because the coroutine's frame must own it until the task gets its
// turn. With no yield in between, it runs whole in one step.
Routine UIThreadDispatcher::CreateFromAction(Action action)
{
    action();
    co_return;
}

bool UIThreadDispatcher::RemoveTaskFromMainThread(const TaskNode& taskNode)
{
    const auto queue = taskNode._queue.Lock();
    return queue && queue->Remove(taskNode);
}

bool UIThreadDispatcher::RemoveTasksFromMainThread(const std::vector<TaskNode>& taskNodes)
{
    const auto dispatcher = Instance();
    if (!dispatcher)
        return false;
    // Copies, since a removal may free the list's owner. A node of neither queue is left alone.
    std::vector<TaskNode> superGroup;
    std::vector<TaskNode> mainGroup;
    for (const auto& node : taskNodes) {
        const auto queue = node._queue.Lock();
        // A default node, or one whose queue is gone, locks to null and matches neither queue, as
        // both are set in the constructor.
        if (queue == dispatcher->_superQueue)
            superGroup.push_back(node);
        else if (queue == dispatcher->_mainQueue)
            mainGroup.push_back(node);
    }
    // Both removals are worked out before they are combined; joined directly by ||, a success in
    // the super queue would skip the main queue.
    const bool removedSuper = !superGroup.empty() && dispatcher->_superQueue->Remove(superGroup);
    const bool removedMain = !mainGroup.empty() && dispatcher->_mainQueue->Remove(mainGroup);
    return removedSuper || removedMain;
}

int UIThreadDispatcher::GetMainQueueActiveCount() const
{
    return _mainQueue->ActiveCount();
}

int UIThreadDispatcher::GetSuperQueueActiveCount() const
{
    return _superQueue->ActiveCount();
}

std::string UIThreadDispatcher::DumpTaskStacks() const
{
    return _superQueue->DumpTaskStacks() + _mainQueue->DumpTaskStacks();
}

std::string UIThreadDispatcher::DumpTaskNodes() const
{
    return _superQueue->DumpTaskNodes() + _mainQueue->DumpTaskNodes();
}

// The budget is checked only between turns, so a long step is never cut short. The result is that
// of the last turn: false once the main queue has nothing ready, true when the budget ended the
// pass after a turn that ran something.
bool UIThreadDispatcher::Run()
{
    const TimeSpan start = Clock::RealElapsed();
    int turns = 0;
    // On the virtual clock the budget is counted in turns alone, so that a script plays alike on a busy machine.
    const auto isOverBudget = [&] {
        // The loop still ends, because the queues are then told to give a task only one turn a
        // frame.
        if (!UseDispatchThreshold)
            return false;
        if (Clock::IsVirtual())
            return turns >= MostTurnsInVirtualFrame;
        return (Clock::RealElapsed() - start).TotalSeconds() > DispatchThreshold;
    };

    bool ranSomething = false;
    for (const auto& queue : {_superQueue, _mainQueue}) {
        do {
            ranSomething = queue->Run(CurrentFrame, !UseDispatchThreshold);
            // The turn that finds a queue empty counts too: three single-turn super tasks use 4 of
            // the 200.
            ++turns;
        } while (ranSomething && !isOverBudget());
        // A super queue that uses up the budget leaves the main queue without a turn in this
        // frame.
        if (isOverBudget())
            break;
    }
    // Waits are released after the turns, even over budget, so a task made ready here goes on in a
    // later pass at the earliest.
    ReleaseWaits();
    return ranSomething;
}

bool UIThreadDispatcher::RunOnce()
{
    _superQueue->Run(CurrentFrame, !UseDispatchThreshold);
    // Only the main queue's turn decides the result.
    const bool ranSomething = _mainQueue->Run(CurrentFrame, !UseDispatchThreshold);
    ReleaseWaits();
    return ranSomething;
}

void UIThreadDispatcher::ReleaseWaits()
{
    _superQueue->ResetWaitStatus(CurrentFrame, ElapsedSecondsSinceLastFrame);
    _mainQueue->ResetWaitStatus(CurrentFrame, ElapsedSecondsSinceLastFrame);
}

void UIThreadDispatcher::RaiseExceptionCatchedWhileRun(const TaskItem& item)
{
    // This works because DispatchFailed is raised inside the catch block; called from elsewhere,
    // it would yield a null pointer.
    const auto error = std::current_exception();
    // One fault, logged with the task's call stack; a trace line besides would report it twice.
    Faults::ReportEscaped("a dispatcher task. " + item.CallStack());
    ExceptionCatchedWhileRun.Raise(error);
}

}
