#pragma once

#include "engine/scene/Component.h"

/// Drives the routines and delayed calls of all components. Not for the game: see Component.
class RoutineRunner {
public:
    RoutineRunner() = delete;

    static RoutineId Start(Component& owner, Routine routine);
    /// An interval below zero calls once.
    static RoutineId Schedule(Component& owner, float delay, float interval, std::function<void()> call);
    static bool IsRunning(RoutineId id);
    static void Stop(RoutineId id);
    static void StopRoutines(Component& owner);
    static void StopCalls(Component& owner);

    static void RunDue();
    static void RunEndOfFrame();
    /// Frees what has ended. Until then a stopped routine keeps its locals, since it may be in mid-step.
    static void Tidy();

private:
    struct Task;

    static std::vector<std::unique_ptr<Task>>& Tasks();
    static Task& Add(Component& owner);
    static Task* Find(RoutineId id);
    static void End(Task& task);
    static void Resume(Task& task);
    static void Fire(Task& task);
};
