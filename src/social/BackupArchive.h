#pragma once

#include <string>

/// The backup manager's unpacking of a downloaded archive, declared apart so that its fuzz target reaches the real one;
/// the game's features go through StandardCloudBackupManager.
namespace Vessa::UserService::BackupArchive {

/// Unpacks the entries that a backup may hold into the folder, which is emptied first: a restore installs what it
/// finds there, so nothing of an earlier archive may be left beside this one. An entry whose name is no file of a
/// backup, or larger than that file may be, is left out. Throws when the archive or an entry is damaged, or holds more
/// files or bytes than a backup can. An entry's reading ends at the size that the archive gives it, so that size is the
/// one to hold to.
void Unpack(const std::string& archive, const std::string& folder);

}
