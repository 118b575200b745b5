/*
 * Checks how a save database is created, opened, deleted and guarded against a log that is not its
 * own, and how the game data is attached beside it. The tests share the fixture's Database, whose
 * connection sees the save as main and the game data as AppDb, and its Data, which reads and
 * writes settings over a connection. Tests that change files or switches disconnect first, because
 * those take effect at the next Connect. The test of foreign logs works on raw file bytes in a
 * folder of its own instead, so that it can pair any save with any log.
 */
#include "data/DataService.h"
#include "data/user/UserConfig.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "support/FullDisk.h"
#include "support/game/PlayerDataTest.h"

using Databases = PlayerDataTest;

TEST_F(Databases, ANewSaveHasAFirstLevelPlayerAndSeesTheGameData)
{
    EXPECT_EQ(Player()->UserId, 1);
    EXPECT_EQ(Player()->UserLevel, 1);
    EXPECT_TRUE(Player()->IsFirstLaunch);
    const auto connection = Database->Connection();
    EXPECT_EQ(connection->ExecuteScalar<int>("select count(*) from AppDb.level_config"), 5);
    EXPECT_EQ(connection->ExecuteScalar<std::string>("PRAGMA main.journal_mode"), "wal");
    // SQLite makes sqlite_sequence itself for autoincrement tables, so it is left out of the
    // count.
    EXPECT_EQ(connection->ExecuteScalar<int>(
                  "select count(*) from main.sqlite_master where type = 'table' and name != 'sqlite_sequence'"),
              26);
}

TEST_F(Databases, AFailedCreationThrowsAndLeavesNoFile)
{
    const TemporaryFolder folder;
    {
        // The limit has to end with this scope, before the folder is listed.
        const FullDisk full(20'000);
        EXPECT_THROW(DatabaseManager::CreateUserDb(folder / "user.db"), SQLite::SQLiteException);
    }
    // Comparing the whole listing also catches a journal or log left beside the missing user.db.
    EXPECT_EQ(Directory::Files(folder.Path()), std::vector{folder / "user.db.txt"});
}

TEST_F(Databases, DisconnectingCommitsAndDeletingTakesTheLogToo)
{
    // Left open on purpose: both writes are still uncommitted when Reopen drops the connection, so
    // reading "second" afterwards shows that closing committed them.
    Database->Connection()->BeginTransaction();
    Data->SetUserConfig("key", "first");
    Data->SetUserConfig("key", "second");
    Reopen();
    EXPECT_EQ(Data->GetUserConfigValue("key"), "second");
    // Setting the same key twice must change its row, not add another.
    EXPECT_EQ(Data->Table<DB::UserConfig>().Count(), 1);

    Database->Disconnect();
    DatabaseManager::DeleteUserDb();
    for (const char* beside : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath() + beside)) << beside;
    // With the save deleted, connecting must fail rather than quietly make a new one.
    EXPECT_THROW(Database->Connect(), FileError);
}

// A killed run leaves its last commits in the log beside the save, which the next start plays in. A log that another
// save left there, as when a save was copied in over the killed one, would turn this save into that one: it is kept
// aside, and the save opens as it is.
TEST_F(Databases, ALogThatAnotherSaveLeftBesideTheSaveIsKeptAside)
{
    const TemporaryFolder folder;
    const std::string path = folder / "user.db";
    /// A save of the device's, as a run killed after it paid the coins leaves it: the file, and the log. A new
    /// player's first start writes the device's id into the save too, which the log may then hold alone.
    const auto killed = [&](const std::string& device, int coins, bool isNew = false) {
        // The new player's save shares the device "mine", so it needs another file name to stay
        // apart from mine.db.
        const std::string made = folder / (device + (isNew ? ".new.db" : ".db"));
        DatabaseManager::CreateUserDb(made);
        SQLite::SQLiteConnection save(made);
        save.Execute("PRAGMA journal_mode = WAL");
        if (!isNew)
            save.Execute("UPDATE user_data SET device_id = ?", {device});
        // Moves everything so far into the file and empties the log. Only the update below is then
        // in the log: for "mine" with 700, the file already names the device but the 700 coins are
        // in the log alone.
        save.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        // Without this, a later commit could write the log back into the file.
        save.Execute("PRAGMA wal_autocheckpoint = 0");
        save.Execute("UPDATE user_data SET device_id = ?, user_coin = ?", {device, coins});
        // Read while the connection is still open, since closing the last one would write the log
        // back and delete it.
        return std::pair(File::ReadAllBytes(made), File::ReadAllBytes(made + "-wal"));
    };
    const auto [mine, myLog] = killed("mine", 700);
    const auto [other, otherLog] = killed("other", 900);
    const auto [fresh, freshLog] = killed("mine", 1605, true);
    const auto read = [&](const char* column) {
        return SQLite::SQLiteConnection(path).ExecuteScalar<std::string>(
            fmt::format("SELECT {} FROM user_data", column));
    };

    File::WriteAllBytes(path, mine);
    File::WriteAllBytes(path + "-wal", myLog);
    EXPECT_FALSE(DatabaseManager::KeepAsideForeignLog(path));
    EXPECT_EQ(read("user_coin"), "700") << "the save's own log is played in";
    // Both files are written afresh for each case, because the connection that read opens and
    // closes plays the log in and removes it.
    File::WriteAllBytes(path, fresh);
    File::WriteAllBytes(path + "-wal", freshLog);
    EXPECT_FALSE(DatabaseManager::KeepAsideForeignLog(path));
    EXPECT_EQ(read("device_id"), "mine") << "a new player's log that names her device is her own";
    EXPECT_EQ(read("user_coin"), "1605");

    // The second round finds -wal.aside already taken, so the log must go to -wal.aside2 and leave
    // the first one as it was.
    for (int time = 1; time <= 2; ++time) {
        File::WriteAllBytes(path, mine);
        File::WriteAllBytes(path + "-wal", otherLog);
        EXPECT_TRUE(DatabaseManager::KeepAsideForeignLog(path));
        EXPECT_FALSE(File::Exists(path + "-wal"));
        EXPECT_EQ(File::ReadAllBytes(path + (time == 1 ? "-wal.aside" : "-wal.aside2")), otherLog);
        EXPECT_EQ(read("device_id"), "mine");
    }
}

TEST_F(Databases, MissingGameDataIsAnErrorRatherThanAnEmptyFile)
{
    Database->Disconnect();
    const std::string appDb = Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath("app.db");
    File::Delete(appDb);
    EXPECT_THROW(Database->Connect(), SQLite::SQLiteException);
    EXPECT_FALSE(Database->IsConnected());
    // SQLite creates a missing database that it is allowed to create, so a failed attach could
    // otherwise leave an empty app.db behind.
    EXPECT_FALSE(File::Exists(appDb));
}

TEST_F(Databases, TheGameDataIsAttachedFromItsFolderWhateverTheDebuggerSwitchSays)
{
    using Vessa::Data::LoadDatabaseFrom;
    using Vessa::Data::SQLiteDatabaseManager;
    Database->Disconnect();
    SQLiteDatabaseManager::LoadDatabaseFrom = LoadDatabaseFrom::StreamingAssetsBase;
    Database->Connect();
    // The switch is static and would outlast this test, so it is set again once Connect has used
    // it.
    SQLiteDatabaseManager::LoadDatabaseFrom = LoadDatabaseFrom::StreamingAssets;
    const auto connection = Database->Connection();
    EXPECT_EQ(connection->ExecuteScalar<std::string>("select file from pragma_database_list where name = 'AppDb'"),
              Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath("app.db"));
    EXPECT_EQ(connection->ExecuteScalar<int>("select count(*) from AppDb.level_config"), 5);
}

TEST_F(Databases, PreferencesAreTransferredOnce)
{
    UserConfigService::Instance()->SetString("CLUB_ID", "12");
    UserConfigService::Instance()->SetString("confirm_expand", "1");
    DatabaseManager::TransferPlayerPreference(Database->Connection());
    // The repeat must find CLUB_ID already transferred and add no second row.
    DatabaseManager::TransferPlayerPreference(Database->Connection());
    EXPECT_EQ(Data->Table<DB::UserConfig>().Where(&DB::UserConfig::Key, "CLUB_ID").Count(), 1);
    EXPECT_EQ(Data->GetUserConfigValue("CLUB_ID"), "12");
    EXPECT_EQ(Data->GetUserConfigValue("confirm_expand"), "");
}

TEST_F(Databases, TheDataServiceHoldsItsConnectionAndPreloadsNothing)
{
    const auto service = New<Korrin::Services::DataService>();
    EXPECT_FALSE(service->Connection());
    service->SetConnection(Database->Connection());
    EXPECT_EQ(service->Connection(), Database->Connection());
    const Routine preload = service->Preload();
    // The first step already reports the end, so a caller has no further steps to run.
    EXPECT_FALSE(preload.Step());
}
