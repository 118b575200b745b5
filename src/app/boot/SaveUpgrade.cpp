/*
 * Prepares the game data and the player's save before the rest of the game reads them. The game
 * data is copied again when its stamp or its pages fail the check; the save is judged unplayed,
 * played or missing its player, and is then made anew, kept or repaired. Upgrade fixes the order:
 * files are replaced while the manager is disconnected, and most fixes run once it is connected
 * and the tables are up to date. One-time fixes leave marks in Preferences, while others rely on
 * their own change to stop them from matching again.
 */
#include "app/boot/SaveUpgrade.h"

#include "app/boot/ContestFix.h"
#include "data/DatabaseManager.h"
#include "data/contests/Contest.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserChicChoice.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "features/contests/ContestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/StatisticsService.h"

using namespace Korrin::Models::DB;
using SQLite::ISQLiteConnection;
using SQLite::SQLiteConnection;
using Vessa::IO::Preferences;
using Vessa::IO::StoragePath;

namespace {

void Breadcrumb(std::string_view step)
{
    Milestones::Breadcrumb(fmt::format("Startup Upgrading database:{}", step));
}

std::string GameDataPath()
{
    return StoragePath::Instance()->GetStreamingAssetsPath(DatabaseManager::AppDbName);
}

/// Names the shipped file that the working copy started from; a download may have replaced the copy since.
std::string StampPath()
{
    return GameDataPath() + ".origin";
}

/// A copy that is damaged anywhere is copied again: its pages are checked, which takes a few milliseconds.
bool IsSoundDatabase(const std::string& path)
{
    try {
        const auto copy = New<SQLiteConnection>(path, SQLite::SQLiteOpenFlags::ReadWrite);
        // An empty file opens as a valid database and passes the page check, so the count of its
        // schema entries has to rule it out first.
        return copy->ExecuteScalar<int>("select count(*) from sqlite_master") > 0 &&
               copy->ExecuteScalar<std::string>("PRAGMA quick_check") == "ok";
    } catch (const std::exception& error) {
        // A file that does not open as a database holds no tables to upgrade.
        Log::Info("A copy that is no database is not upgraded: {}", FullText(error));
        return false;
    }
}

// Upgrade calls this while the manager is disconnected, since the file at GameDataPath may be
// replaced here.
void InstallGameData()
{
    const auto storage = StoragePath::Instance();
    const std::string trial = storage->GetTemporaryPath(DatabaseManager::AppDbName);
    // A trial database in the temporary folder takes precedence over the one shipped with the app.
    // With neither present, the copy already in place is left as it is.
    const std::string source =
        File::Exists(trial) ? trial : storage->GetApplicationStreamingAssetsPath(DatabaseManager::AppDbName);
    if (!File::Exists(source))
        return;
    // The stamp joins the build version and the digest of the source, so a new build or a changed
    // source of the same build both lead to a fresh copy.
    const std::string stamp = Vessa::ApplicationDetails::CurrentDetails()->BuildVersion + " " +
                              Hex::Encode(Digest::Md5(File::ReadAllBytes(source)));
    // The page check comes last because it opens the copy; a missing or different stamp settles
    // the matter without it.
    if (File::Exists(StampPath()) && File::ReadAllText(StampPath()) == stamp && IsSoundDatabase(GameDataPath()))
        return;
    const auto copying = Stopwatch::StartNew();
    SQLite::DatabaseFile::Copy(source, GameDataPath());
    // Written after the copy has succeeded: if a first install is cut short, no stamp exists and
    // the next boot copies again.
    File::WriteAllText(StampPath(), stamp);
    if (source == trial)
        Log::Info("copy test app db={0}s", copying.Elapsed().TotalSeconds());
    else
        Log::Info("copy app db={0}s", copying.Elapsed().TotalSeconds());
}

/// The tables whose rows say that a save was played, though its player's row is gone.
constexpr const char* PlayedTables[] = {"user_slot",        "user_product",   "user_quest",
                                        "user_boutique",    "user_furniture", "user_furniture_inventory",
                                        "user_unlock_item", "user_character"};

enum class SaveState { Unplayed, Played, PlayerLost };

// Upgrade deletes a save reported as Unplayed, so that answer needs either a player's row still on
// its first launch, or no such row and no rows in any of the PlayedTables.
SaveState StateOf(const std::string& path)
{
    const auto save = New<SQLiteConnection>(path, true);
    // Makes sure the table exists, so that a save without it reads as having no player instead of
    // failing the query.
    save->CreateTable<UserData>();
    if (const auto player = save->Table<UserData>().FirstOrDefault())
        return player->IsFirstLaunch ? SaveState::Unplayed : SaveState::Played;
    for (const char* table : PlayedTables) {
        // A save may lack some of these tables, and counting the rows of a missing one would raise
        // an error, so the schema is asked first.
        const bool exists =
            save->ExecuteScalarValue("select count(*) from sqlite_master where type = 'table' and name = ?", {table})
                .AsLong() > 0;
        if (exists &&
            save->ExecuteScalarValue(fmt::format("select count(*) from {}", SQLite::Quote(table))).AsLong() > 0)
            return SaveState::PlayerLost;
    }
    return SaveState::Unplayed;
}

/// A repair that lost the player's row keeps the rest: the player starts again from the first level with what
/// survived, and the orders that wait in the slots are ready.
void GivePlayerBack(const std::string& path)
{
    const auto save = New<SQLiteConnection>(path, true);
    save->RunInTransaction([&] {
        const auto player = New<UserData>();
        player->UserLevel = 1;
        player->IsFirstLaunch = false;
        player->SignOutTime = Clock::UtcNow();
        // Taking the latest receive time as the game clock puts no slot in the future: with slots
        // due at 300 and 900 the clock becomes 900. An empty table gives 0.
        player->GameTime = static_cast<float>(
            save->ExecuteScalarValue("select coalesce(max(receive_time), 0) from user_slot").AsDouble());
        player->PreviousVersion = Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion;
        save->Insert(*player);
    });
    Korrin::Services::StatisticsService::Instance()->LogEvent("save_player_restored");
}

// Runs the fix unless its mark is set. The mark follows the fix, so one that throws stays unmarked
// and is tried again at a later boot.
template <class Fix> void Once(const std::string& mark, Fix fix)
{
    if (Preferences::Instance()->HasKey(mark))
        return;
    fix();
    Preferences::Instance()->SetInt(mark, 1);
}

Ptr<UserUnlockItem> FindItemUnlock(ISQLiteConnection& save, int itemId)
{
    return save.Table<UserUnlockItem>()
        .Where(&UserUnlockItem::UnlockId, itemId)
        .Where(&UserUnlockItem::UnlockType, UnlockTypeName(UnlockTypeEnum::Item))
        .FirstOrDefault();
}

// Takes both items off the character if they are worn; the unlocks are not touched, so the player
// still owns them.
void FixConflictingOutfit(ISQLiteConnection& save)
{
    const auto character = save.Table<UserCharacter>().Where(&UserCharacter::CharacterId, 20).FirstOrDefault();
    if (!character)
        return;
    const auto outfit =
        save.Table<UserCharacterWornItem>().Where(&UserCharacterWornItem::UserCharacterId, character->UserCharacterId);
    for (const auto& worn : outfit.ToList()) {
        if (worn->ItemId == 743 || worn->ItemId == 737)
            save.Delete(*worn);
    }
}

// Swaps the old reward item for the new one when the player's entry was ranked and its score
// reaches the contest's great result.
void FixContestReward(ISQLiteConnection& save, const ContestFix& fix)
{
    const auto entry = save.Table<UserContest>().Where(&UserContest::ContestId, fix.ContestId).FirstOrDefault();
    const auto contest =
        entry ? save.Table<Contest>().Where(&Contest::ContestId, fix.ContestId).FirstOrDefault() : nullptr;
    // An entry that the server never ranked has earned no reward item.
    if (!contest || !Korrin::Services::ContestService::IsRanked(*entry) ||
        Korrin::Services::ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent) <
            contest->GreatResultPercent)
        return;
    // Without the old item, the new one is given only to an entry already marked as rewarded; an
    // unrewarded entry is left alone.
    if (const auto wrong = FindItemUnlock(save, fix.OldRewardItemId))
        save.Delete(*wrong);
    else if (entry->Rewarded != 1)
        return;
    const auto right = New<UserUnlockItem>();
    right->UnlockType = UnlockTypeName(UnlockTypeEnum::Item);
    right->UnlockId = fix.NewRewardItemId;
    save.Insert(*right);
}

// The mark stores the FixCount that was applied. A contest marked 1 is handled again when its fix
// forces a repeat and has a FixCount of 2, but not once the mark has reached 2.
void FixContestRewards(ISQLiteConnection& save)
{
    const auto preferences = Preferences::Instance();
    std::set<int> handledItems;
    for (const ContestFix& fix : ContestFix::All()) {
        const std::string mark = fmt::format("fix_contest_{}", fix.ContestId);
        if (preferences->HasKey(mark) && !(fix.ForceFixAgain() && preferences->GetInt(mark) < fix.FixCount))
            continue;
        // When several contests lead to the same new item, the first one handled in this run does
        // the work, and the others are just marked, so the item is not inserted for each of them.
        if (handledItems.insert(fix.NewRewardItemId).second)
            FixContestReward(save, fix);
        preferences->SetInt(mark, fix.FixCount);
    }
}

void FixSeasonReward(ISQLiteConnection& save)
{
    // Text that cannot be parsed becomes an empty value instead of stopping the upgrade.
    const Json season = Json::TryParse(Preferences::Instance()->GetString("Season_5")).value_or(Json());
    const std::string state = season["UserRewardDataDic"]["362"]["RewardState"].ToString();
    // The state may be stored as a number or as a name, so both forms are accepted.
    if (state != "2" && state != "Claimed")
        return;
    if (const auto unlock = FindItemUnlock(save, 53121))
        save.Delete(*unlock);
}

void FixVipPoints(ISQLiteConnection& save)
{
    const auto player = save.Table<UserData>().First();
    // Both ends belong to the range: 1000 and 1500 end at 1500, while 999 and 1501 stay as they
    // are.
    if (player->UserVIP_Pt < 1000 || player->UserVIP_Pt > 1500)
        return;
    player->UserVIP_Pt = 1500;
    save.Update(*player);
}

// Needs no mark, although it runs at each upgrade: once the rows carry the new number, the query
// finds none.
void FixRenumberedItem(ISQLiteConnection& save)
{
    for (const auto& worn : save.Table<UserCharacterWornItem>().Where(&UserCharacterWornItem::ItemId, 1583).ToList()) {
        worn->ItemId = 2885;
        save.Update(*worn);
    }
}

/// Counts in `changed` the rows written, so that a failure can say how far it came.
template <class Row, class Time> void ShiftTimes(ISQLiteConnection& save, Time Row::* time, float seconds, int& changed)
{
    // Times of zero are skipped and so stay zero. The rows are listed before the loop because the
    // updates change the column that the query filters on.
    for (const auto& row : save.Table<Row>().Where(SQLite::Field(time) > 0).ToList()) {
        (*row).*time = std::max(((*row).*time).Get() - seconds, 0.0f);
        save.Update(*row);
        // Counted after the write, so the row that failed is not included.
        ++changed;
    }
}

/// Beyond ten million seconds a float no longer counts single ones.
void RewindGameTime(ISQLiteConnection& save)
{
    const auto player = save.Table<UserData>().First();
    const float gameTime = player->GameTime;
    if (gameTime <= 1e7f)
        return;
    int furniture = 0;
    try {
        ShiftTimes(save, &UserFurniture::NextCleanUpTime, gameTime, furniture);
    } catch (const std::exception&) {
        Breadcrumb(fmt::format("Fix Furniture done count error:{}", furniture));
        throw;
    }
    Breadcrumb(fmt::format("Fix Furniture time:{}", furniture));
    int slots = 0;
    ShiftTimes(save, &UserSlot::ReceiveTime, gameTime, slots);
    Breadcrumb("Fix UserSlot time");
    // The clock and the shifted times must change together, which the transaction around the fixes
    // ensures; one without the other would alter the waits.
    player->GameTime = 0;
    save.Update(*player);
    Korrin::Services::StatisticsService::Instance()->LogUpdateGameTime(
        {{"user_data_game_time", gameTime}, {"user_furnitures", furniture}, {"user_slots", slots}});
}

/// On the save as the last run left it, before an unplayed one is let go and the tables are brought up to date.
void FixConflictingOutfitOnce(const std::string& path)
{
    static const std::vector<std::string> VersionsWithConflict{"2.34.0", "4.34.0", "3.33.4"};
    Breadcrumb("SuperHack");
    if (!Contains(VersionsWithConflict, Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion) ||
        !File::Exists(path))
        return;
    Once("jenny_conflict", [&] {
        const auto save = New<SQLiteConnection>(path, true);
        FixConflictingOutfit(*save);
        // Closed before Upgrade goes on, as it may delete this file next.
        save->Close();
    });
}

void ApplyFixes(ISQLiteConnection& save)
{
    Breadcrumb("check contest reward replace");
    FixContestRewards(save);
    // Without stored season data the fix is not marked as done, so it can still run at a later
    // boot that finds some.
    if (Preferences::Instance()->HasKey("Season_5"))
        Once("Season5FixReward35", [&] { FixSeasonReward(save); });
    Breadcrumb("check user vip point");
    Once("fix_vip_level_v63", [&] { FixVipPoints(save); });
    Breadcrumb("fix game time and furnitures");
    Breadcrumb("Fix part 1");
    FixRenumberedItem(save);
    Breadcrumb("Fix part 2");
    RewindGameTime(save);
    Breadcrumb("Furniture fix done");
}

}

bool SaveUpgrade::Upgrade(DatabaseManager& databaseManager)
{
    bool playerLost = false;
    Milestones::Breadcrumb("Startup Upgrading database started");
    databaseManager.Disconnect();
    Breadcrumb("DBManager Disconnected");
    InstallGameData();

    const std::string path = DatabaseManager::UserDbPath();
    FixConflictingOutfitOnce(path);
    Breadcrumb("Rebuild UserDB");
    // A missing file counts as unplayed, which is why the deletion below asks again whether the
    // file exists.
    const SaveState state = File::Exists(path) ? StateOf(path) : SaveState::Unplayed;
    if (state == SaveState::PlayerLost) {
        GivePlayerBack(path);
        playerLost = true;
    } else if (File::Exists(path) && state == SaveState::Unplayed) {
        SQLite::DatabaseFile::Delete(path);
    }
    // Covers both a first install and an unplayed save that was just deleted.
    if (!File::Exists(path))
        DatabaseManager::CreateUserDb(path);

    Breadcrumb("Reconnecting DBManager");
    // Both files must be in their final place by now, and the fixes below need the columns that
    // the manager's upgrade adds.
    databaseManager.Connect();
    databaseManager.Upgrade();
    const auto save = databaseManager.Connection();
    save->CreateTable<UserChicChoice>();
    // The marks are committed after the fixes, so a kill in between only repeats them.
    Preferences::Instance()->GetImpl()->RunInTransaction(
        [&] { save->RunInTransaction([save] { ApplyFixes(*save); }); });

    Breadcrumb("DBManager Reconnecting");
    Breadcrumb("DBManager Transfer Player Preferences");
    DatabaseManager::TransferPlayerPreference(save);
    return playerLost;
}

void SaveUpgrade::DistrustGameData()
{
    // Removes just the stamp. The copy stays usable until the next upgrade, which finds no stamp
    // and replaces it.
    File::Delete(StampPath());
}
