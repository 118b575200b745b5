#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Folders. Failures throw FileError.
namespace Directory {

enum class Search { TopOnly, Recursive };

bool Exists(const std::string& path);
/// Creates the missing parents too; a folder that exists is no error.
void Create(const std::string& path);
/// Deleting a missing folder is silent; one that holds anything needs `recursive`.
void Delete(const std::string& path, bool recursive = false);
/// Fails when the target exists.
void Move(const std::string& source, const std::string& target);

/// The paths, sorted and starting with `path`, whose last part matches a pattern with "*" and "?".
std::vector<std::string> Files(const std::string& path, const std::string& pattern = "*", Search = Search::TopOnly);
std::vector<std::string> Directories(const std::string& path, const std::string& pattern = "*",
                                     Search = Search::TopOnly);
/// Whether the folder `inner` is `outer` or lies below it, with links followed as far as the folders exist.
bool IsWithin(const std::string& inner, const std::string& outer);

} // namespace Directory
