/*
 * Takes a work item from queued to completed under the item's own mutex. Run and Cancel compete
 * for the queued state: the first to lock moves the work function out, so it runs at most once.
 * Run then stores what was thrown and wakes the waiters, while a thread-local pointer tells
 * running code which item it belongs to.
 */
#include "runtime/threading/WorkItem.h"

#include "runtime/Error.h"
#include "runtime/threading/Lockstep.h"

#include <utility>

namespace {

thread_local const WorkItem* currentItem = nullptr;

}

bool WorkItem::IsCompleted() const
{
    std::lock_guard lock(_mutex);
    return _state == State::Completed;
}

bool WorkItem::IsCanceled() const
{
    std::lock_guard lock(_mutex);
    return _canceled;
}

std::exception_ptr WorkItem::Failure() const
{
    std::lock_guard lock(_mutex);
    return _failure;
}

bool WorkItem::Cancel()
{
    std::function<void()> dropped; // its captures die outside the lock
    std::lock_guard lock(_mutex);
    // Cancelling a dropped item a second time still gives true; one that ended uncancelled gives
    // false.
    if (_state == State::Completed)
        return _canceled;
    _canceled = true;
    if (_state == State::Queued) {
        dropped = std::exchange(_work, nullptr);
        _state = State::Completed;
        _completed.notify_all();
    }
    return true;
}

void WorkItem::Wait() const
{
    WaitForEnd();
    // Comes before the check for cancelling, so an item that was cancelled while running and then
    // threw reports its own exception.
    if (const auto failure = Failure())
        std::rethrow_exception(failure);
    if (IsCanceled())
        throw StateError("The work item was cancelled");
}

bool WorkItem::WaitFor(std::chrono::milliseconds timeout) const
{
    const Lockstep::Waiting waiting(this);
    std::unique_lock lock(_mutex);
    return _completed.wait_for(lock, timeout, [this] { return _state == State::Completed; });
}

void WorkItem::WaitAll(const std::vector<Ptr<WorkItem>>& items)
{
    for (const auto& item : items)
        item->WaitForEnd();
}

bool WorkItem::IsCurrentCanceled()
{
    return currentItem && currentItem->IsCanceled();
}

void WorkItem::Run(const std::function<void(std::exception_ptr)>& onError)
{
    std::function<void()> work;
    {
        std::lock_guard lock(_mutex);
        if (_state != State::Queued)
            return;
        _state = State::Running;
        work = std::exchange(_work, nullptr);
    }

    std::exception_ptr failure;
    // Work may itself run another item on this thread, so the outer one is remembered and put
    // back.
    const WorkItem* outer = std::exchange(currentItem, this);
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    currentItem = outer;
    // Releases the captures before completion is published; a waiter finds them gone.
    work = nullptr;
    if (failure && onError)
        onError(failure);

    std::lock_guard lock(_mutex);
    _failure = std::exchange(failure, nullptr);
    _state = State::Completed;
    _completed.notify_all();
}

void WorkItem::WaitForEnd() const
{
    const Lockstep::Waiting waiting(this);
    std::unique_lock lock(_mutex);
    _completed.wait(lock, [this] { return _state == State::Completed; });
}
