#pragma once

/// Prepares the one contest popup that the main menu may show after a boot: the result of the player's own entry or,
/// for a player who cannot join, the winner of a contest that she has not seen.
namespace ContestPreload {

/// On the main thread, once the contests have been refreshed.
void PreloadContestAndCheck();

}
