#include "backend/DataModel.h"
#include "backend/models/Account.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {
namespace {
constexpr size_t MostArchiveBytes = 24 << 20;
constexpr size_t MostIdLength = 128;

std::string TextArgument(const Call& call, int index, std::string_view name)
{
    const Json value = call.Argument(index);
    if (!value.IsText() && !value.IsNumber())
        throw ArgumentError("{} must be a text", name);
    std::string text = value.ToString();
    if (text.size() > MostIdLength)
        throw ArgumentError("{} is too long", name);
    return text;
}

bool IsLogin(const std::string& facebookId)
{
    return !facebookId.empty() && facebookId != "none";
}

/// Keeps an archive under a name of the server's choosing, for the device that sent it. Nothing is recorded as a
/// backup until the device registers the path.
Json SaveProgress(const Call& call)
{
    const std::string device = TextArgument(call, 0, "device_unique_id");
    const Bytes archive = Base64::Decode(call.Argument(3).ToString());
    if (device.empty())
        throw ArgumentError("A backup needs a device");
    if (archive.empty())
        return Json::Table({{"size", 0}, {"error", "The archive is empty"}});
    if (archive.size() > MostArchiveBytes)
        return Json::Table({{"size", 0}, {"error", "The archive is too large"}});
    const std::string path = NewToken() + ".zip";
    const DateTime now = Clock::UtcNow();
    call.Database.Run(
        "INSERT INTO backup_archive (path, device, size, data, uploaded) VALUES (?, ?, ?, ?, ?)",
        {path, device, std::to_string(archive.size()), Base64::Encode(archive), now.ToString("yyyy-MM-dd HH:mm:ss")});
    return Json::Table({{"datetime", now.ToString("yyyy-MM-dd HH:mm:ss")},
                        {"size", static_cast<int64_t>(archive.size())},
                        {"error", ""},
                        {"debug", "stored"},
                        {"path", path}});
}

/// Records a stored archive as a backup of the device that sent it, at the player's level and under the login, when
/// the device signed in to it.
Json SetUserBackUpPath(const Call& call)
{
    const std::string device = TextArgument(call, 1, "deviceUniqueId");
    const std::string level = TextArgument(call, 4, "userLevel");
    const std::string path = TextArgument(call, 5, "path");
    const std::string login = TextArgument(call, 6, "facebookId");
    if (!TryParseInt(level))
        throw ArgumentError("userLevel must be a number");
    if (IsLogin(login) && !IsDeviceOfAccount(call.Database, login, device))
        throw ArgumentError("This device has not signed in to that account");
    const auto archives =
        call.Database.Run("SELECT uploaded FROM backup_archive WHERE path = ? AND device = ?", {path, device});
    if (archives.empty())
        throw ArgumentError("There is no such archive from this device");
    // Stamps only grow, also for two backups within one second.
    const auto last = call.Database.Run("SELECT MAX(CAST(stamp AS INTEGER)) AS stamp FROM backup_record");
    const int64_t stamp = std::max<int64_t>(Clock::UtcNow().ToUnixSeconds(),
                                            TryParseLong(last.front()["stamp"].ToString()).value_or(0) + 1);
    call.Database.Run(
        "INSERT INTO backup_record (device, facebook_id, user_level, path, upload_time, stamp) VALUES "
        "(?, ?, ?, ?, ?, ?)",
        {device, IsLogin(login) ? login : "none", level, path, archives.front()["uploaded"], std::to_string(stamp)});
    return Json::Table({{"success", "1"}});
}

/// The backups of a device, and those of a login from any device, to a device that signed in to it.
Json GetUserBackUpPath(const Call& call)
{
    const std::string device = TextArgument(call, 1, "deviceUniqueId");
    const std::string login = TextArgument(call, 5, "facebookId");
    const bool isOwn = IsLogin(login) && IsDeviceOfAccount(call.Database, login, device);
    const auto rows = call.Database.Run(
        "SELECT user_level, path, upload_time, stamp FROM backup_record WHERE device = ? OR (? <> '' AND "
        "facebook_id = ?) ORDER BY CAST(stamp AS INTEGER)",
        {device, isOwn ? login : "", login});
    Json list = Json::List();
    for (const Json& row : rows)
        list.Add(Json::Table({{"user_level", TryParseInt(row["user_level"].ToString()).value_or(0)},
                              {"backup_path", row["path"]},
                              {"upload_time", row["upload_time"]},
                              {"upload_time_stamp", TryParseLong(row["stamp"].ToString()).value_or(0)}}));
    return list;
}

/// The backups that the device kept, its own and those under an account; the account's backups from its other devices
/// stay.
Json DeleteUserBackUpPath(const Call& call)
{
    call.Database.Run("DELETE FROM backup_record WHERE device = ?", {TextArgument(call, 1, "deviceUniqueId")});
    return Json::Table({{"success", "1"}});
}

Json Unused(const Call&)
{
    return Json::Table();
}

const DataModel backup(
    "Vessa_UserService_CloudBackupService",
    {"CREATE TABLE IF NOT EXISTS backup_archive (path TEXT PRIMARY KEY, device TEXT, size TEXT, data TEXT, uploaded "
     "TEXT)",
     "CREATE TABLE IF NOT EXISTS backup_record (id INTEGER PRIMARY KEY, device TEXT, facebook_id TEXT, user_level "
     "TEXT, path TEXT, upload_time TEXT, stamp TEXT)",
     // A device that kept backups under an account before the devices of accounts were kept stays one of them.
     AccountDeviceTable,
     "INSERT OR IGNORE INTO account_device (account, device) SELECT DISTINCT facebook_id, device FROM backup_record "
     "WHERE facebook_id <> 'none' AND facebook_id <> ''"},
    {{"actionSaveProgress", SaveProgress},
     {"actionLoadProgress", Unused},
     {"actionListProgress", Unused},
     {"actionSetUserBackUpPath", SetUserBackUpPath},
     {"actionGetUserBackUpPath", GetUserBackUpPath},
     {"actionDeleteUserBackUpPath", DeleteUserBackUpPath}});
}

/// The archive stored under that path, for the file store's route; empty when there is none.
Bytes BackupArchive(Store& database, const std::string& path)
{
    const auto rows = database.Run("SELECT data FROM backup_archive WHERE path = ?", {path});
    return rows.empty() ? Bytes() : Base64::Decode(rows.front()["data"].ToString());
}
}
