/*
 * Wraps std::filesystem so that failures surface as FileError with the action and the path. The
 * calls use error codes, which one helper turns into exceptions. Listing files and listing folders
 * share one walk.
 */
#include "runtime/io/Directory.h"

#include "runtime/Error.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace fs = std::filesystem;

namespace Directory {

namespace {

void Check(const std::error_code& error, std::string_view action, const std::string& path)
{
    if (error)
        throw FileError("Could not {} the folder \"{}\": {}", action, path, error.message());
}

// An error during the walk ends the loop and is thrown after it, so a partial list is never
// returned. Links to folders count as folders but are not entered.
std::vector<std::string> List(const std::string& path, const std::string& pattern, Search search, bool folders)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        if (search == Search::TopOnly)
            entry.disable_recursion_pending();
        // An entry that cannot be queried, such as one just deleted, counts as no folder and does
        // not fail the listing.
        std::error_code vanished;
        if (entry->is_directory(vanished) == folders &&
            ::fnmatch(pattern.c_str(), entry->path().filename().c_str(), 0) == 0)
            paths.push_back(entry->path());
    }
    Check(error, "list", path);
    std::ranges::sort(paths);
    return paths;
}

}

bool Exists(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

void Create(const std::string& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    Check(error, "create", path);
}

void Delete(const std::string& path, bool recursive)
{
    std::error_code error;
    if (recursive)
        fs::remove_all(path, error);
    else
        fs::remove(path, error);
    Check(error, "delete", path);
}

void Move(const std::string& source, const std::string& target)
{
    std::error_code error;
    // Needed because a rename would silently replace an empty folder.
    if (fs::exists(target, error))
        throw FileError("\"{}\" already exists", target);
    fs::rename(source, target, error);
    Check(error, "move", source);
}

std::vector<std::string> Files(const std::string& path, const std::string& pattern, Search search)
{
    return List(path, pattern, search, false);
}

std::vector<std::string> Directories(const std::string& path, const std::string& pattern, Search search)
{
    return List(path, pattern, search, true);
}

bool IsWithin(const std::string& inner, const std::string& outer)
{
    const auto resolved = [](const std::string& path) {
        // A path that cannot be followed, as one inside a folder that may not be read, is taken as it is written:
        // the failed resolution is an empty path, which every path would lie within.
        const fs::path absolute = fs::absolute(path.empty() ? "." : path);
        std::error_code error;
        fs::path full = fs::weakly_canonical(absolute, error);
        if (error)
            full = absolute.lexically_normal();
        // A trailing slash leaves an empty last part, which would match nothing in a longer path;
        // "/a/b/" is cut to "/a/b".
        return full.has_filename() ? full : full.parent_path();
    };
    const fs::path below = resolved(inner), above = resolved(outer);
    // Compares whole parts, not characters: "/data/in" lies within "/data", "/database" does not.
    // The outer path must be used up.
    return std::mismatch(above.begin(), above.end(), below.begin(), below.end()).first == above.end();
}

}
