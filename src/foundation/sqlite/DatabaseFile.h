#pragma once

#include <string>

/// A database is its file and the files beside it: the rollback journal, or in write-ahead mode the log, which holds
/// commits that the file does not have yet, and its shared memory. A journal left from the old file would be played
/// back into the new one, and a file moved or copied without its log loses what the log holds, so use these in place
/// of the File functions. No connection may have the target open.
namespace SQLite::DatabaseFile {

std::string JournalPath(const std::string& path);
std::string LogPath(const std::string& path);
std::string SharedMemoryPath(const std::string& path);
/// Silent when the file is missing.
void Delete(const std::string& path);
/// Moves the source, which no connection has open, over the target in one step, with what its log held written into
/// it first.
void Replace(const std::string& source, const std::string& target);
/// Copies a closed database byte for byte, its log with it: for one that SQLite may no longer read.
void CopyBytes(const std::string& source, const std::string& target);
/// Copies the source over the target, which appears whole or not at all. A source in write-ahead mode is copied as
/// it stands between two commits, and may be open and written meanwhile.
void Copy(const std::string& source, const std::string& target);

}
