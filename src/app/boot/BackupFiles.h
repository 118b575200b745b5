#pragma once

#include <string>

namespace BackupFiles {

/// Puts the files of an unpacked backup in place of the player's own, and opens the preferences anew. When one cannot
/// be copied, or the save is not among them, nothing is replaced and this gives false. The save must be closed.
bool Restore(const std::string& folder);

}
