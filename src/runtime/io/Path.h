#pragma once

#include <string>
#include <string_view>

/// Paths as texts, with "/" between their parts. Nothing here looks at the disk.
namespace Path {

/// An empty part changes nothing; an absolute part replaces what came before it.
std::string Join(std::string_view first, std::string_view second);

template <class... Rest>
std::string Join(std::string_view first, std::string_view second, std::string_view third, const Rest&... rest)
{
    return Join(Join(first, second), third, rest...);
}

bool IsAbsolute(std::string_view path);
/// "a/b/c.tar.gz" has the directory name "a/b", the file name "c.tar.gz" and the extension ".gz".
std::string DirectoryName(std::string_view path);
std::string FileName(std::string_view path);
std::string FileNameWithoutExtension(std::string_view path);
std::string Extension(std::string_view path);
/// The extension may come with or without its dot; an empty one removes the old one.
std::string ChangeExtension(std::string_view path, std::string_view extension);
/// Absolute, with "." and ".." resolved.
std::string Full(std::string_view path);
/// Joins a name that came from outside (an archive, a server); throws FileError when it would lead out of the folder.
std::string JoinInside(std::string_view folder, std::string_view name);

} // namespace Path
