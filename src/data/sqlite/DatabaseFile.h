#pragma once

#include <string>

/// A database is its file and the journal beside it. A journal left from the old file would be played back into
/// the new one, so use these in place of the File functions. No connection may have the target open.
namespace SQLite::DatabaseFile {

std::string JournalPath(const std::string& path);
/// Silent when the file is missing.
void Delete(const std::string& path);
/// Moves the source over the target in one step.
void Replace(const std::string& source, const std::string& target);
/// Copies the source over the target, which appears whole or not at all.
void Copy(const std::string& source, const std::string& target);

}
