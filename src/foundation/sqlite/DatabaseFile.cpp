#include "foundation/sqlite/DatabaseFile.h"

#include "foundation/sqlite/LogCheckpoints.h"

#include "runtime/Error.h"
#include "runtime/io/File.h"

#include <sqlite3.h>

namespace SQLite::DatabaseFile {

namespace {

void DeleteSideFiles(const std::string& path)
{
    File::Delete(JournalPath(path));
    File::Delete(LogPath(path));
    File::Delete(SharedMemoryPath(path));
}

/// Writes what the log beside a closed database holds into its file, so that the file alone is the whole database;
/// closing the one connection then removes the log.
void Settle(const std::string& path)
{
    if (!File::Exists(LogPath(path)))
        return;
    sqlite3* connection = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(connection, 5000);
        // A first read finds the file in write-ahead mode and plays the log back; before it a checkpoint does nothing.
        result = sqlite3_exec(connection, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            result = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    const std::string message = sqlite3_errstr(result);
    sqlite3_close(connection);
    if (result != SQLITE_OK || (File::Exists(LogPath(path)) && File::Length(LogPath(path)) > 0))
        throw FileError("Cannot write the log of {} into it: {}", path, message);
}

}

std::string JournalPath(const std::string& path)
{
    return path + "-journal";
}

std::string LogPath(const std::string& path)
{
    return path + "-wal";
}

std::string SharedMemoryPath(const std::string& path)
{
    return path + "-shm";
}

void Delete(const std::string& path)
{
    File::Delete(path);
    DeleteSideFiles(path);
}

void Replace(const std::string& source, const std::string& target)
{
    // Whatever the files are about to hold is on the disk before they are moved or copied.
    LogCheckpoints::WaitUntilAllSynced();
    Settle(source);
    DeleteSideFiles(target);
    File::Replace(source, target);
    DeleteSideFiles(source);
}

void CopyBytes(const std::string& source, const std::string& target)
{
    LogCheckpoints::WaitUntilAllSynced();
    DeleteSideFiles(target);
    File::Copy(source, target, true);
    if (File::Exists(LogPath(source)))
        File::Copy(LogPath(source), LogPath(target), true);
}

void Copy(const std::string& source, const std::string& target)
{
    LogCheckpoints::WaitUntilAllSynced();
    // The target keeps its journal until the copy is known to be whole. A file in write-ahead mode is read through
    // SQLite, so the copy has what the log holds and is never torn by a commit made meanwhile; one without a log is
    // copied as it is.
    const std::string copy = target + ".new";
    Delete(copy);
    if (!File::Exists(LogPath(source))) {
        File::Copy(source, copy, true);
        return Replace(copy, target);
    }
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    int result = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_open_v2(copy.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(from, 5000);
        // A copy cut short is never used, so it needs no journal; its commit still waits for the disk.
        sqlite3_exec(to, "PRAGMA journal_mode = OFF;", nullptr, nullptr, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
        while (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
            sqlite3_sleep(20);
            result = sqlite3_backup_step(backup, -1);
        }
        if (backup)
            sqlite3_backup_finish(backup);
    }
    const std::string message = sqlite3_errstr(result);
    sqlite3_close(from);
    sqlite3_close(to);
    if (result != SQLITE_DONE) {
        Delete(copy);
        throw FileError("Cannot copy {}: {}", source, message);
    }
    Replace(copy, target);
}

}
