/*
 * Keeps the one record of the running program and passes the host's events on, first to the
 * components and then, except for focus, to the signal's listeners. Flags change before anyone is
 * told, so a step that asks already sees the new value.
 */
#include "engine/Application.h"

#include "engine/BackendAddress.h"
#include "engine/scene/ComponentSteps.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"

#include <mutex>

namespace {

struct RunState {
    LaunchSettings Settings;
    bool QuitRequested = false;
    std::string Failure;
    bool Quitting = false;
    bool Paused = false;
    bool Focused = true;
};

/// Never destroyed: pool threads read the settings to the very end of the process, after the statics have gone.
RunState& State()
{
    static RunState& state = *new RunState;
    return state;
}

}

Signal<bool> Application::PauseChanged;
Signal<> Application::LowMemory;
Signal<> Application::Quitting;

const LaunchSettings& Application::Settings()
{
    return State().Settings;
}
void Application::Quit()
{
    State().QuitRequested = true;
}
void Application::NoteFailure(std::string why)
{
    if (State().Failure.empty())
        State().Failure = std::move(why);
}

const std::string& Application::Failure()
{
    return State().Failure;
}

bool Application::IsQuitRequested()
{
    return State().QuitRequested;
}
bool Application::IsQuitting()
{
    return State().Quitting;
}
bool Application::IsPaused()
{
    return State().Paused;
}
bool Application::HasFocus()
{
    return State().Focused;
}

void Application::SetPaused(bool paused)
{
    // Stores the new value and compares the old one in one step, so pausing twice notifies once.
    if (std::exchange(State().Paused, paused) == paused)
        return;
    ComponentSteps::Pause(paused);
    Boundary("PauseChanged", [paused] { PauseChanged.Raise(paused); });
    if (!paused)
        Frame::SkipGap();
}

void Application::SetFocus(bool focused)
{
    if (std::exchange(State().Focused, focused) != focused)
        ComponentSteps::Focus(focused);
}

void Application::ReportLowMemory()
{
    ComponentSteps::LowMemory();
    Boundary("LowMemory", [] { LowMemory.Raise(); });
}

void Application::RunQuitStep()
{
    // Set before the steps run, so a second call, even from inside a quit step, does nothing.
    if (std::exchange(State().Quitting, true))
        return;
    ComponentSteps::Quit();
    Boundary("Quitting", [] { Quitting.Raise(); });
}

namespace {
/// Held while a launch replaces the settings, and while a worker copies the back end's address out of them.
std::mutex& SettingsMutex()
{
    // Never destroyed, for the same reason as the state: a worker may still lock it while the
    // process ends.
    static std::mutex& mutex = *new std::mutex;
    return mutex;
}
}

std::string LaunchedBackendUrl()
{
    std::lock_guard lock(SettingsMutex());
    // The copy is complete before the lock is released; a reference would let a launch change the
    // text under its reader.
    return State().Settings.BackendUrl;
}

void Application::Launch(LaunchSettings settings)
{
    {
        std::lock_guard lock(SettingsMutex());
        // Replaces the whole record, so quit, pause and failure from an earlier run return to
        // their defaults.
        State() = {std::move(settings)};
    }
    Frame::SkipGap();
}
