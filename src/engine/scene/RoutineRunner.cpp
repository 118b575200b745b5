/*
 * Keeps one list of tasks, each either a stack of nested routines or a delayed call. Start runs a
 * routine up to its first wait; later RunDue resumes or fires what is due, and RunEndOfFrame
 * resumes what waits for the frame's end. Ending a task only clears its owner, so it can happen in
 * the middle of a step or a walk over the list. Tidy removes such tasks afterwards.
 */
#include "engine/scene/RoutineRunner.h"

#include "engine/scene/ComponentSteps.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace {

// Frame times are rounded, so thirty frames of a thirtieth may fall just short of a second.
constexpr double Tolerance = 1e-4;

// Numbers only grow and tasks are appended, so the list stays sorted, as Find needs. The first is
// 1, since 0 names nothing.
long lastNumber = 0;
long endOfFramePass = 0;

}

struct RoutineRunner::Task {
    long Number;
    /// Null once the task has ended.
    Component* Owner;
    /// The routine, and above it those that it waits for. A delayed call has none.
    std::vector<Routine> Stack;
    std::function<void()> Call;
    float Interval = -1;

    // Keeps a task from running again in the frame in which it was made or last resumed.
    int YieldedInFrame = Time::FrameCount();
    double Due = 0;
    Ptr<Operation> Awaited;
    std::optional<long> AfterEndOfFramePass;

    bool IsDue() const
    {
        // A task that waits for the end of a frame is left to RunEndOfFrame.
        return !AfterEndOfFramePass && Time::FrameCount() > YieldedInFrame &&
               Time::PreciseSinceStart() + Tolerance >= Due && (!Awaited || Awaited->IsDone());
    }

    void WaitFor(const Yield& yielded)
    {
        // A yield of any other kind sets nothing, so the routine goes on in the next frame.
        if (const auto* wait = std::get_if<WaitSeconds>(&yielded))
            Due = Time::PreciseSinceStart() + wait->Seconds;
        else if (const auto* pause = std::get_if<ContinueAfterSeconds>(&yielded))
            Due = Time::PreciseSinceStart() + pause->Seconds;
        else if (const auto* operation = std::get_if<Ptr<Operation>>(&yielded))
            Awaited = *operation;
        else if (std::holds_alternative<EndOfFrame>(yielded))
            AfterEndOfFramePass = endOfFramePass;
    }
};

std::vector<std::unique_ptr<RoutineRunner::Task>>& RoutineRunner::Tasks()
{
    static auto* tasks = new std::vector<std::unique_ptr<Task>>;
    return *tasks;
}

RoutineRunner::Task& RoutineRunner::Add(Component& owner)
{
    // Counts routines and delayed calls alike, so the two stop methods can skip the search for an
    // owner without either.
    ++owner._routineCount;
    // Each task has its own allocation, so references to it hold while the list grows.
    return *Tasks().emplace_back(new Task{++lastNumber, &owner});
}

RoutineRunner::Task* RoutineRunner::Find(RoutineId id)
{
    const auto task = std::ranges::lower_bound(Tasks(), id.Number, {}, [](const auto& entry) { return entry->Number; });
    return task != Tasks().end() && (*task)->Number == id.Number && (*task)->Owner ? task->get() : nullptr;
}

void RoutineRunner::End(Task& task)
{
    // Ending a task twice lowers the count only once.
    if (Component* owner = std::exchange(task.Owner, nullptr))
        --owner->_routineCount;
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine)
{
    Task& task = Add(owner);
    task.Stack.push_back(std::move(routine));
    Resume(task);
    // The routine may have ended already, but its task stays until Tidy, so the number can still
    // be read.
    return {task.Number};
}

RoutineId RoutineRunner::Schedule(Component& owner, float delay, float interval, std::function<void()> call)
{
    Task& task = Add(owner);
    task.Call = std::move(call);
    task.Interval = interval;
    task.Due = Time::PreciseSinceStart() + delay;
    return {task.Number};
}

bool RoutineRunner::IsRunning(RoutineId id)
{
    return Find(id) != nullptr;
}

void RoutineRunner::Stop(RoutineId id)
{
    if (Task* task = Find(id))
        End(*task);
}

void RoutineRunner::StopRoutines(Component& owner)
{
    if (owner._routineCount > 0)
        for (const auto& task : Tasks())
            if (task->Owner == &owner && !task->Call)
                End(*task);
}

void RoutineRunner::StopCalls(Component& owner)
{
    if (owner._routineCount > 0)
        for (const auto& task : Tasks())
            if (task->Owner == &owner && task->Call)
                End(*task);
}

void RoutineRunner::Resume(Task& task)
{
    // Kept for the report, as the step may end the task and so clear its owner.
    const Component& owner = *task.Owner;
    task.YieldedInFrame = Time::FrameCount();
    task.Awaited = nullptr;
    task.AfterEndOfFramePass.reset();
    try {
        // When A yields B, B is pushed and takes its first step in this same call; when B ends, A
        // goes on at once. The owner is tested each round because a step may stop its own routine.
        while (task.Owner && !task.Stack.empty()) {
            const Routine routine = task.Stack.back();
            if (!routine || !routine.Step())
                task.Stack.pop_back();
            else if (const auto* nested = std::get_if<Routine>(&routine.Current()); nested && *nested)
                task.Stack.push_back(*nested);
            else
                return task.WaitFor(routine.Current());
        }
    } catch (const std::exception&) {
        // Whoever waited for the failed routine goes on in the next frame.
        task.Stack.pop_back();
        ComponentSteps::ReportEscaped(owner, "A routine");
    }
    if (task.Stack.empty())
        End(task);
}

void RoutineRunner::Fire(Task& task)
{
    // Ended before the call, so a single call no longer counts as running while it runs and is not
    // repeated if it throws.
    if (task.Interval < 0)
        End(task);
    // Keeps the rhythm but does not make up for missed calls. Due at 10 with an interval of 1, a
    // call made at 10.3 is next due at 11, but one made at 13.5 is due again in the next frame,
    // and only once.
    task.Due = std::max(task.Due + task.Interval, Time::PreciseSinceStart());
    task.Call();
}

void RoutineRunner::RunDue()
{
    for (size_t index = 0; index < Tasks().size(); ++index) {
        Task& task = *Tasks()[index];
        const Component* owner = task.Owner;
        try {
            // The owner is tested again because asking the awaited operation may have ended the
            // task.
            if (owner && task.IsDue() && task.Owner)
                task.Call ? Fire(task) : Resume(task);
        } catch (const std::exception&) {
            // Lets go of an operation that threw when asked, so that the routine goes on in the
            // next frame instead of failing again.
            task.Awaited = nullptr;
            ComponentSteps::ReportEscaped(*owner, task.Call ? "A delayed call" : "An awaited operation");
        }
    }
}

void RoutineRunner::RunEndOfFrame()
{
    // Raised first, so that a routine that yielded in pass 7 runs in pass 8. If it yields
    // EndOfFrame again there, it notes 8 and waits for pass 9. Tasks without such a wait compare
    // as equal and are passed over.
    ++endOfFramePass;
    for (size_t index = 0; index < Tasks().size(); ++index)
        if (Task& task = *Tasks()[index];
            task.Owner && task.AfterEndOfFramePass.value_or(endOfFramePass) < endOfFramePass)
            Resume(task);
}

void RoutineRunner::Tidy()
{
    // The destructors of a routine's locals may start others, so they run once the list is whole again.
    std::vector<std::unique_ptr<Task>> ended;
    for (auto& task : Tasks())
        if (!task->Owner)
            ended.push_back(std::move(task));
    // Removes the nulls left by the moves and keeps the order of the rest.
    std::erase(Tasks(), nullptr);
}
