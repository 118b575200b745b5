#pragma once

#include "runtime/time/DateTime.h"

#include <array>
#include <optional>
#include <string>

/// The program's command line.
struct Options {
    /// The save and the preferences.
    std::string DataFolder;
    std::string CacheFolder;
    /// The logs.
    std::string StateFolder;
    /// The window's state.
    std::string ConfigFolder;
    /// What the window's first size is multiplied by, in place of the display's scale.
    std::optional<double> Scale;
    int Width = 1280;
    int Height = 720;
    /// Whether --size chose the size; otherwise a window opens at the size it had when the game last closed.
    bool SizeChosen = false;
    std::string BackendUrl;
    bool Headless = false;
    /// Empty without a script; "-" is the standard input.
    std::string Script;
    /// Empty for the game's own first scene.
    std::string Scene;
    std::optional<DateTime> Clock;
    std::optional<int64_t> Seed;
    bool Strict = false;
    bool Verbose = false;
    /// Where each frame's processor time goes, printed to the standard error.
    bool FrameTimes = false;
    /// The developer windows, which a debug build has anyway.
    bool DeveloperTools = false;
    /// Game seconds for the automatic player to play, on the virtual clock; 0 for none.
    double AutoPlay = 0;
    /// Its settings, "ACTION,COMMAND,MOVE,BUY,SWITCH": the pauses after a cycle and a command, and the chances.
    std::string AutoPlaySettings;

    /// None when the help was asked for, and has been printed. Throws ArgumentError for a bad command line.
    /// The sides that --size takes, and that a window's kept state holds.
    static constexpr int SmallestSide = 64;
    static constexpr int LargestSide = 8192;

    /// WIDTHxHEIGHT, as --size takes it. Throws ArgumentError.
    static std::pair<int, int> ParseSize(const std::string& text);
    /// The same, or none.
    static std::optional<std::pair<int, int>> TryParseSize(const std::string& text);
    /// ACTION,COMMAND,MOVE,BUY,SWITCH, as --auto-play-settings takes them: two pauses in seconds, 0 or more, and
    /// three chances from 0 to 1. Throws ArgumentError.
    static std::array<float, 5> ParseAutoPlaySettings(const std::string& text);
    [[nodiscard]] static std::optional<Options> Parse(int count, const char* const* arguments,
                                                      const std::string& title);
};
