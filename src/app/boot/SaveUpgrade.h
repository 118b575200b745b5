#pragma once

class DatabaseManager;

/// Gets the two databases ready at each boot: the game data is put in place, a save that was never played is made
/// anew, and an older one gets its missing columns and the fixes for faults of earlier releases.
namespace SaveUpgrade {

/// Leaves the manager connected. When it throws, the save and the marks of its fixes are as they were.
/// Tells whether the save had lost its player's row, which is then given back with what else survived.
bool Upgrade(DatabaseManager& databaseManager);
/// Makes the next upgrade copy the game data afresh.
void DistrustGameData();

}
