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

RepairOutcome DatabaseManager::CheckUserDB()
{
    return File::Exists(UserDbPath()) ? CheckAndRepairDatabase(UserDbPath(), CreatePlayerTables)
                                      : RepairOutcome::Healthy;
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
