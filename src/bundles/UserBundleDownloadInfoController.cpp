/*
 * Keeps the download history of bundles in an SQLite table, with a copy of the records in memory,
 * by bundle name. Init comes first: it opens the file, checks it, rebuilds it when that fails and
 * fills the copy; without a connection the table writes return quietly. Writes go to the table
 * first and the copy follows, either record by record or by reading the whole table again. One
 * lock guards the connection and another the copy, and where both are held the connection lock is
 * taken first, since the opposite order could deadlock.
 */
#include "bundles/UserBundleDownloadInfoController.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/update/BundleUpdateServiceDebugLogger.h"

#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Enum.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <algorithm>
#include <set>

using SQLite::SqlValues;

namespace {

// The name column is not unique, so several rows may carry the same bundle name. The growing id
// tells which of them is the newest.
constexpr auto CreateTable = "CREATE TABLE IF NOT EXISTS UserBundleDownloadInfo ("
                             "user_bundle_download_info_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                             "bundle_info_name TEXT, md5 TEXT, status TEXT)";

// These texts are what the status column stores. UpdateAllOutdatedRecord spells "Queued" and
// "Outdated" out in its SQL, so a changed text must change there too. A value outside the enum
// becomes "Queued".
std::string NameOf(UserBundleHistoryStatus status)
{
    switch (status) {
    case UserBundleHistoryStatus::Downloading: return "Downloading";
    case UserBundleHistoryStatus::Downloaded: return "Downloaded";
    case UserBundleHistoryStatus::Outdated: return "Outdated";
    case UserBundleHistoryStatus::Queued: return "Queued";
    }
    return "Queued";
}

// Reads the columns by position, so a query that feeds it must select id, name, md5 and status in
// that order. A null text becomes an empty string.
UserBundleDownloadInfo RecordOf(const SqlValues& values)
{
    const auto text = [&](size_t index) { return values.at(index).IsNull() ? std::string() : values[index].AsText(); };
    return {values.at(0).AsInt(), text(1), text(2), text(3)};
}

// Serves both the history and its rebuilt copy. A table that exists keeps its rows; a new file
// gets an empty one.
Ptr<SQLite::SQLiteConnection> Open(const std::string& path)
{
    auto connection = New<SQLite::SQLiteConnection>(path);
    connection->UseGameSettings();
    connection->Execute(CreateTable);
    return connection;
}

// SQLite answers integrity_check with a single "ok" for a sound database and with descriptions of
// the problems otherwise, so one "ok" cell decides. An answer without rows counts as damaged.
bool IsSound(SQLite::SQLiteConnection& connection)
{
    UserBundleDownloadInfoController::LogBreadCrumbs("run integrity_check ");
    const auto rows = connection.Query("PRAGMA integrity_check;");
    UserBundleDownloadInfoController::LogBreadCrumbs("start IC ");
    std::string report;
    bool isSound = false;
    for (const auto& row : rows)
        for (const auto& cell : row) {
            const std::string text = cell.IsNull() ? std::string() : cell.AsText();
            report += fmt::format("UserBundeInfoDB IC:{}\n", text);
            isSound = isSound || text == "ok";
        }
    UserBundleDownloadInfoController::LogBreadCrumbs(report);
    return isSound;
}

/// A journal or log left beside a file that is replaced would be played back into the new one.
void DeleteWithJournal(const std::string& path)
{
    SQLite::DatabaseFile::Delete(path);
}

}

// The first call makes the instance; C++ runs the initialiser of a local static once, even when
// several threads arrive together.
Ptr<UserBundleDownloadInfoController> UserBundleDownloadInfoController::Instance()
{
    // The updater's pool workers may still ask for it while the process ends, so it is never destroyed.
    static const auto* const instance =
        new Ptr<UserBundleDownloadInfoController>(New<UserBundleDownloadInfoController>());
    return *instance;
}

void UserBundleDownloadInfoController::LogBreadCrumbs(const std::string& logString)
{
    Vessa::WebService::BundleUpdateServiceDebugLogger::LogBreadCrumbs("UserBundle:" + logString);
}

void UserBundleDownloadInfoController::Init(const std::string& dbPath)
{
    const std::lock_guard lock(_connectionMutex);
    // Asked before Open, which creates a missing file and would make the answer true every time.
    _wasCreatedBefore = File::Exists(dbPath);
    _wasRebuilt = false;
    if (_wasCreatedBefore) {
        LogBreadCrumbs(dbPath + " path exist");
    } else {
        // Whether the folder takes a file at all; the crash reports say so when it does not.
        try {
            LogBreadCrumbs("try create txt " + dbPath);
            File::WriteAllText(dbPath + ".txt", "Blahs!!!\n");
            LogBreadCrumbs("created txt");
        } catch (const std::exception& error) {
            Log::Error("Unable to create file at that path!!!");
            Log::Exception(error);
        }
    }
    // Init may run again, so an earlier connection is closed before the file is opened anew.
    if (_connection) {
        _connection->Close();
        _connection = nullptr;
    }
    try {
        LogBreadCrumbs(" start create table ");
        _connection = Open(dbPath);
        if (!_wasCreatedBefore)
            LogBreadCrumbs("created table ");
        // Throwing here leads to the same rebuild as a failed Open. The difference is that
        // _connection is set by now, so Rebuild can still try to read rows; after a failed Open it
        // has none to read from.
        if (!IsSound(*_connection))
            throw FormatError("The download history fails its integrity check");
    } catch (const std::exception& error) {
        LogBreadCrumbs("IntegrityCheck:Failed");
        Log::Warning("The download history is damaged and is rebuilt: {}", error.what());
        _wasRebuilt = true;
        // A rebuild that fails part-way leaves the history without a file for this run; the start goes on.
        try {
            Rebuild(dbPath);
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
    }
    // After a failed rebuild there is no connection, and this leaves the records empty.
    Reload();
}

/// Keeps what can be read of a damaged file, sets the file aside, and starts a new one with those rows.
void UserBundleDownloadInfoController::Rebuild(const std::string& path)
{
    std::vector<SqlValues> rows;
    if (_connection) {
        try {
            // The ids are not read, so the new table numbers the rows afresh in the order they
            // were read: rows 4 and 9 become 1 and 2.
            rows = _connection->QueryPartial("SELECT bundle_info_name, md5, status FROM UserBundleDownloadInfo").Rows;
        } catch (const std::exception& error) {
            Log::Warning("No rows could be read from the download history: {}", error.what());
        }
        // The file has to be let go before it is moved and deleted below. The pointer is dropped
        // even when closing fails.
        try {
            _connection->Close();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        _connection = nullptr;
    }
    LogBreadCrumbs("Prepare to transfer done");
    const std::string folder = Path::DirectoryName(path);
    const std::string fixedPath = Path::Join(folder, "bundle-history-fix.db");
    const std::string crashPath = Path::Join(folder, "bundle-history-crash.db");
    // A failed copy, or a broken file that cannot be set aside, is told and the rebuild goes on.
    try {
        // Open keeps an existing table, so a copy left by an earlier rebuild would add its old
        // rows to the new ones.
        DeleteWithJournal(fixedPath);
        LogBreadCrumbs("start create " + fixedPath);
        const auto fixed = Open(fixedPath);
        fixed->RunInTransaction([&] {
            for (const auto& row : rows)
                fixed->Execute("INSERT INTO UserBundleDownloadInfo (bundle_info_name, md5, status) VALUES (?, ?, ?)",
                               row);
        });
        fixed->Close();
        LogBreadCrumbs("created " + fixedPath);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    try {
        // Only the latest damaged file is kept; the one set aside before it goes.
        DeleteWithJournal(crashPath);
        LogBreadCrumbs("move broken db " + path);
        if (File::Exists(path))
            File::Move(path, crashPath);
        // The log belongs to this database, so it goes along under the name that matches the moved
        // file.
        if (File::Exists(SQLite::DatabaseFile::LogPath(path)))
            File::Move(SQLite::DatabaseFile::LogPath(path), SQLite::DatabaseFile::LogPath(crashPath));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    LogBreadCrumbs("delete broken db " + path);
    // Clears what a failed move has left at the path before the fixed file takes its place.
    SQLite::DatabaseFile::Delete(path);
    LogBreadCrumbs("move fixed db " + path);
    // A failure here or in the Open below reaches Init with _connection still null.
    SQLite::DatabaseFile::Replace(fixedPath, path);
    _connection = Open(path);
}

// Callers hold the connection lock. The new map is built aside and put in place under the records
// lock, so readers never see it half filled, and a query that throws leaves the old records as
// they were.
void UserBundleDownloadInfoController::Reload()
{
    std::unordered_map<std::string, UserBundleDownloadInfo> records;
    if (_connection)
        for (const auto& values : _connection->Query(
                 "SELECT user_bundle_download_info_id, bundle_info_name, md5, status FROM UserBundleDownloadInfo "
                 "ORDER BY user_bundle_download_info_id")) {
            auto record = RecordOf(values);
            // Rows come in id order, so the last one wins: with rows 3 and 8 for one name, the
            // record of row 8 stays.
            if (records.contains(record.BundleInfoName))
                Log::Warning("why contain same key!? : {}", record.BundleInfoName);
            records[record.BundleInfoName] = std::move(record);
        }
    const std::lock_guard lock(_recordsMutex);
    _records = std::move(records);
}

// The records stay in memory, so lookups by a single name still answer afterwards, while the lists
// built by InTableOrder come back empty.
void UserBundleDownloadInfoController::CloseConnection()
{
    Log::Info("<color=red>close user bundle download info db connection</color>");
    const std::lock_guard lock(_connectionMutex);
    if (!_connection)
        return;
    try {
        _connection->Close();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    _connection = nullptr;
}

// Takes only the records lock, which lets UpdateRecords call it while holding the connection lock.
// An empty or unknown name gives an empty record.
UserBundleDownloadInfo
UserBundleDownloadInfoController::GetUserBundleDownloadInfoByBundleInfoName(const std::string& bundleInfoName) const
{
    if (bundleInfoName.empty())
        return {};
    const std::lock_guard lock(_recordsMutex);
    const auto found = _records.find(bundleInfoName);
    return found == _records.end() ? UserBundleDownloadInfo{} : found->second;
}

bool UserBundleDownloadInfoController::IsEmpty() const
{
    const std::lock_guard lock(_recordsMutex);
    return _records.empty();
}

std::vector<UserBundleDownloadInfo> UserBundleDownloadInfoController::InTableOrder() const
{
    const std::lock_guard lock(_connectionMutex);
    std::vector<UserBundleDownloadInfo> records;
    if (!_connection)
        return records;
    {
        const std::lock_guard held(_recordsMutex);
        for (const auto& [name, record] : _records)
            records.push_back(record);
    }
    // The map has no order of its own; sorting by id restores that of the table.
    std::ranges::sort(records, {}, &UserBundleDownloadInfo::UserBundleDownloadInfoId);
    return records;
}

UserBundleDownloadInfoController::Names UserBundleDownloadInfoController::GetBundleInfoName() const
{
    Names names;
    for (const auto& record : InTableOrder())
        names.push_back(record.BundleInfoName);
    return names;
}

UserBundleDownloadInfoController::Names UserBundleDownloadInfoController::GetDownloadedFileNameByFileNames() const
{
    Names names;
    for (const auto& record : InTableOrder())
        if (record.IsDownloaded())
            names.push_back(record.BundleInfoName);
    return names;
}

// Goes by IsDownloaded and not by the Queued status itself. The result is sorted by name, so the
// table order is lost.
std::map<std::string, UserBundleDownloadInfo> UserBundleDownloadInfoController::GetQueuedBundle() const
{
    std::map<std::string, UserBundleDownloadInfo> queued;
    for (const auto& record : InTableOrder())
        if (!record.IsDownloaded())
            queued.emplace(record.BundleInfoName, record);
    return queued;
}

std::map<std::string, UserBundleDownloadInfo> UserBundleDownloadInfoController::GetUserBundleDownloadInfoDict() const
{
    const std::lock_guard lock(_recordsMutex);
    return {_records.begin(), _records.end()};
}

// Asks the table and not the records, because the records hold one row per name. Name and md5 must
// both match: a row with name "a" and md5 "1" does not answer a request for "a" with md5 "2".
std::vector<UserBundleDownloadInfo> UserBundleDownloadInfoController::GetUserBundleDownloadInfoByBundleInfoNames(
    const std::vector<BundleInfo>& bundleInfos) const
{
    std::vector<UserBundleDownloadInfo> found;
    std::set<std::pair<std::string, std::string>> wanted;
    for (const auto& info : bundleInfos)
        wanted.emplace(info.FileName, info.FileMd5);
    const std::lock_guard lock(_connectionMutex);
    if (!_connection || wanted.empty())
        return found;
    // Each matching row once, as the table holds them.
    for (const auto& values :
         _connection->Query("SELECT user_bundle_download_info_id, bundle_info_name, md5, status FROM "
                            "UserBundleDownloadInfo ORDER BY user_bundle_download_info_id"))
        if (auto record = RecordOf(values); wanted.contains({record.BundleInfoName, record.Md5}))
            found.push_back(std::move(record));
    return found;
}

// Inserts without looking for an earlier row of that name. The record in memory then stands for
// the new row, just as Reload would choose it.
void UserBundleDownloadInfoController::CreateRecord(const std::string& bundleInfoName, const std::string& md5,
                                                    UserBundleHistoryStatus status)
{
    const std::lock_guard lock(_connectionMutex);
    if (!_connection)
        return;
    _connection->Execute("INSERT INTO UserBundleDownloadInfo (bundle_info_name, md5, status) VALUES (?, ?, ?)",
                         {bundleInfoName, md5, NameOf(status)});
    // last_insert_rowid belongs to the connection, so the lock must be held from the insert up to
    // here, or another insert could change the answer.
    UserBundleDownloadInfo record{_connection->ExecuteScalarValue("SELECT last_insert_rowid()").AsInt(), bundleInfoName,
                                  md5, NameOf(status)};
    const std::lock_guard records(_recordsMutex);
    _records[bundleInfoName] = std::move(record);
}

// No transaction is opened here, so unless the queries open one themselves, the statements before
// a failing one stay in effect. The error still reaches the caller.
void UserBundleDownloadInfoController::RunQueries(const std::vector<std::string>& queries)
{
    const std::lock_guard lock(_connectionMutex);
    if (!_connection)
        return;
    // The records follow the file even when a statement fails half-way.
    try {
        for (const auto& query : queries)
            _connection->Execute(query);
    } catch (...) {
        Reload();
        throw;
    }
    Reload();
}

void UserBundleDownloadInfoController::UpdateRecord(const std::string& bundleInfoName, const std::string& md5,
                                                    UserBundleHistoryStatus status)
{
    UpdateRecords({{bundleInfoName, md5, status}});
}

void UserBundleDownloadInfoController::UpdateRecords(const std::vector<Change>& changes)
{
    const std::lock_guard lock(_connectionMutex);
    if (!_connection || changes.empty())
        return;
    // Holds the rows of this transaction until it has succeeded. If it throws, the records in
    // memory stay as they were.
    std::vector<UserBundleDownloadInfo> written;
    _connection->RunInTransaction([&] {
        written.clear();
        for (const auto& change : changes) {
            auto record = GetUserBundleDownloadInfoByBundleInfoName(change.Name);
            // The records do not know the rows written in this call yet. If a new name comes
            // twice, the first change inserts it and notes its id, and the second finds that id
            // here and updates the row instead of inserting another.
            for (const auto& earlier : written)
                if (earlier.BundleInfoName == change.Name)
                    record = earlier;
            record.BundleInfoName = change.Name;
            record.Status = NameOf(change.Status);
            // An empty md5 means that the stored one is kept, so a change can set the status
            // alone.
            if (!change.Md5.empty())
                record.Md5 = change.Md5;
            // SQLite numbers these rows from 1, so an id above zero marks one that is in the
            // table. The update goes by name and so changes every row that carries it.
            if (record.UserBundleDownloadInfoId > 0) {
                _connection->Execute("UPDATE UserBundleDownloadInfo SET md5 = ?, status = ? WHERE bundle_info_name = ?",
                                     {record.Md5, record.Status, record.BundleInfoName});
            } else {
                _connection->Execute(
                    "INSERT INTO UserBundleDownloadInfo (bundle_info_name, md5, status) VALUES (?, ?, ?)",
                    {record.BundleInfoName, record.Md5, record.Status});
                record.UserBundleDownloadInfoId = _connection->ExecuteScalarValue("SELECT last_insert_rowid()").AsInt();
            }
            written.push_back(record);
        }
    });
    const std::lock_guard records(_recordsMutex);
    // Changes are applied in their order, so the last one for a name is the one that stays.
    for (auto& record : written)
        _records[record.BundleInfoName] = std::move(record);
}

void UserBundleDownloadInfoController::UpdateAllOutdatedRecord()
{
    const std::lock_guard lock(_connectionMutex);
    if (!_connection)
        return;
    _connection->Execute("UPDATE UserBundleDownloadInfo SET status = 'Queued' WHERE status = 'Outdated'");
    // The statement may touch many rows, so the records are read again instead of being patched
    // one by one.
    Reload();
}

void UserBundleDownloadInfoController::SetAsideDamaged(const std::string& bundleInfoName, const std::string& path)
{
    // An earlier damaged file gives up its place to the new one. The record goes last, so a move
    // that throws leaves it in the history.
    File::Delete(path + ".damaged");
    File::Move(path, path + ".damaged");
    RemoveRecord(bundleInfoName);
}

void UserBundleDownloadInfoController::CleanupHistory(const Names& bundleInfoNames)
{
    const std::lock_guard lock(_connectionMutex);
    if (!_connection || bundleInfoNames.empty())
        return;
    // One transaction covers all the names, and each delete takes every row of its name, including
    // repeated ones.
    _connection->RunInTransaction([&] {
        for (const auto& name : bundleInfoNames)
            _connection->Execute("DELETE FROM UserBundleDownloadInfo WHERE bundle_info_name = ?", {name});
    });
    Reload();
}
