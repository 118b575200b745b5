/*
 * Measures SQLite's disk waits by swapping the method table of an open file for a copy whose sync
 * entry counts and times the call around the real one. The constructor makes the swap and the
 * destructor undoes it. The tables and counters are shared by the whole program, so each new
 * instance starts the counts from zero.
 */
#include "support/game/MainThreadSyncs.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <sqlite3.h>

namespace {

/// The methods of each kind of file seen (the database's and the log's differ), and the same counting the syncs.
struct Methods {
    // Null marks a free slot. Slots fill from the front and stay filled after an instance ends, so
    // the next one finds its copy ready.
    const sqlite3_io_methods* Real = nullptr;
    sqlite3_io_methods Counted{};
};
std::array<Methods, 4> Kinds;
std::thread::id Watcher;
std::atomic<int> Syncs = 0;
/// Microseconds, summed.
std::atomic<int64_t> Took = 0;

int CountedSync(sqlite3_file* file, int flags)
{
    // Syncs from other threads still reach the real method, but are neither counted nor timed.
    const bool watched = std::this_thread::get_id() == Watcher;
    if (watched)
        ++Syncs;
    for (const Methods& kind : Kinds) {
        if (file->pMethods != &kind.Counted)
            continue;
        const auto began = std::chrono::steady_clock::now();
        const int result = kind.Real->xSync(file, flags);
        if (watched)
            Took +=
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
        return result;
    }
    return SQLITE_MISUSE;
}

Methods* KindOf(const sqlite3_io_methods* methods)
{
    for (Methods& kind : Kinds) {
        if (kind.Real == methods)
            return &kind;
        if (!kind.Real) {
            kind.Real = methods;
            kind.Counted = *methods;
            kind.Counted.xSync = &CountedSync;
            return &kind;
        }
    }
    return nullptr;
}

}

MainThreadSyncs::MainThreadSyncs(std::vector<sqlite3*> connections)
{
    Watcher = std::this_thread::get_id();
    Syncs = 0;
    Took = 0;
    for (sqlite3* connection : connections) {
        for (const int which : {SQLITE_FCNTL_FILE_POINTER, SQLITE_FCNTL_JOURNAL_POINTER}) {
            sqlite3_file* file = nullptr;
            // A journal that is not open has no methods and is passed over; Watched then falls
            // short of two a connection.
            if (sqlite3_file_control(connection, "main", which, &file) != SQLITE_OK || !file || !file->pMethods)
                continue;
            if (Methods* kind = KindOf(file->pMethods)) {
                file->pMethods = &kind->Counted;
                _files.push_back(file);
            }
        }
    }
}

MainThreadSyncs::~MainThreadSyncs()
{
    for (sqlite3_file* file : _files) {
        for (const Methods& kind : Kinds) {
            if (file->pMethods == &kind.Counted)
                file->pMethods = kind.Real;
        }
    }
}

int MainThreadSyncs::Count() const
{
    return Syncs;
}

double MainThreadSyncs::Milliseconds() const
{
    return static_cast<double>(Took) / 1000;
}
