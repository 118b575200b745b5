#pragma once

#include "data/DatabaseRepair.h"
#include "data/SQLiteDatabaseManager.h"

/// The game's databases: the save, "user.db", with the game data, "app.db", attached.
/// At start: CheckUserDB, CreateUserDb when there is no save, Connect, Upgrade.
class DatabaseManager : public Vessa::Data::SQLiteDatabaseManager {
public:
    static constexpr const char* UserDbName = "user.db";
    static constexpr const char* AppDbName = "app.db";

    DatabaseManager();

    static std::string UserDbPath();

    /// Rebuilds a damaged save from its readable rows, and moves away one that cannot be read at all. Either way the
    /// damaged file stays in the folder as "user_crash.db". Other failures to read it are thrown. Tells which it was.
    static RepairOutcome CheckUserDB();
    /// A log of changes beside the save, as a killed run leaves, is played into it when it opens; one that another
    /// save left there (a save copied in over the killed one, a stale log from elsewhere) would turn the save into
    /// that one, or into pages of both. Before the save opens, the log is tried on copies: when it would make the save
    /// another player's, or leave it unreadable, it is kept aside as "user.db-wal.aside" and the save opens as it is.
    /// Whether it was; the next CheckUserDB then answers LogKeptAside for a sound save.
    /// The log is tied to the very file that it was written for, as well: each start that finds no log to play in
    /// gives the save a new mark of its own in its header ("user.db-tie" beside it holds it too), which every page
    /// that the log holds of the header carries on. A log found beside a save whose mark is not the one noted beside it
    /// was written for another copy of the save, even one of the same player: the same file kept from an earlier
    /// start, or another one copied in. The note names the log too, by the first salt of its header once that is on
    /// the disk, so that a note copied with the save, or a whole folder copied, does not vouch for another run's log.
    static bool KeepAsideForeignLog(const std::string& path);
    /// Gives the save at `path` its new mark, when no log is left to play into it, and notes it beside the save. Called
    /// at the start, once the log is known to belong to the save, before anything opens it.
    static void TieLogToSave(const std::string& path);
    /// Makes the save of a new player. When that fails it throws, and leaves no file where there was none.
    static void CreateUserDb(const std::string& path);
    /// Deletes the save and the preferences. Close both first.
    static void DeleteUserDb();

    /// Adds the tables and columns that the save lacks, in one transaction.
    void Upgrade() override;
    /// Copies the old preference keys into the save, once.
    static void TransferPlayerPreference(const Ptr<SQLite::ISQLiteConnection>& connection);

protected:
    Ptr<SQLite::ISQLiteConnection> CreateConnection(const std::string& path) override;
};
