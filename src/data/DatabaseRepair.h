#pragma once

#include <functional>
#include <string>

namespace SQLite {
class ISQLiteConnection;
}

/// Checks a closed save, say "user.db". One with damaged pages is rebuilt as "user-clone.db" from the rows that can
/// still be read, and then replaced by that in one step. One that cannot be read at all is moved away. The damaged
/// file is kept as "user_crash.db", or under the next free name.
///
/// One whose list of tables no longer parses (a garbled key column, say) is given back, in a copy, the definitions
/// that `createTables` makes for the tables and indexes that it knows, loses those that it does not know, and is then
/// rebuilt from that copy as above. Without `createTables`, or when the list itself cannot be read, it is moved away.
///
/// One that holds no table at all, an empty file say, has lost everything, and is moved away too.
///
/// A repair that fails for other reasons is logged and leaves the file as it was, which counts as healthy. A check that
/// fails for other reasons (a lock, the disk) throws.
enum class RepairOutcome {
    Healthy,
    /// Rebuilt from what could be read; the damaged file is kept.
    Mended,
    /// Beyond repair and moved away whole; the game starts anew.
    MovedAway,
    /// Sound, but the log of changes beside it belonged to another file, and was kept aside; the save is as it was.
    LogKeptAside,
};
RepairOutcome CheckAndRepairDatabase(const std::string& path,
                                     const std::function<void(SQLite::ISQLiteConnection&)>& createTables = {});

/// For a database that the game can fill again, such as a cache of the server's: when it is damaged anywhere, it is
/// moved away whole, kept as "name_crash.db" or under the next free name, and the caller starts an empty one. Answers
/// whether it was. A check that fails for other reasons (a lock, the disk) throws.
bool SetAsideWhenDamaged(const std::string& path);

/// Whether a closed database reads whole, by the same check, for a file that comes from elsewhere (a backup's): it is
/// only read, never mended. A file that is no database, or damaged, is not sound. An empty file reads as a database
/// without tables, so a caller that needs a table asks for it. Failures other than damage throw.
bool IsSoundDatabase(const std::string& path);
