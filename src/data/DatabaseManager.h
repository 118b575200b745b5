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
