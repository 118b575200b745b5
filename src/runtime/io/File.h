#pragma once

#include "runtime/Bytes.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <string>
#include <vector>

/// Whole files. Failures throw FileError; no operation creates a missing folder.
namespace File {

/// False for a folder.
bool Exists(const std::string& path);
int64_t Length(const std::string& path);
DateTime LastWriteTimeUtc(const std::string& path);

Bytes ReadAllBytes(const std::string& path);
/// UTF-8, without a byte-order mark.
std::string ReadAllText(const std::string& path);
std::vector<std::string> ReadAllLines(const std::string& path);

/// The writers replace the file in one step: when the process dies or the disk is full, the old file is still whole.
void WriteAllBytes(const std::string& path, ByteSpan bytes);
void WriteAllText(const std::string& path, std::string_view text);
void WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
/// Also waits until the new file and its name are on the disk, so that not even a power loss leaves neither.
void WriteAllTextSynced(const std::string& path, std::string_view text);
/// As the writers do, for a writer of its own that makes the file named `draft` whole or throws.
void WriteByDraft(const std::string& path, const std::function<void(const std::string& draft)>& write);
void AppendAllText(const std::string& path, std::string_view text);

/// Deleting a missing file is silent.
void Delete(const std::string& path);
/// For a leftover that only takes room: a failure is logged as a warning rather than thrown.
void DeleteLeftover(const std::string& path);
/// Fails when the target exists.
void Move(const std::string& source, const std::string& target);
/// Moves over the target in one step, after making sure that the source is on the disk.
void Replace(const std::string& source, const std::string& target);
/// The target appears whole or not at all.
void Copy(const std::string& source, const std::string& target, bool overwrite = false);
/// Waits until the file's content is on the disk.
void FlushToDisk(const std::string& path);
/// Waits until the names in the file's folder, which a rename or a delete changes, are on the disk.
void FlushFolderToDisk(const std::string& path);

} // namespace File
