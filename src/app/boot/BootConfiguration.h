#pragma once

class GameController;

/// Copies the remote configuration, as the last check for updates stored it, into the game's switches.
namespace BootConfiguration {

/// A malformed value is logged, and spoils only its own table.
void Apply(GameController& game, bool isNewDay);

}
