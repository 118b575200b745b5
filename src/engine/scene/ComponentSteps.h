#pragma once

#include "engine/scene/Component.h"

/// The engine's lists of which component gets which step. Not for the game.
class ComponentSteps {
public:
    ComponentSteps() = delete;

    enum Step { FixedStep, FrameStep, LateStep, StepCount };

    static void Enlist(Component& component);
    static void AwaitFirstFrame(Component& component);
    static void Drop(Component& component, Step step);
    static void NoteDestruction();

    static void RunFirstFrames();
    static void Run(Step step);
    static void Pause(bool paused);
    static void Focus(bool focused);
    static void LowMemory();
    static void Quit();

    /// Takes the dropped and the destroyed off the lists. It must precede the freeing of their memory.
    static void Tidy();

    /// Calls a step as a boundary.
    template <class... Args>
    static void Call(Component& component, const char* stepName, void (Component::*step)(Args...), Args... args)
    {
        try {
            (component.*step)(args...);
        } catch (const std::exception&) {
            ReportEscaped(component, stepName);
        }
    }
    static void ReportEscaped(const Component& component, const char* stepName);

private:
    static std::vector<Handle<Component>> Created(bool includeInactive);
};
