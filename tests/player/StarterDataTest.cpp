/*
 * Checks a new player's save together with the game data attached to it. Both hang on one
 * connection, the save as main and the game data as AppDb, so a test can ask either for its file
 * and tables. One test closes that connection and reads the files with the sqlite3 shell, and
 * another reopens the database to see which file gets attached.
 */
#include "data/DatabaseManager.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/quests/Task.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "foundation/io/StoragePath.h"
#include "runtime/ObservableList.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "support/game/PlayerDataTest.h"

#include <set>

TEST_F(StarterDataTest, ANewPlayerCanAffordAFirstOrderInAFurnishedBoutique)
{
    ASSERT_FALSE(Data->UserFurnitureList().empty());
    for (const auto& piece : Data->UserFurnitureList())
        EXPECT_TRUE(piece->Furniture);
    EXPECT_FALSE(Data->GetUserCharacterWornItemList(Data->GetUserCharacterByCharacterId(1)).empty());
    EXPECT_FALSE(Data->UserUnlockCharacterDict().empty());
    EXPECT_EQ(Data->GetSlotListByBoutiqueId(1).at(0)->SlotState.Get(), DB::SlotState::Empty);
    // One unlocked product is enough, but the coins must cover its design and its order together.
    EXPECT_TRUE(std::ranges::any_of(Data->ProductList().Values(), [&](const auto& product) {
        return !Data->IsLocked(*product) && Data->CanSpendCoin(product->DesignCost + product->OrderCost);
    }));
}

TEST_F(StarterDataTest, TheSqliteShellReadsTheSaveAndTheGameData)
{
    const auto connection = Database->Connection();
    const auto fileOf = [&](const char* name) {
        return connection->ExecuteScalar<std::string>("select file from pragma_database_list where name = ?", {name});
    };
    // The paths and the table count need the open connection, so they are read before Disconnect.
    const std::string save = fileOf("main");
    const std::string gameData = fileOf("AppDb");
    const int tables = connection->ExecuteScalar<int>("select count(*) from main.sqlite_master where type = 'table'") +
                       connection->ExecuteScalar<int>("select count(*) from AppDb.sqlite_master where type = 'table'");
    Database->Disconnect();

    // With -bail the shell stops at the first error, and 2>&1 puts its message into the output
    // that a failed check prints.
    const std::string command =
        fmt::format("sqlite3 -bail -readonly '{}' \"attach '{}' as AppDb; pragma integrity_check; pragma "
                    "AppDb.integrity_check; select (select count(*) from main.sqlite_master where type = 'table') + "
                    "(select count(*) from AppDb.sqlite_master where type = 'table'); select user_level from "
                    "user_data; select count(*) > 0 from product;\" 2>&1",
                    save, gameData);
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_TRUE(shell);
    std::string output;
    for (char buffer[256]; fgets(buffer, sizeof buffer, shell);)
        output += buffer;
    EXPECT_EQ(pclose(shell), 0) << output;
    // Two integrity checks answer ok, then come the number of tables, the user level 1, and 1 for
    // a product table that has rows.
    EXPECT_EQ(output, fmt::format("ok\nok\n{}\n1\n1\n", tables));
}

TEST_F(StarterDataTest, TheGameDataIsAttachedWhereItIsUnlessCopiesAreAskedFor)
{
    const auto gameDataFile = [&] {
        return Database->Connection()->ExecuteScalar<std::string>(
            "select file from pragma_database_list where name = 'AppDb'");
    };
    const std::string copy = Paths()->GetSecureDocumentPath(DatabaseManager::AppDbName);
    EXPECT_EQ(gameDataFile(), Paths()->GetStreamingAssetsPath(DatabaseManager::AppDbName));
    EXPECT_FALSE(File::Exists(copy));

    // The flag is static and would carry over into later tests, so the guard is in place before
    // the flag is set.
    const ScopeExit off([] { DatabaseManager::CopyAttachments = false; });
    DatabaseManager::CopyAttachments = true;
    Reopen();
    EXPECT_EQ(gameDataFile(), copy);
    EXPECT_FALSE(Data->ProductList().Values().empty());
}

TEST_F(StarterDataTest, TheQuestsOfTheTaskTableComeOnceEach)
{
    const std::vector<int> questIds = Data->GetQuestIdFromTaskTable();
    std::set<int> expected;
    for (const auto& task : Data->TaskDictionary().Values())
        expected.insert(task->QuestId);
    ASSERT_FALSE(expected.empty());
    // The sets show missing or foreign ids and the sizes show repeats: 1, 1, 2 equals the set of 1
    // and 2 but has three entries.
    EXPECT_EQ(std::set<int>(questIds.begin(), questIds.end()), expected);
    EXPECT_EQ(questIds.size(), expected.size());
}
