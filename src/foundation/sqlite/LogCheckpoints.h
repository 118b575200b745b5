#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace SQLite {

/// The writer of a database in write-ahead mode, on a thread of its own: it makes each commit durable by syncing the
/// log right after it, and writes a long log back into the file through a connection of its own. The committing
/// thread commits without waiting for the disk (`synchronous = NORMAL`: a kill loses nothing, and a power cut leaves
/// the file whole) and goes on; what reads or writes the database next waits first for the sync of the commits before
/// it (`WaitUntilSynced`), which at human speed has long been made, and fails as a commit that could not reach the disk
/// does when that sync failed. A checkpoint that a reader holds back stops where
/// the reader reads, and the next commit that finds the log long asks again. The log starts again from its beginning
/// at the first commit after a whole checkpoint, so it stays about this long. Closing the last connection writes the
/// rest back and removes the log.
class LogCheckpoints {
public:
    /// The frames (pages) in the log from which a commit asks for a checkpoint: a mebibyte at 4 KiB pages.
    static constexpr int LongLog = 256;

    /// Watches the commits of `connection`, which must outlive this, to the database at `path`.
    LogCheckpoints(sqlite3* connection, std::string path);
    /// Syncs the commits not yet synced, and waits for a checkpoint under way to end.
    ~LogCheckpoints();
    LogCheckpoints(const LogCheckpoints&) = delete;
    LogCheckpoints& operator=(const LogCheckpoints&) = delete;

    /// Returns once every commit made so far is on the disk. Where a sync since the last call failed, or the log could
    /// not be opened for it, throws once the I/O error that SQLite throws for a failed commit; the next commit is
    /// synced again.
    void WaitUntilSynced();
    /// Whether a statement of the watched connection would run now without waiting here: every commit so far is
    /// synced, and the log is not being started again. A failed sync counts as synced (that statement throws its
    /// failure); so does every commit while syncs are stopped. Any thread may ask; it never waits for the disk.
    bool IsSynced() const;
    /// Every database with a writer waits for its syncs: before a copy of the files, say. A failed sync is left for the
    /// next statement of its connection.
    static void WaitUntilAllSynced();
    /// How the log is synced, in place of `fdatasync`: for tests that make the disk fail.
    void ReplaceSync(std::function<int(int descriptor)> sync);
    /// Commits are no longer synced here: for a connection whose own syncs are off too, where nothing cuts the power.
    void StopSyncing();
    /// Called on this thread after a sync of the log whose header names another salt than the last one seen, with
    /// that salt. SQLite draws the first salt of a new log at random, and raises it by one each time the log starts
    /// again from its beginning, so it tells this log from any other: the caller may note it beside the file. Set it
    /// before the first commit.
    void WhenLogBegins(std::function<void(uint32_t salt)> begun);
    /// The first salt in the header of the log at `path`; none when it has no header that SQLite would take.
    static std::optional<uint32_t> SaltOf(const std::string& path);

    /// How many checkpoints have been made whole, with nothing left in the log to write back.
    int Whole() const;
    /// How many times this thread started the log again after one, syncing its new header in place of the next commit.
    int Started() const;
    /// How many syncs of the log this thread has made.
    int Syncs() const;
    /// The longest of them, in milliseconds.
    double LongestSyncMilliseconds() const;
    /// How many of the calls of `WaitUntilSynced` found a sync still to be made.
    int Waits() const;
    /// How long, in all, those calls waited for the disk.
    double WaitedMilliseconds() const;

private:
    static int AfterCommit(void* self, sqlite3* connection, const char* name, int frames);
    void Run();
    void WaitForSyncs(std::unique_lock<std::mutex>& lock);
    /// False, and logged, when the commits could not be made durable.
    bool Sync(const std::function<int(int)>& sync);
    /// Tells WhenLogBegins of a salt not seen before in the log at `_log`.
    void TellOfNewSalt();
    void Checkpoint();
    /// After a whole checkpoint, while the watched connection has no transaction open.
    void StartTheLogAgain();

    const std::string _path;
    sqlite3* const _watched;
    sqlite3* _own = nullptr;
    /// The log as last opened for its syncs, and the file it was then.
    int _log = -1;
    uint64_t _logDevice = 0;
    uint64_t _logInode = 0;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::condition_variable _synced;
    bool _asked = false;
    bool _stopping = false;
    bool _syncing = true;
    /// The log is being started again, with the watched connection held meanwhile.
    bool _startingAgain = false;
    /// A sync failed since the last statement was told.
    bool _failed = false;
    std::function<int(int)> _sync;
    std::function<void(uint32_t)> _begun;
    /// The salt last told, which only this thread reads and writes.
    std::optional<uint32_t> _salt;
    int64_t _commits = 0;
    int64_t _syncedCommits = 0;
    int _whole = 0;
    int _started = 0;
    int _syncs = 0;
    double _longestSync = 0;
    int _waits = 0;
    double _waitedMilliseconds = 0;
    std::thread _thread;
};

}
