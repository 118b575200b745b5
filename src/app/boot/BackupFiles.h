#pragma once

#include <functional>
#include <string>

class DatabaseManager;

namespace BackupFiles {

enum class Outcome {
    Restored,
    /// Nothing is replaced: there was no folder, or a file could not be copied.
    NotCopied,
    /// Nothing is replaced: the backup holds no save, or one of its files is damaged or larger than it may be.
    Unsound,
};

/// Puts the files of an unpacked backup in place of the player's own, and opens the preferences anew. Only the files
/// that a backup may hold are taken, and `wanted`, when given, chooses among them by name. The backup is checked
/// whole before anything of the player's is touched: each file is copied beside its target and checked there (each
/// database reads whole, the save holds a player, each JSON file parses, the preferences as a table), so that what is
/// installed is what was checked. The files are then put in place whole or not at all: once the last check has
/// passed, a journal names them, and a restore stopped before the last is in place is finished by the next start
/// (FinishInterruptedRestore). A bundle record that fails is only left out, as the launch makes it again. The save
/// must be closed, or `closeSave` close it: that runs only once every file has passed, so that after a failure the game
/// goes on with its own save open. The restored preferences keep no top ten as fresh: the device that backed up may
/// have learnt less than the server knows now.
Outcome Restore(const std::string& folder, const std::function<bool(const std::string& name)>& wanted = {},
                const std::function<void()>& closeSave = {});

/// Puts in place the rest of a backup whose restore was stopped, by a kill or a power loss, while its files were
/// being put in place; true when there was one and it is now whole. Called at the start, before anything opens the
/// save or the preferences. The drafts are checked again first: when one of them no longer passes, none of those left
/// replaces the device's file, and the restore ends there. A restore whose files cannot be moved keeps its journal and
/// is tried again at the next start.
bool FinishInterruptedRestore();
/// Whether the last call of FinishInterruptedRestore gave a restore up, as one of its drafts no longer passed: the
/// start then tells the player, once, that the device keeps its own files. Asking forgets it.
bool TakeGivenUpRestore();

/// Restores the progress of a backup that the player asked for: its databases and preferences, all or nothing, with
/// the save closed through `database` only once the backup has passed its checks. Once restored, the player's
/// preferences are taken over anew; the game must then quit, to start on the restored files.
Outcome RestoreProgress(const std::string& folder, DatabaseManager& database);
/// Whether an unpacked backup holds a file that RestoreProgress would take: a database or the preferences' text.
bool HoldsProgress(const std::string& folder);
/// The preferences taken over anew from the old stores, as after a restore of progress, and the transfer reported.
void TakeOverPreferences();

}
