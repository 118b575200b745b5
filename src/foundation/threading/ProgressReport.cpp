/*
 * Keeps a loading screen's message, overall value and completed bits under one mutex, and lets any
 * thread report into them. Both Report overloads find the task concerned and lead to Show, whose
 * setters store under the lock and then, with it released, queue a notice on the dispatcher. The
 * row of tasks keeps its length and keys after construction.
 */
#include "foundation/threading/ProgressReport.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"

namespace Vessa {

ProgressReport::ProgressReport(std::vector<ProgressReportTask> tasks) : _tasks(std::move(tasks))
{
    // Through the setters, so that a view bound before the next frame hears of the first message too.
    SetProcess(_tasks.at(0).Message);
    SetProgress(0);
}

std::vector<ProgressReportTask> ProgressReport::Tasks() const
{
    std::lock_guard lock(_mutex);
    return _tasks;
}

std::string ProgressReport::Process() const
{
    std::lock_guard lock(_mutex);
    return _process;
}

float ProgressReport::Progress() const
{
    std::lock_guard lock(_mutex);
    return _progress;
}

int ProgressReport::TaskCompletedBits() const
{
    std::lock_guard lock(_mutex);
    return _taskCompletedBits;
}

void ProgressReport::SetProcess(std::string process)
{
    {
        // The lock ends before Notify. A dispatcher step runs under its queue's lock and may call
        // a getter here, so a worker that enqueued while holding _mutex could deadlock with it.
        std::lock_guard lock(_mutex);
        _process = std::move(process);
    }
    Notify("Process");
}

void ProgressReport::SetProgress(float progress)
{
    {
        std::lock_guard lock(_mutex);
        _progress = progress;
    }
    Notify("Progress");
}

void ProgressReport::SetTaskCompletedBits(int bits)
{
    {
        std::lock_guard lock(_mutex);
        _taskCompletedBits = bits;
    }
    Notify("TaskCompletedBits");
}

void ProgressReport::Report(float overallProgress)
{
    float rest = overallProgress;
    // With shares 0.3, 0.5 and 0.2, a report of 0.6 leaves 0.3 after the first task, which fits in
    // 0.5, so the second message shows. Exactly 0.3 still belongs to the first task.
    for (const auto& task : Tasks()) {
        if (rest <= task.Percentage)
            return Show(task.Message, overallProgress);
        rest -= task.Percentage;
    }
    VessaDebugTrace::TaggedWarning("ProgressReportProgress", "Can't find current task, report {0}", overallProgress);
}

void ProgressReport::Report(const std::string& process, float progress)
{
    std::unique_lock lock(_mutex);
    const auto task = std::ranges::find(_tasks, process, &ProgressReportTask::Process);
    if (task == _tasks.end())
        return;
    const auto index = static_cast<size_t>(task - _tasks.begin());
    const ProgressReportTask reported = *task;
    // The mutex is not recursive, and the setters and signal handlers below may take it again. The
    // iterator stays valid, since the vector is never resized.
    lock.unlock();

    if (progress >= 1) {
        // Every task of this key counts as completed, each with its own notice.
        for (size_t other = index; other < _tasks.size(); ++other) {
            if (_tasks[other].Process != process)
                continue;
            lock.lock();
            // Task 2 sets the value 4; task 32 shares bit 0 with task 0.
            _taskCompletedBits |= 1 << other % 32;
            lock.unlock();
            Notify("TaskCompletedBits");
        }
        SetProcess(reported.Message);
        TaskCompleted.Raise(reported);
    }

    lock.lock();
    task->ProcessProgress = progress;
    const std::optional<ProgressReportTask> leftBehind =
        _announcedTasks < index ? std::optional(_tasks[std::exchange(_announcedTasks, index)]) : std::nullopt;
    // With shares 0.3 and 0.5, the second task at 0.5 gives 0.3 + 0.25 = 0.55.
    const float overall =
        Sum(std::span(_tasks).first(index), &ProgressReportTask::Percentage) + task->Percentage * progress;
    lock.unlock();

    if (leftBehind)
        TaskCompleted.Raise(*leftBehind);
    Show(reported.Message, overall);
}

void ProgressReport::Show(const std::string& message, float progress)
{
    SetProcess(message);
    SetProgress(progress);
}

// The lambda keeps the bare pointer until the queue runs it, so pass string literals only.
void ProgressReport::Notify(const char* property)
{
    // A worker that reports once the game has closed has no screen left to tell.
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(Weak(this, [this, property] { RaisePropertyChanged(property); }));
}

}

DESCRIBE(Vessa::ProgressReport)
{
    Accessor("Process", &Type::Process, &Type::SetProcess);
    Accessor("Progress", &Type::Progress, &Type::SetProgress);
    Accessor("TaskCompletedBits", &Type::TaskCompletedBits, &Type::SetTaskCompletedBits);
}
