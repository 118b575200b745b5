/*
 * Runs tasks in turns, several steps at most to a turn. A waiting task lies in _ready or _parked,
 * and in neither while it has its turn. Run takes the front of _ready and then parks the task,
 * puts it at the back or ends it; ResetWaitStatus brings parked tasks back once their wait is
 * over. The lists change under _mutex, which Run holds through the task's steps, so other threads
 * that enqueue or remove wait for the turn to end.
 */
#include "foundation/threading/DispatchQueue.h"

#include "foundation/diagnostics/TimeoutDetector.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"

namespace Vessa::Threading {

namespace {

std::uintptr_t Identity(const void* object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

}

// The flags are cleared so that an item can be enqueued again. Its _frame is kept, so under
// `oneTurnAFrame` an item that had a turn in this frame still waits for the next.
TaskNode DispatchQueue::Enqueue(const Ptr<TaskItem>& item)
{
    std::lock_guard lock(_mutex);
    item->_started = false;
    item->_processing = false;
    item->_finished = false;
    item->_removed = false;
    MoveTo(&_ready, item);

    TaskNode node;
    node._queue = Self(this);
    node._item = item;
    node._namesTask = true;
    return node;
}

bool DispatchQueue::Remove(const TaskNode& node)
{
    std::lock_guard lock(_mutex);
    return RemoveTaskNode(node);
}

bool DispatchQueue::Remove(const std::vector<TaskNode>& nodes)
{
    std::lock_guard lock(_mutex);
    bool removedAny = false;
    // The operator does not stop at the first success, so each node is tried. The answer is true
    // if at least one succeeded.
    for (const auto& node : nodes)
        removedAny |= RemoveTaskNode(node);
    return removedAny;
}

bool DispatchQueue::RemoveTaskNode(const TaskNode& node)
{
    if (!node)
        return false;
    const auto item = node._item.Lock();
    // A task that is gone has ended.
    if (!item)
        return true;
    item->_removed = true;
    // A turn under way drops it after its step.
    if (item->_processing || item->_finished)
        return true;
    if (item->_list == &_ready || item->_list == &_parked) {
        MoveTo(nullptr, item);
        return true;
    }
    // It lies in another queue, or was taken off this one before.
    if (VessaDebugTrace::IsEnabled())
        VessaDebugTrace::TaggedWarning("DispatchQueue", "{0:X} task {1:X} remove failed, list={2}, tq={3:X}, wq={4:X}",
                                       Identity(this), Identity(item.get()),
                                       item->_list ? Format("{0:X}", Identity(item->_list)) : std::string("null"),
                                       Identity(&_ready), Identity(&_parked));
    return false;
}

bool DispatchQueue::Run(int frame, bool oneTurnAFrame)
{
    // An idle queue answers without the lock. A task that is enqueued just then is found by a
    // later call.
    if (_readyCount == 0)
        return false;
    std::lock_guard lock(_mutex);
    // The list is tested again, since another thread may have emptied it before the lock was
    // taken. Looking at the front is enough for one turn a frame: with A and B in frame 7, both
    // run and go to the back, then A is in front again with frame 7 and the round ends.
    if (_ready.empty() || (oneTurnAFrame && _ready.front()->_frame == frame))
        return false;

    // This must be a copy of the pointer, not a reference, because MoveTo erases the list's own
    // entry.
    const auto item = _ready.front();
    MoveTo(nullptr, item);
    item->_started = true;
    item->_processing = true;
    item->_frame = frame;
    try {
        int steps = 0;
        const TurnEnd end = TakeSteps(*item, steps);
        item->_processing = false;
        // A task removed during its turn goes back to no list, and Completed is not raised for it.
        if (item->_removed) {
            item->_finished = true;
            // A removed task that ends on its very first step counts as no turn run.
            return end != TurnEnd::Ended || steps > 1;
        }
        if (end == TurnEnd::Ended) {
            item->_finished = true;
            item->Completed.Raise();
        } else {
            MoveTo(end == TurnEnd::Parked ? &_parked : &_ready, item);
        }
    } catch (const std::exception&) {
        item->_processing = false;
        Fail(*item, std::current_exception());
    }
    return true;
}

// Steps until the task ends, is removed, begins a wait or uses up its slice. With a
// YieldSliceCount of 3 the allowance falls to 2, 1 and 0, so the turn ends after the third step; a
// count of 0 or less still gives one step.
DispatchQueue::TurnEnd DispatchQueue::TakeSteps(TaskItem& item, int& steps)
{
    for (int allowance = item.YieldSliceCount;;) {
        ++steps;
        const auto detector = Diagnostics::TimeoutDetector::Start(
            {.Eventname = "UIDispatcher", .Context = item.CallStack(), .Timeout = std::chrono::milliseconds(2500)});
        const bool goesOn = item._task.Step();
        detector->Dispose();
        if (!goesOn)
            return TurnEnd::Ended;
        if (item._removed)
            return TurnEnd::Dropped;
        if (BeginWait(item))
            return TurnEnd::Parked;
        if (--allowance < 1)
            return TurnEnd::SliceUsed;
    }
}

// Answers whether the yielded value parks the task. A null operation does not, so IsWaitOver can
// follow the pointer; other values not named here let the task go on within its slice.
bool DispatchQueue::BeginWait(TaskItem& item) const
{
    const Yield& yielded = item._task.Current();
    if (const auto* wait = std::get_if<ContinueAfterSeconds>(&yielded)) {
        item._waitSeconds = wait->Seconds;
        return true;
    }
    if (const auto* operation = std::get_if<Ptr<Operation>>(&yielded))
        return static_cast<bool>(*operation);
    if (std::holds_alternative<WaitSeconds>(yielded)) {
        if (VessaDebugTrace::IsEnabled())
            VessaDebugTrace::TaggedWarning(
                "DispatchQueue", "{0:X} WaitSeconds is treated as EndOfFrame; use ContinueAfterSeconds instead. {1}",
                Identity(this), item.CallStack());
        return true;
    }
    return std::holds_alternative<EndOfFrame>(yielded);
}

void DispatchQueue::ResetWaitStatus(int frame, float elapsedSeconds)
{
    if (_parkedCount == 0)
        return;
    std::lock_guard lock(_mutex);
    // Polling an operation may do its work, and that may change the list.
    for (const auto& item : std::vector(_parked.begin(), _parked.end())) {
        try {
            // The list is checked after the poll, because the poll itself may have removed the
            // task, and moving it then would bring it back.
            if (IsWaitOver(*item, frame, elapsedSeconds) && item->_list == &_parked)
                MoveTo(&_ready, item);
        } catch (const std::exception&) {
            MoveTo(nullptr, item);
            Fail(*item, std::current_exception());
        }
    }
}

bool DispatchQueue::IsWaitOver(TaskItem& item, int frame, float elapsedSeconds)
{
    const Yield& yielded = item._task.Current();
    if (std::holds_alternative<ContinueAfterSeconds>(yielded))
        return (item._waitSeconds -= elapsedSeconds) <= 0;
    if (const auto* operation = std::get_if<Ptr<Operation>>(&yielded))
        return (*operation)->IsDone();
    return item._frame != frame;
}

void DispatchQueue::Fail(TaskItem& item, const std::exception_ptr& error)
{
    // Set before the handlers run, so that a handler which removes the task is told it has ended.
    // Each handler has its own Boundary, so that an error in the first does not keep the second
    // from running.
    item._finished = true;
    Boundary("DispatchFailed handler", [&] { DispatchFailed.Raise(item); });
    Boundary("Task's Failed handler", [&] { item.Failed.Raise(error); });
}

// Takes the item off its present list, if it has one, and appends it to `list`; null leaves it on
// none. The caller holds the lock. _link is the item's place in its list, which spares a search,
// and both counts are renewed here because Run and ResetWaitStatus read them before locking.
void DispatchQueue::MoveTo(TaskItem::List* list, const Ptr<TaskItem>& item)
{
    if (item->_list)
        item->_list->erase(item->_link);
    item->_list = list;
    if (list)
        item->_link = list->insert(list->end(), item);
    _readyCount = static_cast<int>(_ready.size());
    _parkedCount = static_cast<int>(_parked.size());
}

// The numbers start at 0 for each list, and a task in the midst of its turn appears in neither.
std::string DispatchQueue::DumpTaskStacks() const
{
    std::lock_guard lock(_mutex);
    std::string text;
    for (int index = 0; const auto& item : _ready)
        text += Format("TaskQueue[{0}]: {1}\n", index++, item->CallStack());
    for (int index = 0; const auto& item : _parked)
        text += Format("WaitQueue[{0}]: {1}\n", index++, item->CallStack());
    return text;
}

// Writes the same hexadecimal identities as the warning in RemoveTaskNode, so the two can be
// matched.
std::string DispatchQueue::DumpTaskNodes() const
{
    std::lock_guard lock(_mutex);
    std::string text;
    for (int index = 0; const auto& item : _ready)
        text += Format("TaskQueue[{0}]: {1:X}\n", index++, Identity(item.get()));
    for (int index = 0; const auto& item : _parked)
        text += Format("WaitQueue[{0}]: {1:X}\n", index++, Identity(item.get()));
    return text;
}

}
