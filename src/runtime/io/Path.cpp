/*
 * Takes paths apart and joins them as plain text, by their last slash or dot. Extension decides
 * what counts as an extension, and ChangeExtension and FileNameWithoutExtension build on it;
 * JoinInside checks a name before it hands it to Join.
 */
#include "runtime/io/Path.h"

#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

#include <filesystem>

namespace Path {

std::string Join(std::string_view first, std::string_view second)
{
    if (first.empty() || IsAbsolute(second))
        return std::string(second);
    std::string path(first);
    if (!second.empty() && !path.ends_with('/'))
        path += '/';
    return path.append(second);
}

bool IsAbsolute(std::string_view path)
{
    return path.starts_with('/');
}

std::string DirectoryName(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // Keeps at least one character, so that "/etc" gives "/" rather than an empty text.
    return slash == path.npos ? "" : std::string(path.substr(0, std::max<size_t>(slash, 1)));
}

std::string FileName(std::string_view path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    return std::string(path.substr(path.rfind('/') + 1));
}

std::string FileNameWithoutExtension(std::string_view path)
{
    return ChangeExtension(FileName(path), "");
}

std::string Extension(std::string_view path)
{
    // Looks for a slash too, so that the dot in "a.b/c" is not taken for an extension.
    const size_t mark = path.find_last_of("./");
    return mark != path.npos && path[mark] == '.' ? std::string(path.substr(mark)) : "";
}

std::string ChangeExtension(std::string_view path, std::string_view extension)
{
    std::string changed(path.substr(0, path.size() - Extension(path).size()));
    if (!extension.empty() && !extension.starts_with('.'))
        changed += '.';
    return changed.append(extension);
}

std::string Full(std::string_view path)
{
    // A relative path starts from the current folder. ".." is resolved in the text, without
    // following symbolic links.
    return std::filesystem::absolute(path.empty() ? "." : path).lexically_normal();
}

std::string JoinInside(std::string_view folder, std::string_view name)
{
    // ".." counts only as a whole part: "x/../y" is refused, "x..y" is not. A zero character would
    // end the path early in system calls.
    if (IsAbsolute(name) || Contains(name, '\0') || Contains(Strings::SplitAny(name, "/\\"), ".."))
        throw FileError("\"{}\" leads out of \"{}\"", name, folder);
    return Join(folder, name);
}

}
