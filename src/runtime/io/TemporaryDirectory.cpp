/*
 * Makes a folder with a unique name on construction and removes it with its contents on
 * destruction.
 */
#include "runtime/io/TemporaryDirectory.h"

#include "runtime/Error.h"
#include "runtime/io/Path.h"

#include <cstdlib>
#include <filesystem>

TemporaryDirectory::TemporaryDirectory() : _path(std::filesystem::temp_directory_path() / "qoxa-XXXXXX")
{
    // Replaces the X's inside _path itself, which from then on holds the real name.
    if (!::mkdtemp(_path.data()))
        throw FileError("Could not create the folder \"{}\"", _path);
}

TemporaryDirectory::~TemporaryDirectory()
{
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TemporaryDirectory::operator/(std::string_view name) const
{
    return Path::Join(_path, name);
}
