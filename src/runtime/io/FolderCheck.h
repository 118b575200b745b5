#pragma once

#include <optional>
#include <string>

/// The error number of the first step that failed in making `folder` if need be and writing a small file in it (ENOSPC
/// for a full disk); none when all went well.
std::optional<int> FolderError(const std::string& folder);

/// Why the game cannot keep its files in `folder`, in a sentence that calls it `what` ("the data folder") and ends
/// with what to do otherwise (`otherwise`, "choose another folder with --data-dir"): it cannot be made or written, or
/// its disk is full. None when it is made if need be and takes a small file.
std::optional<std::string> FolderProblem(const std::string& folder, const std::string& what,
                                         const std::string& otherwise);
