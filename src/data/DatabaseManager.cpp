#include "data/DatabaseManager.h"

#include "data/DatabaseRepair.h"
#include "data/user/TempCharacterEquipped.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserBoutiqueSlot.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterEquipped.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserChicChoice.h"
#include "data/user/UserConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "data/user/UserFloorTileInventory.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserMannequinWornItem.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "data/user/UserOutfitSlot.h"
#include "data/user/UserProduct.h"
#include "data/user/UserQuest.h"
#include "data/user/UserSlot.h"
#include "data/user/UserSpecialDeal.h"
#include "data/user/UserTask.h"
#include "data/user/UserUnlockCharacter.h"
#include "data/user/UserUnlockItem.h"
#include "data/user/UserVIPRewardItem.h"
#include "data/user/UserWallpaperInventory.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/io/TemporaryDirectory.h"
#include "runtime/time/Clock.h"

using namespace Korrin::Models::DB;
using SQLite::ISQLiteConnection;
using SQLite::SQLiteConnection;
using Vessa::IO::StoragePath;

namespace {

constexpr const char* TransferMarker = "init_key_2_36_0";

constexpr std::array TransferredKeys{"MusicOn",
                                     "SfxOn",
                                     "Device_ID",
                                     "LastPlayDate",
                                     "unlock_owned_floortile_2_32",
                                     "CLUB_ID",
                                     "first_version",
                                     "userId",
                                     "DaysPlayed",
                                     "first_install_date",
                                     "GlobalVideoLimitTody",
                                     "unlock_owned_wallpaper_2_32",
                                     "unlock_owned_furniture_1_19",
                                     "CurrentBundleLevel",
                                     "IsScheduleAllStockNotication",
                                     "confirm_gem_look_purchases",
                                     "confirm_order_unlock",
                                     "IsScheduleChallengeResultNotication",
                                     "confirm_gem_slot_purchase",
                                     "confirm_quick_sell",
                                     "user_sell_earn_history_max",
                                     "user_sell_earn_monthly_max",
                                     "user_sell_earn_monthly_day",
                                     "TotalSessionTime",
                                     "TotalYouDressup",
                                     "DidCamZoomOut",
                                     "UnuseSoldOutBoosterTime",
                                     "TotalShowGreat",
                                     "TotalBoughtSlot",
                                     "RackTablesBought",
                                     "FashionChallengesWins",
                                     "CoinIapBalance",
                                     "FurniMoved",
                                     "BoutiqueChallengesWins",
                                     "IsAskedNotication",
                                     "TotalShowsEntered",
                                     "PerferenceMigrated",
                                     "GemIapBalance",
                                     "TotalProfitGem",
                                     "TotalVotingSessions",
                                     "RecoloredTotal",
                                     "user_boutique_offline",
                                     "ABTestGroup",
                                     "DidCamZoomIn",
                                     "TotalMannequinDressup",
                                     "user_sell_earn_history_date",
                                     "user_sell_earn_monthly_date",
                                     "CoinActionSequence",
                                     "TotalOrderCount",
                                     "TotalOtherStaffDressup",
                                     "OtherFurniBought",
                                     "TotalRackTablesCapacity",
                                     "TipsBoosterTime",
                                     "IsAllowNotification",
                                     "TotalDiskFullPopups",
                                     "WallpaperPainted",
                                     "SoldOutBoosterTime",
                                     "packetzoom_enabled",
                                     "TotalDressupPreviewed",
                                     "GemActionSequence",
                                     "AIBuyTipsRevenue",
                                     "TotalShowGood",
                                     "TilePainted",
                                     "CoinPurchaseSequence",
                                     "contest_requirement_active_boutique_contest_id",
                                     "TotalProfitCoins",
                                     "TotalUserFinishedQuests",
                                     "user_last_login_date",
                                     "TotalShowsCollected",
                                     "DidCamRotate",
                                     "TotalItemsDesigned",
                                     "RotateFurniTotal",
                                     "AISalesRevenue",
                                     "GemPurchaseSequence",
                                     "TransactionSequence",
                                     "PutbackTotal",
                                     "IsScheduleFirstStockNotication",
                                     "IsScheduleChallengeStartNotication",
                                     "local_notification",
                                     "CoinsTobeAddedToRegister",
                                     "GooglePlayGameExplicitlySignOut",
                                     "Received_IAP_OrderId",
                                     "facebookId",
                                     "no_furniture_to_sell_notify",
                                     "remove_furniture_with_stock"};

void CreateBasicTables(ISQLiteConnection& connection)
{
    connection
        .CreateTable<UserCharacter, UserCharacterWornItem, UserData, UserFurniture, UserFurnitureInventory, UserSlot,
                     UserProduct, UserQuest, UserTask, UserBoutique, UserWallpaperInventory, UserFloorTileInventory,
                     UserUnlockItem, UserUnlockCharacter, UserContest, UserMannequinWornItem, UserCharacterEquipped,
                     UserSpecialDeal, UserConfig, UserVIPRewardItem>();
}

/// Every table of the save, as a new player's gets them and an upgrade adds them.
void CreatePlayerTables(ISQLiteConnection& connection)
{
    CreateBasicTables(connection);
    connection.CreateTable<TempCharacterEquipped, UserChicChoice, UserMysteryBox, UserMysterySet, UserBoutiqueSlot,
                           UserOutfitSlot>();
}

void ProbeFolder(const std::string& path)
{
    try {
        File::WriteAllLines(path + ".txt", {"Blahs!!!"});
    } catch (const FileError&) {
        Log::Error("Unable to create file at that path!!!");
    }
}

void WriteNewPlayer(const Ptr<ISQLiteConnection>& connection)
{
    CreateBasicTables(*connection);
    connection->CreateTable<TempCharacterEquipped, UserChicChoice>();

    const auto player = New<UserData>();
    player->SignOutTime = Clock::UtcNow();
    player->UserLevel = 1;
    player->IsFirstLaunch = true;
    player->PreviousVersion = Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion;
    connection->Insert(*player);
}

void AddNewPlayer(const std::string& path)
{
    const auto connection = New<SQLiteConnection>(path);
    try {
        connection->RunInTransaction([connection] { WriteNewPlayer(connection); });
    } catch (const std::exception& error) {
        Log::Error("Some kind of exception happened while creating db:{}", error.what());
        Log::Exception(error);
        throw;
    }
}

void InsertConfig(ISQLiteConnection& connection, const std::string& key, const std::string& value)
{
    const auto row = New<UserConfig>();
    row->Key = key;
    row->Value = value;
    connection.Insert(*row);
}

}

DatabaseManager::DatabaseManager()
{
    Name = UserDbName;
    AttachmentNames = {AppDbName};
}

std::string DatabaseManager::UserDbPath()
{
    return StoragePath::Instance()->GetSecureDocumentPath(UserDbName);
}

namespace {

/// Whether a log was kept aside since the last check of the save, which tells the player.
std::atomic<bool> logKeptAside = false;

}

RepairOutcome DatabaseManager::CheckUserDB()
{
    if (!File::Exists(UserDbPath()))
        return RepairOutcome::Healthy;
    KeepAsideForeignLog(UserDbPath());
    const bool isLogAside = logKeptAside.exchange(false);
    const RepairOutcome outcome = CheckAndRepairDatabase(UserDbPath(), CreatePlayerTables);
    return outcome == RepairOutcome::Healthy && isLogAside ? RepairOutcome::LogKeptAside : outcome;
}

namespace {

/// The device whose player the copy of a save holds; none when it cannot tell, as for a file whose tables are all in
/// its log, or when the save names no device yet: a new player's save, or one from before the save kept the id, is
/// given the device's id at its first start, and a kill before the next checkpoint leaves that id in the log alone.
/// The copy is opened for writing, which a file in write-ahead mode needs for the log's index.
std::optional<std::string> OwnerOf(const std::string& copy)
{
    try {
        SQLiteConnection save(copy, SQLite::SQLiteOpenFlags::ReadWrite);
        const auto rows = save.Query("SELECT device_id FROM user_data LIMIT 1");
        if (rows.empty() || rows.front().at(0).AsText().empty())
            return std::nullopt;
        return rows.front().at(0).AsText();
    } catch (const SQLite::SQLiteException& error) {
        Log::Info("The save's owner cannot be read from {}: {}", Path::FileName(copy), error.what());
        return std::nullopt;
    }
}

/// Why the log does not belong to the save, found on copies of both; empty when it may be played in.
std::string LogFault(const std::string& path, const TemporaryDirectory& folder)
{
    const std::string alone = folder / "alone.db";
    const std::string joined = folder / "joined.db";
    // The file alone, without its log; and both.
    File::Copy(path, alone);
    SQLite::DatabaseFile::CopyBytes(path, joined);
    std::string check;
    try {
        SQLiteConnection played(joined, SQLite::SQLiteOpenFlags::ReadWrite);
        check = played.ExecuteScalar<std::string>("PRAGMA quick_check");
    } catch (const SQLite::SQLiteException& error) {
        check = error.what();
    }
    if (check != "ok")
        return fmt::format("the save would not read whole with it ({})", check);
    const auto before = OwnerOf(alone);
    const auto after = OwnerOf(joined);
    if (before && after && *before != *after)
        return "it would make the save another player's";
    return {};
}

}

bool DatabaseManager::KeepAsideForeignLog(const std::string& path)
{
    const std::string log = SQLite::DatabaseFile::LogPath(path);
    std::string fault;
    try {
        if (!File::Exists(log) || File::Length(log) == 0)
            return false;
        const TemporaryDirectory folder;
        fault = LogFault(path, folder);
    } catch (const std::exception& error) {
        // A log that cannot be tried, as on a full disk, is played in as before.
        Log::Warning("The log beside the save cannot be checked: {}", FullText(error));
        return false;
    }
    if (fault.empty())
        return false;
    Log::Warning("The log beside the save does not belong to it, as {}: it is kept aside and the save opens as it is",
                 fault);
    // Under the next free name: a log kept aside before is kept too.
    std::string aside = log + ".aside";
    for (int number = 2; File::Exists(aside); ++number)
        aside = fmt::format("{}.aside{}", log, number);
    File::Move(log, aside);
    File::Delete(path + "-shm");
    File::FlushFolderToDisk(path);
    logKeptAside = true;
    return true;
}

void DatabaseManager::CreateUserDb(const std::string& path)
{
    if (File::Exists(path)) {
        AddNewPlayer(path);
        return;
    }
    ProbeFolder(path);
    // Made beside its place, so that not even a kill can leave a save without tables.
    const std::string draft = path + ".new";
    SQLite::DatabaseFile::Delete(draft);
    try {
        AddNewPlayer(draft);
        SQLite::DatabaseFile::Replace(draft, path);
    } catch (const std::exception&) {
        SQLite::DatabaseFile::Delete(draft);
        throw;
    }
}

void DatabaseManager::DeleteUserDb()
{
    SQLite::DatabaseFile::Delete(UserDbPath());
    SQLite::DatabaseFile::Delete(StoragePath::Instance()->GetSecureDocumentPath("playerPrefs.db"));
}

void DatabaseManager::Upgrade()
{
    Connection()->RunInTransaction([connection = Connection()] {
        CreateBasicTables(*connection);
        connection
            ->CreateTable<UserMysteryBox, UserMysterySet, TempCharacterEquipped, UserBoutiqueSlot, UserOutfitSlot>();
    });
}

void DatabaseManager::TransferPlayerPreference(const Ptr<ISQLiteConnection>& connection)
{
    if (connection->Table<UserConfig>().Where(&UserConfig::Key, TransferMarker).Any())
        return;
    connection->RunInTransaction([connection] {
        const auto* preferences = UserConfigService::Instance();
        for (const char* key : TransferredKeys) {
            if (preferences->HasKey(key))
                InsertConfig(*connection, key, preferences->GetString(key));
        }
        InsertConfig(*connection, TransferMarker, "1");
    });
}

Ptr<ISQLiteConnection> DatabaseManager::CreateConnection(const std::string& path)
{
    auto connection = New<SQLiteConnection>(path, true);
    connection->UseGameSettings();
    return connection;
}
