#include "foundation/sqlite/LogCheckpoints.h"

#include "foundation/sqlite/SQLiteException.h"
#include "runtime/Log.h"
#include "runtime/threading/CurrentThread.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SQLite {

namespace {

struct Writers {
    std::mutex Lock;
    std::set<LogCheckpoints*> All;
};

/// Never destroyed: a connection that something static holds closes at the exit, after the statics made later than it.
Writers& EveryWriter()
{
    static auto* writers = new Writers;
    return *writers;
}

/// A log's header: its magic number, format, page size, sequence of checkpoints, two salts and its checksum.
constexpr size_t LogHeaderSize = 32;
constexpr size_t SaltOffset = 16;

uint32_t BigEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

/// The first salt of the header read from the log open at `descriptor`.
std::optional<uint32_t> SaltIn(int descriptor)
{
    std::array<unsigned char, LogHeaderSize> header{};
    if (::pread(descriptor, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return std::nullopt;
    // The two magic numbers differ in the order of their checksums' bytes.
    if ((BigEndian(header.data()) | 1U) != 0x377f0683U)
        return std::nullopt;
    return BigEndian(header.data() + SaltOffset);
}

/// A file newly made is only found again after a power cut once its folder is synced too.
void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

LogCheckpoints::LogCheckpoints(sqlite3* connection, std::string path) : _path(std::move(path)), _watched(connection)
{
    // In place of SQLite's own checkpoints, which the committing thread would make.
    sqlite3_wal_hook(_watched, &LogCheckpoints::AfterCommit, this);
    _thread = std::thread([this] { Run(); });
    Writers& writers = EveryWriter();
    const std::scoped_lock lock(writers.Lock);
    writers.All.insert(this);
}

LogCheckpoints::~LogCheckpoints()
{
    {
        Writers& writers = EveryWriter();
        const std::scoped_lock lock(writers.Lock);
        writers.All.erase(this);
    }
    sqlite3_wal_hook(_watched, nullptr, nullptr);
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
    if (_log >= 0)
        ::close(_log);
}

void LogCheckpoints::WaitForSyncs(std::unique_lock<std::mutex>& lock)
{
    if (_syncedCommits >= _commits)
        return;
    ++_waits;
    const int64_t commits = _commits;
    const auto began = std::chrono::steady_clock::now();
    _synced.wait(lock, [&] { return _syncedCommits >= commits; });
    _waitedMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

void LogCheckpoints::WaitUntilSynced()
{
    std::unique_lock lock(_mutex);
    WaitForSyncs(lock);
    if (!_failed)
        return;
    // What the player last saw saved may be lost to a power cut: the caller handles this as a failed save, which it
    // would have been with every commit synced where it was made.
    _failed = false;
    throw SQLiteException(Result::IOError, sqlite3_errstr(SQLITE_IOERR));
}

bool LogCheckpoints::IsSynced() const
{
    const std::scoped_lock lock(_mutex);
    return _syncedCommits >= _commits && !_startingAgain;
}

void LogCheckpoints::WaitUntilAllSynced()
{
    Writers& writers = EveryWriter();
    const std::scoped_lock lock(writers.Lock);
    for (LogCheckpoints* writer : writers.All) {
        std::unique_lock wait(writer->_mutex);
        writer->WaitForSyncs(wait);
    }
}

void LogCheckpoints::ReplaceSync(std::function<int(int)> sync)
{
    const std::scoped_lock lock(_mutex);
    _sync = std::move(sync);
}

void LogCheckpoints::StopSyncing()
{
    {
        const std::scoped_lock lock(_mutex);
        _syncing = false;
    }
    _changed.notify_all();
}

void LogCheckpoints::WhenLogBegins(std::function<void(uint32_t)> begun)
{
    const std::scoped_lock lock(_mutex);
    _begun = std::move(begun);
}

std::optional<uint32_t> LogCheckpoints::SaltOf(const std::string& path)
{
    const int log = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (log < 0)
        return std::nullopt;
    const auto salt = SaltIn(log);
    ::close(log);
    return salt;
}

void LogCheckpoints::TellOfNewSalt()
{
    const auto salt = SaltIn(_log);
    if (!salt || salt == _salt)
        return;
    std::function<void(uint32_t)> begun;
    {
        const std::scoped_lock lock(_mutex);
        begun = _begun;
    }
    _salt = salt;
    if (begun)
        begun(*salt);
}

int LogCheckpoints::Whole() const
{
    const std::scoped_lock lock(_mutex);
    return _whole;
}

int LogCheckpoints::Started() const
{
    const std::scoped_lock lock(_mutex);
    return _started;
}

int LogCheckpoints::Syncs() const
{
    const std::scoped_lock lock(_mutex);
    return _syncs;
}

int LogCheckpoints::Waits() const
{
    const std::scoped_lock lock(_mutex);
    return _waits;
}

double LogCheckpoints::LongestSyncMilliseconds() const
{
    const std::scoped_lock lock(_mutex);
    return _longestSync;
}

double LogCheckpoints::WaitedMilliseconds() const
{
    const std::scoped_lock lock(_mutex);
    return _waitedMilliseconds;
}

int LogCheckpoints::AfterCommit(void* self, sqlite3*, const char* name, int frames)
{
    // Attached files keep their own journals and syncs.
    if (std::string_view(name) != "main")
        return SQLITE_OK;
    auto* writer = static_cast<LogCheckpoints*>(self);
    {
        const std::scoped_lock lock(writer->_mutex);
        ++writer->_commits;
        if (!writer->_syncing)
            writer->_syncedCommits = writer->_commits;
        writer->_asked |= frames >= LongLog;
    }
    writer->_changed.notify_all();
    return SQLITE_OK;
}

void LogCheckpoints::Run()
{
    CurrentThread::TrySetName("Db " + std::filesystem::path(_path).filename().string());
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [&] { return _syncedCommits < _commits || _asked || _stopping; });
        // The syncs come first, and the last of them before the thread ends.
        if (_syncedCommits < _commits) {
            const int64_t commits = _commits;
            const bool syncing = _syncing;
            const std::function<int(int)> sync = _sync;
            lock.unlock();
            const auto began = std::chrono::steady_clock::now();
            const bool synced = !syncing || Sync(sync);
            const double took =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            lock.lock();
            _syncs += syncing;
            if (syncing)
                _longestSync = std::max(_longestSync, took);
            _failed |= !synced;
            _syncedCommits = std::max(_syncedCommits, commits);
            _synced.notify_all();
            // Once the header that names it is on the disk, and after the statements that waited for the sync have
            // been let go, so that none of them waits for the note as well.
            if (syncing && synced) {
                lock.unlock();
                TellOfNewSalt();
                lock.lock();
            }
            continue;
        }
        if (_stopping)
            break;
        _asked = false;
        lock.unlock();
        Checkpoint();
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(_own);
}

bool LogCheckpoints::Sync(const std::function<int(int)>& sync)
{
    // The log is the same file for as long as a connection has it open, but is found by its name each time, so that
    // a log made again after one was removed is never missed.
    const std::string path = _path + "-wal";
    struct stat named{};
    if (::stat(path.c_str(), &named) != 0) {
        // A log that is gone holds nothing left to sync.
        if (errno == ENOENT)
            return true;
        Log::Error("Cannot find the log {} to sync it: {}", path, std::strerror(errno));
        return false;
    }
    if (_log < 0 || named.st_dev != _logDevice || named.st_ino != _logInode) {
        if (_log >= 0)
            ::close(_log);
        _log = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (_log < 0) {
            Log::Error("Cannot open the log {} to sync it: {}", path, std::strerror(errno));
            return false;
        }
        _logDevice = named.st_dev;
        _logInode = named.st_ino;
        SyncFolderOf(path);
    }
    // Any descriptor of a file syncs what every one of them wrote.
    if ((sync ? sync(_log) : ::fdatasync(_log)) != 0) {
        Log::Error("Cannot sync the log {}: {}", path, std::strerror(errno));
        return false;
    }
    return true;
}

void LogCheckpoints::Checkpoint()
{
    if (!_own) {
        const int opened = sqlite3_open_v2(_path.c_str(), &_own, SQLITE_OPEN_READWRITE, nullptr);
        if (opened != SQLITE_OK) {
            Log::Warning("Cannot open {} to write its log back: {}", _path, sqlite3_errstr(opened));
            sqlite3_close(_own);
            _own = nullptr;
            return;
        }
        // A first read finds the file in write-ahead mode; before it a checkpoint does nothing.
        sqlite3_exec(_own, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
        // What this connection commits, the header of a log started again among it, is on the disk when it returns.
        sqlite3_exec(_own, "PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
    }
    int frames = 0;
    int written = 0;
    // Passive: it waits for no lock, and so never holds up the thread that commits. This connection keeps SQLite's
    // full syncing: the log is synced before it is written back, and the file before the log may start again.
    const int result = sqlite3_wal_checkpoint_v2(_own, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &written);
    if (result == SQLITE_OK && frames >= 0 && written == frames) {
        {
            const std::scoped_lock lock(_mutex);
            ++_whole;
        }
        if (frames > 0)
            StartTheLogAgain();
    } else if (result != SQLITE_OK && result != SQLITE_BUSY && result != SQLITE_LOCKED) {
        // The log keeps what was not written back, and the next long log asks again.
        Log::Warning("Cannot write the log of {} back: {}", _path, sqlite3_errstr(result));
    }
}

void LogCheckpoints::StartTheLogAgain()
{
    {
        const std::scoped_lock lock(_mutex);
        if (!_syncing || _stopping)
            return;
    }
    // The watched connection makes no call while this is held (a call under way ends first), so it cannot start a
    // transaction meanwhile: its next statement waits here, where it would have synced the header itself. Without
    // that mutex (a connection opened without one) it starts the log itself.
    sqlite3_mutex* const watched = sqlite3_db_mutex(_watched);
    if (!watched)
        return;
    {
        const std::scoped_lock lock(_mutex);
        _startingAgain = true;
    }
    sqlite3_mutex_enter(watched);
    // One that has read already would find its view of the file gone at its first write, and fail.
    if (sqlite3_txn_state(_watched, nullptr) == SQLITE_TXN_NONE) {
        // A commit that changes nothing but still writes the first page: being the first into the log, it writes the
        // log's header, and this connection syncs both before the lock is let go. When a reader elsewhere holds the
        // log, or another connection writes, it is added to the log or not made at all, which is as sound.
        const bool begun = sqlite3_exec(_own, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* version = nullptr;
        int value = 0;
        bool read = false;
        if (begun && sqlite3_prepare_v2(_own, "PRAGMA user_version;", -1, &version, nullptr) == SQLITE_OK &&
            sqlite3_step(version) == SQLITE_ROW) {
            value = sqlite3_column_int(version, 0);
            read = true;
        }
        sqlite3_finalize(version);
        const std::string same = "PRAGMA user_version = " + std::to_string(value) + ";";
        if (read && sqlite3_exec(_own, same.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(_own, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK) {
            const std::scoped_lock lock(_mutex);
            ++_started;
        } else if (begun && !sqlite3_get_autocommit(_own)) {
            sqlite3_exec(_own, "ROLLBACK;", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_mutex_leave(watched);
    const std::scoped_lock lock(_mutex);
    _startingAgain = false;
}

}
