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

#include <array>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sstream>
#include <unistd.h>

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
    player->Create();
}

void AddNewPlayer(const std::string& path)
{
    const auto connection = New<SQLiteConnection>(path);
    // Rows save themselves to the new save meanwhile.
    const Vessa::Data::ConnectionScope scope(connection);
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

namespace {

/// Where in a database's header its application may keep a number of its own; the save keeps its mark there.
constexpr off_t MarkOffset = 68;
constexpr std::string_view DatabaseMagic{"SQLite format 3\0", 16};

std::string TiePath(const std::string& path)
{
    return path + "-tie";
}

/// The mark in the save's own header, without its log; none for a file that is not a database.
std::optional<uint32_t> MarkOf(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::array<unsigned char, 72> header{};
    const ssize_t read = ::pread(file, header.data(), header.size(), 0);
    ::close(file);
    if (read != static_cast<ssize_t>(header.size()) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), DatabaseMagic.size()) != DatabaseMagic)
        return std::nullopt;
    return static_cast<uint32_t>(header[MarkOffset]) << 24 | static_cast<uint32_t>(header[MarkOffset + 1]) << 16 |
           static_cast<uint32_t>(header[MarkOffset + 2]) << 8 | static_cast<uint32_t>(header[MarkOffset + 3]);
}

/// What is noted beside the save: its mark when its log began, and the first salt of that log's header once the log
/// was on the disk.
struct Tie {
    uint32_t Mark = 0;
    std::optional<uint32_t> Salt;
};

/// How many times the log may have started again since its salt was last noted: the writer notes it after each sync,
/// so a kill leaves a log at most a restart or two ahead. Another log's salt, drawn at random, falls among these
/// once in hundreds of millions.
constexpr uint32_t SaltsAhead = 16;

/// The note beside the save; none when nothing was noted, as by an older game, which notes the mark alone and reads
/// only the first number of a note.
std::optional<Tie> NotedTie(const std::string& path)
{
    try {
        if (!File::Exists(TiePath(path)))
            return std::nullopt;
        std::istringstream note(File::ReadAllText(TiePath(path)));
        Tie tie;
        if (!(note >> tie.Mark))
            throw FormatError("The note {} holds no mark", TiePath(path));
        if (uint32_t salt = 0; note >> salt)
            tie.Salt = salt;
        return tie;
    } catch (const std::exception& error) {
        Log::Info("The note of the save's mark cannot be read: {}", FullText(error));
        return std::nullopt;
    }
}

void NoteTie(const std::string& path, const Tie& tie)
{
    const auto noted = NotedTie(path);
    if (noted && noted->Mark == tie.Mark && noted->Salt == tie.Salt)
        return;
    File::WriteAllTextSynced(TiePath(path),
                             tie.Salt ? fmt::format("{} {}\n", tie.Mark, *tie.Salt) : fmt::format("{}\n", tie.Mark));
}

/// Notes the save's mark. The salt noted stays only for the same mark and a log that goes on; a log begun from now
/// names its own once it is synced.
void NoteMark(const std::string& path, uint32_t mark, bool logGoesOn)
{
    const auto noted = NotedTie(path);
    NoteTie(path, {mark, noted && noted->Mark == mark && logGoesOn ? noted->Salt : std::nullopt});
}

bool HasLog(const std::string& path)
{
    const std::string log = SQLite::DatabaseFile::LogPath(path);
    return File::Exists(log) && File::Length(log) > 0;
}

}

void DatabaseManager::TieLogToSave(const std::string& path)
{
    try {
        const std::string log = SQLite::DatabaseFile::LogPath(path);
        const auto mark = MarkOf(path);
        // A rollback journal left by a kill would put the old header back.
        if (!mark || File::Exists(path + "-journal"))
            return;
        if (File::Exists(log) && File::Length(log) > 0)
            return NoteMark(path, *mark, true);
        // No log is left: the file is the whole save, and no connection has it open yet.
        std::random_device random;
        uint32_t fresh = 0;
        while (fresh == 0 || fresh == *mark)
            fresh = random();
        const std::array<unsigned char, 4> bytes{
            static_cast<unsigned char>(fresh >> 24), static_cast<unsigned char>(fresh >> 16),
            static_cast<unsigned char>(fresh >> 8), static_cast<unsigned char>(fresh)};
        // The note first: a kill between the two leaves no log, and the next start marks the save again.
        NoteMark(path, fresh, false);
        const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (file < 0)
            throw FileError("Cannot open {} to mark it: {}", path, std::strerror(errno));
        const bool written =
            ::pwrite(file, bytes.data(), bytes.size(), MarkOffset) == bytes.size() && ::fdatasync(file) == 0;
        const int error = errno;
        ::close(file);
        if (!written)
            throw FileError("Cannot mark {}: {}", path, std::strerror(error));
    } catch (const std::exception& error) {
        // Unmarked, a log is still checked by what it would make of the save, as before.
        Log::Warning("The save's log cannot be tied to it: {}", FullText(error));
        ::unlink(TiePath(path).c_str());
    }
}

bool DatabaseManager::KeepAsideForeignLog(const std::string& path)
{
    const std::string log = SQLite::DatabaseFile::LogPath(path);
    std::string fault;
    try {
        if (!File::Exists(log) || File::Length(log) == 0)
            return false;
        const auto noted = NotedTie(path);
        const auto mark = MarkOf(path);
        const auto salt = SQLite::LogCheckpoints::SaltOf(log);
        if (noted && noted->Salt && salt && *salt - *noted->Salt >= SaltsAhead) {
            // The note travels with the save, and the log with the run that wrote it: the log's own header tells.
            fault = fmt::format("it is another log than the one begun for the save (its salt is {}, where the save's "
                                "log began at {})",
                                *salt, *noted->Salt);
        } else if (noted && mark && noted->Mark != *mark) {
            fault = fmt::format("it was written for another copy of the save (marked {}, where this one is {})",
                                noted->Mark, *mark);
        } else {
            const TemporaryDirectory folder;
            fault = LogFault(path, folder);
        }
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
    // A save put in place since the start, as a restored or a mended one, begins its log under its own mark.
    const bool isSave = Path::FileName(path) == UserDbName;
    if (isSave)
        if (const auto mark = MarkOf(path))
            try {
                NoteMark(path, *mark, HasLog(path));
            } catch (const std::exception& error) {
                Log::Warning("The save's mark cannot be noted beside it: {}", FullText(error));
                ::unlink(TiePath(path).c_str());
            }
    auto connection = New<SQLiteConnection>(path, true);
    connection->UseGameSettings();
    // The log's own salt is noted too, once its header is on the disk, so that the note, which travels with the save,
    // names the log as well: a log that another run left beside it is told apart even when the note came with the
    // save. A kill before the first note leaves the mark alone, as before.
    if (isSave && connection->Checkpoints())
        connection->Checkpoints()->WhenLogBegins([path](uint32_t salt) {
            try {
                if (const auto mark = MarkOf(path))
                    NoteTie(path, {*mark, salt});
            } catch (const std::exception& error) {
                Log::Warning("The save's log cannot be noted beside it: {}", FullText(error));
                ::unlink(TiePath(path).c_str());
            }
        });
    return connection;
}
