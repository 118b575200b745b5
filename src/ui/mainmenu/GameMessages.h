#pragma once

/// The program has gone to the background, or is quitting.
struct PauseGameMessage {};
/// It is back, with the database connected and the tick running.
struct ResumeGameMessage {};
/// Asks the program to quit, so that the next start reads everything afresh.
struct RestartGameMessage {};

/// What a full-screen panel wants of the bars around it.
struct HeaderUIMessage {
    bool ShowXP = false;
    bool ShowCoinGems = false;
    bool CanExpandSlotBar = false;
    bool ForceHideSlotBar = false;
    /// Brings back the slot bar that a screen over the boutique hid.
    bool ShowSlotBar = false;

    /// As in ordinary play.
    static HeaderUIMessage Restore() { return {.ShowXP = true, .ShowCoinGems = true, .CanExpandSlotBar = true}; }
};
