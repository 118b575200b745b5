#pragma once

#include <thread>
#include <vector>

struct sqlite3;

/// Counts the syncs that SQLite makes, on the thread that made this, of the files (the database and its log) of each
/// connection given, while it lives. The logs must be open already: a connection has read in write-ahead mode.
class MainThreadSyncs {
public:
    explicit MainThreadSyncs(std::vector<sqlite3*> connections);
    ~MainThreadSyncs();
    MainThreadSyncs(const MainThreadSyncs&) = delete;
    MainThreadSyncs& operator=(const MainThreadSyncs&) = delete;

    /// How many files are watched: two a connection.
    int Watched() const { return static_cast<int>(_files.size()); }
    int Count() const;
    /// How long those syncs took, in all.
    double Milliseconds() const;

private:
    std::vector<struct sqlite3_file*> _files;
};
