#pragma once

#include "runtime/Signal.h"

#include <string>

/// What the program was started with.
struct LaunchSettings {
    /// The save and the preferences.
    std::string DataFolder;
    /// What the game can make again: downloads, copies of the shipped content, temporary files. Empty: the data
    /// folder's "cache".
    std::string CacheFolder;
    /// The logs. Empty: the data folder's "logs".
    std::string StateFolder;
    /// Empty when the game is offline.
    std::string BackendUrl;
    bool Headless = true;
    bool Scripted = false;
    /// Whether the developer windows are offered; a debug build offers them always.
    bool DeveloperTools = false;
    /// Game seconds for the automatic player, 0 for none, and its settings as the command line gave them.
    double AutoPlay = 0;
    std::string AutoPlaySettings;
};

/// The running program, as the game sees it.
class Application {
public:
    Application() = delete;

    static const LaunchSettings& Settings();
    /// Asks to end. The caller runs on; after the frame every component gets its quit step, and then all is destroyed.
    static void Quit();
    static bool IsQuitRequested();
    /// Notes that this run cannot do what it is for (the start failed, and has told the player why): the program then
    /// ends with a failing status, unless a script plays, whose own outcome is the status. The first reason stays.
    static void NoteFailure(std::string why);
    /// Why the run failed; empty while it has not.
    static const std::string& Failure();
    /// True from the quit step on.
    static bool IsQuitting();
    static bool IsPaused();
    static bool HasFocus();

    /// Raised after the components' steps of the same meaning.
    static Signal<bool> PauseChanged;
    static Signal<> LowMemory;
    static Signal<> Quitting;

    /// For the host, and for stand-ins of the device's own screens. Each reaches the components within the call.
    static void SetPaused(bool paused);
    static void SetFocus(bool focused);
    static void ReportLowMemory();
    static void RunQuitStep();
    /// Begins a run.
    static void Launch(LaunchSettings settings);
};
