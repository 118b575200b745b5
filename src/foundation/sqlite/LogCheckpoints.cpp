#include "foundation/sqlite/LogCheckpoints.h"

#include "runtime/Log.h"

#include <sqlite3.h>

namespace SQLite {

LogCheckpoints::LogCheckpoints(sqlite3* connection, std::string path) : _path(std::move(path)), _watched(connection)
{
    // In place of SQLite's own checkpoints, which the committing thread would make.
    sqlite3_wal_hook(_watched, &LogCheckpoints::AfterCommit, this);
    _thread = std::thread([this] { Run(); });
}

LogCheckpoints::~LogCheckpoints()
{
    sqlite3_wal_hook(_watched, nullptr, nullptr);
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

int LogCheckpoints::Whole() const
{
    const std::scoped_lock lock(_mutex);
    return _whole;
}

int LogCheckpoints::AfterCommit(void* self, sqlite3*, const char* name, int frames)
{
    auto* checkpoints = static_cast<LogCheckpoints*>(self);
    if (frames >= LongLog && std::string_view(name) == "main") {
        {
            const std::scoped_lock lock(checkpoints->_mutex);
            checkpoints->_asked = true;
        }
        checkpoints->_changed.notify_all();
    }
    return SQLITE_OK;
}

void LogCheckpoints::Run()
{
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [&] { return _asked || _stopping; });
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
    }
    int frames = 0;
    int written = 0;
    // Passive: it waits for no lock, and so never holds up the thread that commits.
    const int result = sqlite3_wal_checkpoint_v2(_own, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &written);
    if (result == SQLITE_OK && frames >= 0 && written == frames) {
        const std::scoped_lock lock(_mutex);
        ++_whole;
    } else if (result != SQLITE_OK && result != SQLITE_BUSY && result != SQLITE_LOCKED) {
        // The log keeps what was not written back, and the next long log asks again.
        Log::Warning("Cannot write the log of {} back: {}", _path, sqlite3_errstr(result));
    }
}

}
