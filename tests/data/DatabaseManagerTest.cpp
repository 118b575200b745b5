#include "data/user/UserConfig.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "support/game/PlayerDataTest.h"

#include <csignal>
#include <sys/resource.h>

using Databases = PlayerDataTest;

TEST_F(Databases, ANewSaveHasAFirstLevelPlayerAndSeesTheGameData)
{
    EXPECT_EQ(Player()->UserId, 1);
    EXPECT_EQ(Player()->UserLevel, 1);
    EXPECT_TRUE(Player()->IsFirstLaunch);
    const auto connection = Database->Connection();
    EXPECT_EQ(connection->ExecuteScalar<int>("select count(*) from AppDb.level_config"), 5);
    EXPECT_EQ(connection->ExecuteScalar<std::string>("PRAGMA main.journal_mode"), "wal");
    EXPECT_EQ(connection->ExecuteScalar<int>(
                  "select count(*) from main.sqlite_master where type = 'table' and name != 'sqlite_sequence'"),
              26);
}

TEST_F(Databases, AFailedCreationThrowsAndLeavesNoFile)
{
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit full{20'000, unlimited.rlim_max};
    const TemporaryFolder folder;
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    EXPECT_THROW(DatabaseManager::CreateUserDb(folder / "user.db"), SQLite::SQLiteException);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(Directory::Files(folder.Path()), std::vector{folder / "user.db.txt"});
}

TEST_F(Databases, DisconnectingCommitsAndDeletingTakesTheLogToo)
{
    Database->Connection()->BeginTransaction();
    Data->SetUserConfig("key", "first");
    Data->SetUserConfig("key", "second");
    Reopen();
    EXPECT_EQ(Data->GetUserConfigValue("key"), "second");
    EXPECT_EQ(Data->Table<DB::UserConfig>().Count(), 1);

    Database->Disconnect();
    DatabaseManager::DeleteUserDb();
    for (const char* beside : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(File::Exists(DatabaseManager::UserDbPath() + beside)) << beside;
    EXPECT_THROW(Database->Connect(), FileError);
}

TEST_F(Databases, MissingGameDataIsAnErrorRatherThanAnEmptyFile)
{
    Database->Disconnect();
    const std::string appDb = Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath("app.db");
    File::Delete(appDb);
    EXPECT_THROW(Database->Connect(), SQLite::SQLiteException);
    EXPECT_FALSE(Database->IsConnected());
    EXPECT_FALSE(File::Exists(appDb));
}

TEST_F(Databases, PreferencesAreTransferredOnce)
{
    UserConfigService::Instance()->SetString("CLUB_ID", "12");
    UserConfigService::Instance()->SetString("confirm_expand", "1");
    DatabaseManager::TransferPlayerPreference(Database->Connection());
    DatabaseManager::TransferPlayerPreference(Database->Connection());
    EXPECT_EQ(Data->Table<DB::UserConfig>().Where(&DB::UserConfig::Key, "CLUB_ID").Count(), 1);
    EXPECT_EQ(Data->GetUserConfigValue("CLUB_ID"), "12");
    EXPECT_EQ(Data->GetUserConfigValue("confirm_expand"), "");
}
