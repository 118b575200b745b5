#pragma once

#include <string>

/// What the write-ahead log beside a database holds, read from the file as a kill would leave it: of its frames, those
/// whose salts are its header's belong to its present run, and a frame whose second word is not 0 ends a commit.
struct WriteAheadLog {
    /// The commits in the log since it last started again from its beginning.
    int Commits = 0;
    /// The last frames are of no commit, or the last one is cut short: a transaction was being written.
    bool EndsUncommitted = false;

    /// An empty answer when there is no log.
    static WriteAheadLog Of(const std::string& database);
};
