#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace SQLite {

/// Writes a database's write-ahead log back into its file on a thread of its own, through a connection of its own,
/// once a commit has left the log long. The committing thread never waits for that copy nor for its two syncs, and
/// commits go on meanwhile; a checkpoint that a reader holds back stops where the reader reads, and the next commit
/// that finds the log long asks again. The log starts again from its beginning at the first commit after a whole
/// checkpoint, so it stays about this long. Closing the last connection writes the rest back and removes the log.
class LogCheckpoints {
public:
    /// The frames (pages) in the log from which a commit asks for a checkpoint: a mebibyte at 4 KiB pages.
    static constexpr int LongLog = 256;

    /// Watches the commits of `connection`, which must outlive this, to the database at `path`.
    LogCheckpoints(sqlite3* connection, std::string path);
    /// Waits for a checkpoint under way to end.
    ~LogCheckpoints();
    LogCheckpoints(const LogCheckpoints&) = delete;
    LogCheckpoints& operator=(const LogCheckpoints&) = delete;

    /// How many have been made whole, with nothing left in the log to write back.
    int Whole() const;

private:
    static int AfterCommit(void* self, sqlite3* connection, const char* name, int frames);
    void Run();
    void Checkpoint();

    const std::string _path;
    sqlite3* const _watched;
    sqlite3* _own = nullptr;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _asked = false;
    bool _stopping = false;
    int _whole = 0;
    std::thread _thread;
};

}
