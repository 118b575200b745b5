#pragma once

class GameController;

/// Copies the remote configuration, as the last check for updates stored it, into the game's switches.
namespace BootConfiguration {

/// A malformed value is logged, and spoils only its own table.
void Apply(GameController& game, bool isNewDay);

/// The tables of `Apply` that switch the social features, alone and in the same order: the minimum versions of the
/// social features, then the social switch. For settings that came after the start, which the session under way
/// takes only for the social features.
void ApplySocial(GameController& game);

}
