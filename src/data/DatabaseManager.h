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
    static bool KeepAsideForeignLog(const std::string& path);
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
