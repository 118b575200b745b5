#pragma once

#include <functional>
#include <string>

namespace BackupFiles {

/// Puts the files of an unpacked backup in place of the player's own, and opens the preferences anew. When one cannot
/// be copied, or the save is not among them, nothing is replaced and this gives false. The save must be closed, or
/// `closeSave` close it: that runs only once every file has been copied beside its target, so that a failed copy
/// leaves the save open. `wanted`, when given, chooses by name which files of the folder are taken. The restored
/// preferences keep no top ten as fresh: the device that backed up may have learnt less than the server knows now.
bool Restore(const std::string& folder, const std::function<bool(const std::string& name)>& wanted = {},
             const std::function<void()>& closeSave = {});

}
