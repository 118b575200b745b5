#pragma once

#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/UserDataService.h"
#include "support/game/FoundationTest.h"

/// A real save and a UserDataService that is connected, registered and the Instance. There is no game controller.
/// Add the rows that the test needs, then call StartPlayer.
class PlayerDataTest : public virtual FoundationTest {
protected:
    enum class GameData {
        /// Every table, and only these rows: levels 1 to 5 (100 XP each; reaching one gives 100 coins and 1 gem for
        /// each level of it), VIP levels 0 to 2 (left at 100, 300 and 600 points; no perks), boutique 1 (capacity 3)
        /// and character 1.
        Minimal,
        /// The game's own app.db. The folder's options.cmake needs `add_dependencies(${target} app-db)`.
        Starter,
    };

    explicit PlayerDataTest(GameData gameData = GameData::Minimal) : _gameData(gameData) {}
    void SetUp() override;
    void TearDown() override;

    /// Inserts a row, of the game data or the save: `Add<DB::Item>([](auto& item) { item.ItemId = 7; })`.
    /// The service sees it unless it has read that table already.
    template <class Row> Ptr<Row> Add(const std::function<void(Row&)>& fill)
    {
        auto row = New<Row>();
        fill(*row);
        Database->Connection()->Insert(*row);
        return row;
    }

    /// Does what the boot does: Init, the wait for the preload and the end of the first launch.
    void StartPlayer();
    /// Closes the databases, and opens them again with a new service, as the next launch would.
    void Reopen();
    Ptr<DB::UserData> Player() const { return Data->UserData(); }

    Ptr<DatabaseManager> Database;
    Ptr<UserDataService> Data;
    /// The save waits for the disk at each commit, as in the game, rather than leaving it to the system. Set it
    /// before SetUp; for benchmarks that must see the frames a player sees, since it makes a test far slower.
    bool SyncsAsTheGame = false;

private:
    void Open();
    void Close();

    GameData _gameData;
};

/// The same over the game's own data, with a new player already started.
class StarterDataTest : public PlayerDataTest {
protected:
    StarterDataTest() : PlayerDataTest(GameData::Starter) {}
    void SetUp() override;

    /// Links the art that the build made into the player's content folder, where a first launch unpacks it. The
    /// folder's options.cmake needs `add_dependencies(${target} art)`.
    static void LinkBuiltArt();
};
